/*
 * Holds the drawing style of each construction-line series in a table indexed by the series' enum
 * value. It also tests whether a search produced any line point.
 */
#include "lirast/ConstructionLines.h"

namespace zid::lirast {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kAqua = 0x00FFFF;
constexpr uint32_t kFuchsia = 0xFF00FF;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kLime = 0x00FF00;

// Entries must follow the enum order, because LineStyleOf indexes by enum value. Fields are name,
// colour, point marks, value marks, and only the band labels its points.
constexpr std::array<TLineStyle, kLineSeriesCount> kStyles = {{
    {"ForkEnds", kWhite, true, false},
    {"TopChord", kAqua, true, false},
    {"ResonanceMarker", kAqua, false, false},
    {"HalfDepthChord", kFuchsia, false, false},
    {"LeftChord", kYellow, false, false},
    {"RightChord", kYellow, false, false},
    {"CentreLine", kYellow, true, false},
    {"Q_Line", kLime, false, true},
}};

}  // namespace

const TLineStyle& LineStyleOf(LineSeries series) {
    return kStyles[static_cast<size_t>(series)];
}

bool TConstructionLines::Empty() const {
    // True only when every one of the eight series has no points.
    for (const auto& line : series_)
        if (!line.empty())
            return false;
    return true;
}

}  // namespace zid::lirast
