// Arbitrary bytes as a configuration file with a moisture graph. Whatever points the reader takes
// before it stops, writing them and reading them back must give the very same points.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "widgets/GraphSection.h"

using namespace zid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = platform::DecodeText({reinterpret_cast<const char*>(data), size});
    const platform::IniFile ini = platform::IniFile::FromText("fuzz.cfg", text);
    std::vector<widgets::TGraphPoint> points;
    try {
        widgets::ReadGraphSection(ini, points);
    } catch (const platform::ConvertError&) {
        // The points before the bad value stay; they are checked below like a whole graph.
    }
    platform::IniFile written = platform::IniFile::FromText("written.cfg", "");
    widgets::WriteGraphSection(written, points);
    std::vector<widgets::TGraphPoint> again;
    widgets::ReadGraphSection(platform::IniFile::FromText("again.cfg", written.Text()), again);
    if (again != points)
        std::abort();
    return 0;
}
