// Any text as a configuration file. The reader may refuse it with a conversion error, but it
// must never read outside a buffer, and what it loads must write back and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "meter1/ConfigFile.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

using namespace zid;

namespace {

void CheckRoundTrip(const meter1::TConfigRegisters& registers, const meter1::TSpectrumImage& spectrum) {
    platform::IniFile written = platform::IniFile::FromText("out.cfg", "");
    meter1::WriteConfiguration(written, "Fuzz", registers.Values, spectrum);
    const platform::IniFile reread = platform::IniFile::FromText("out.cfg", written.Text());
    meter1::TSpectrumImage again;
    meter1::ReadConfigSpectrum(reread, again);
    if (meter1::ReadConfigRegisters(reread).Values != registers.Values || !(again == spectrum))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::IniFile ini =
        platform::IniFile::FromText("fuzz.cfg", std::string(reinterpret_cast<const char*>(data), size));
    meter1::IsConfigFile(ini);
    meter1::TSpectrumImage spectrum;
    try {
        const meter1::TConfigRegisters registers = meter1::ReadConfigRegisters(ini);
        meter1::ReadConfigSpectrum(ini, spectrum);
        for (int code = 0; code < spectrum.Size(); ++code)
            if (spectrum[code].HasValue() && spectrum[code].Code != code)
                std::abort();
        CheckRoundTrip(registers, spectrum);
    } catch (const platform::ConvertError&) {
        // A key or value that is not a number: the file is refused with the platform's message.
    }
    return 0;
}
