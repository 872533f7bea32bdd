#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zid::lirast {

/// The series a search draws over the spectrum, in drawing order.
enum class LineSeries : int {
    ForkEnds,         ///< the fork's two ends
    TopChord,         ///< the chord at the fork's upper level
    ResonanceMarker,  ///< vertical line at the resonance
    HalfDepthChord,   ///< the chord at half the depth
    LeftChord,        ///< the left chord (chord method) or the parabola
    RightChord,       ///< the right chord (chord method)
    CentreLine,       ///< the centre line of the double fork
    Band,             ///< the band at 0.707 of the dip
};
inline constexpr int kLineSeriesCount = 8;

/// How a series is drawn. Colours are 0xRRGGBB.
struct TLineStyle {
    const char* Name;
    uint32_t Colour;
    bool PointMarks;  ///< a mark on every point
    bool ValueMarks;  ///< each point labelled with its frequency
};

/// Style of each series; the band keeps the name "Q_Line" users know from saved pictures.
const TLineStyle& LineStyleOf(LineSeries series);

/// One point of a construction line: frequency in MHz, level in ADC counts.
struct TLinePoint {
    double Frequency = 0;
    double Level = 0;
    bool operator==(const TLinePoint&) const = default;
};

/// The construction lines of one search, one polyline per series; empty series are not drawn.
class TConstructionLines {
public:
    std::vector<TLinePoint>& operator[](LineSeries series) { return series_[Index(series)]; }
    const std::vector<TLinePoint>& operator[](LineSeries series) const { return series_[Index(series)]; }
    bool Empty() const;

private:
    static size_t Index(LineSeries series) { return static_cast<size_t>(series); }
    std::array<std::vector<TLinePoint>, kLineSeriesCount> series_;
};

}  // namespace zid::lirast
