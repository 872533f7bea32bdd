// Arbitrary bytes as a configuration file for the viewer: whatever it reads must show, draw and
// search without throwing, and a file it refuses must leave nothing behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lirast/ResonanceSearch.h"
#include "lirast/ViewerFields.h"
#include "lirast/ViewerFile.h"
#include "lirast/ViewerSpectrum.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

using namespace zid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = platform::DecodeText({reinterpret_cast<const char*>(data), size});
    const lirast::TViewerFile file = lirast::ReadViewerFile(platform::IniFile::FromText("fuzz.cfg", text));
    if (file.Version == lirast::TViewerFile::Format::Invalid &&
        (!file.Spectrum.empty() || !file.Graph.empty()))
        std::abort();
    if (file.Version == lirast::TViewerFile::Format::Version2)
        lirast::SecondGenerationFields(file, 0, [](uint16_t checksum) { return std::to_string(checksum); });
    else
        lirast::FirstGenerationFields(file, 0);
    lirast::ScanGridOf(file);
    lirast::DisplayImage(file.Spectrum);
    widgets::TSpectrumPoints points;
    points.Assign(lirast::DisplayPoints(file.Spectrum));
    if (!file.Spectrum.empty())
        points.Near(points.At(0).KHz, 50);
    if (!file.Spectrum.empty())
        lirast::PointerValuesText(file.Spectrum, file.Spectrum[0].MHz);
    lirast::FindResonance(lirast::SearchCurveOf(file.Spectrum), {5, 3, 10, 1500});
    return 0;
}
