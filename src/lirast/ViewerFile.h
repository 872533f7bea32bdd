#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "widgets/GraphPoint.h"

namespace zid::lirast {

inline constexpr int kViewerRegisters = 1026;
inline constexpr int kPrecisionFlag = 1025;  ///< 1: a second-generation file shows moisture in thousandths

/// One stored spectrum point: its frequency and the three curve values in ADC counts.
struct TViewerPoint {
    double MHz = 0;
    int Falling = 0;
    int Reflected = 0;
    int Attenuation = 0;
    bool operator==(const TViewerPoint&) const = default;
};

/// What the viewer shows of one configuration file. Every file starts from a fresh record, so
/// nothing of the previous file (the precision flag included) stays.
struct TViewerFile {
    enum class Format { Invalid, Version1, Version2 };

    Format Version = Format::Invalid;
    std::array<uint16_t, kViewerRegisters> Registers{};
    std::vector<TViewerPoint> Spectrum;  ///< in file order
    std::vector<widgets::TGraphPoint> Graph;
    /// The text of the conversion error that ended the load early; what was read stays.
    std::string Error;

    bool Precise() const { return Registers[kPrecisionFlag] == 1; }
};

/// Reads a configuration file of either version. A file without "Configuration" or "Registers",
/// or with a version other than 1 and 2, gives Format::Invalid and nothing else. A value that
/// does not convert stops the load there with `Error` set. Register keys outside the image are
/// skipped. Never throws for the file's content.
TViewerFile ReadViewerFile(const platform::IniFile& ini);

}  // namespace zid::lirast
