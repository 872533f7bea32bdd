/*
 * Builds a configuration file's text in memory, section by section, using helpers that append
 * "[name]" and "key=value" lines ending CR LF. WriteConfigFile2 then hands the whole text to
 * platform::WriteFileAtomically.
 */
#include "denvola/ConfigFile2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "meter2/RegisterMap.h"
#include "platform/TextFile.h"

namespace zid::denvola {
namespace {

constexpr char kEol[] = "\r\n";

// Out-of-range indices, negative or past the image's end, read as 0.
uint16_t At(std::span<const uint16_t> registers, int index) {
    return index >= 0 && static_cast<size_t>(index) < registers.size() ? registers[static_cast<size_t>(index)]
                                                                       : 0;
}

void Section(std::string& text, const char* name) {
    text.append("[").append(name).append("]").append(kEol);
}

void Key(std::string& text, const std::string& key, const std::string& value) {
    text.append(key).append("=").append(value).append(kEol);
}

// Each key is the register's decimal number and each value its unsigned contents.
void RegisterKeys(std::string& text, std::span<const uint16_t> registers, int first, int count) {
    for (int r = first; r < first + count; ++r)
        Key(text, std::to_string(r), std::to_string(At(registers, r)));
}

// std::lround rounds halves away from zero.
long Rounded(double value) {
    return std::lround(value);
}

}  // namespace

std::string ConfigFileText2(const TConfigContent& content) {
    namespace reg = meter2::reg;
    const std::span<const uint16_t> image = content.Registers;
    // A table count beyond the meter's 56 slots would run into the next block.
    const int tables = std::min<int>(At(image, reg::TableCount), reg::kMaxTables);
    std::string text;
    Section(text, "Configuration");
    Key(text, "Version", "2");
    Key(text, "AppVersion", content.AppVersion);
    Section(text, "Registers");
    RegisterKeys(text, image, reg::MeasurementBlock.first, reg::MeasurementBlock.count);
    RegisterKeys(text, image, reg::SetupBlock.first, reg::SetupBlock.count);
    Section(text, "Corrections");
    RegisterKeys(text, image, reg::KCorrection(1), tables);
    Section(text, "Densities");
    RegisterKeys(text, image, reg::TableDensity(1), tables);
    Section(text, "MoistureShifts");
    RegisterKeys(text, image, reg::MoistureShift(1), tables);
    Section(text, "Tables");
    RegisterKeys(text, image, reg::TableChecksum(1), tables);
    Section(text, "Image");
    // With no spectrum the [Image] section has no keys. Each point is written as
    // "kHz=falling,reflected,attenuation " with the trailing space from the format.
    if (content.Spectrum != nullptr) {
        const widgets::TSpectrumPoints& spectrum = *content.Spectrum;
        for (int i = 0; i < spectrum.Size(); ++i) {
            const widgets::TSpectrumPoint& point = spectrum.At(i);
            char value[32];
            std::snprintf(value, sizeof value, "%d,%d,%d ", point.Falling, point.Reflected,
                          point.Attenuation);
            Key(text, std::to_string(point.KHz), value);
        }
    }
    // The collection is appended as is, with no section header of its own; its lines must already
    // end in CR LF.
    text.append(content.Collection);
    Section(text, "Graph");
    // Seconds are written as milliseconds, and moisture is scaled by 1000 when Precision is
    // non-zero, otherwise by 100. For example, 1.5 s at 7.25 gives "G0=1500,725", or
    // "G0=1500,7250" with Precision 1.
    const double scale = content.Precision != 0 ? 1000.0 : 100.0;
    for (size_t i = 0; i < content.Graph.size(); ++i) {
        const widgets::TGraphPoint& point = content.Graph[i];
        Key(text, "G" + std::to_string(i),
            std::to_string(Rounded(point.Seconds * 1000)) + "," +
                std::to_string(Rounded(point.Moisture * scale)));
    }
    return text;
}

void WriteConfigFile2(const std::string& fileName, const TConfigContent& content) {
    platform::WriteFileAtomically(fileName, ConfigFileText2(content));
}

}  // namespace zid::denvola
