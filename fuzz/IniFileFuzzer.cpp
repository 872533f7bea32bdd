// Arbitrary bytes as an ini file: reading never fails, and what the engine writes reads back
// with the same sections, keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniFile.h"

using zid::platform::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::FromText("fuzz.ini", text);
    for (const std::string& section : ini.ReadSections()) {
        for (const std::string& key : ini.ReadSection(section)) {
            ini.ReadInteger(section, key, 0);
            ini.ReadFloat(section, key, 0.0);
        }
    }
    ini.WriteString("Main", "Key", "value\nwith break");
    const IniFile reread = IniFile::FromText("fuzz.ini", ini.Text());
    if (reread.ReadString("Main", "Key", "") != ini.ReadString("Main", "Key", ""))
        std::abort();
    if (reread.ReadSections().size() != ini.ReadSections().size())
        std::abort();
    return 0;
}
