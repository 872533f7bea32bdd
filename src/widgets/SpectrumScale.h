#pragma once

namespace zid::widgets {

/// Top of the amplitude scale: the largest 12-bit ADC count.
inline constexpr int kTopCount = 4095;
/// Ordinate zoom steps; each halves the visible amplitude span, keeping 4095 at the top.
inline constexpr int kMaxZoom = 6;

/// The frequency codes a view spans after the guard below.
struct TViewRange {
    int Min = 0;
    int Max = 0;
    bool operator==(const TViewRange&) const = default;
};

/// The two view spin edits have independent limits, so the stored bounds may be reversed or equal.
/// Reversed bounds are swapped; equal bounds are widened by one MHz (10 codes, one spin step), so
/// the horizontal scale never divides by zero and the view shows what the user's bounds enclose.
TViewRange EffectiveViewRange(int viewMin, int viewMax);

/// Pixel coordinates of the spectrum box: x from a frequency code, y from an ADC count, and back.
/// The scales are single-precision like the meter software's display, so positions match its
/// pictures pixel for pixel.
class TSpectrumScale {
public:
    TSpectrumScale() : TSpectrumScale(1, 2, 0, 1, 0) {}
    /// `zoom` is clamped to 0..kMaxZoom; a box smaller than 1 × 2 pixels counts as 1 × 2.
    TSpectrumScale(int width, int height, int viewMin, int viewMax, int zoom);

    int X(int code) const;
    /// Unrounded and unlimited, for lines between slots: a fractional code, any count.
    double XAt(double code) const { return (code - range_.Min) * sx_; }
    double YAt(double value) const { return (kTopCount - value) * sy_; }
    /// Limited to the row Height − 2; values above 4095 give rows above the box (clipped there).
    int Y(int value) const;
    /// The frequency code under column x: round(x / sx) + view minimum.
    int Code(int x) const;
    bool InView(int code) const { return code >= range_.Min && code <= range_.Max; }

    const TViewRange& Range() const { return range_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Zoom() const { return zoom_; }
    float Sx() const { return sx_; }  ///< pixels per frequency code
    float Sy() const { return sy_; }  ///< pixels per ADC count

private:
    int width_;
    int height_;
    int zoom_;
    TViewRange range_;
    float sx_;
    float sy_;
};

/// The count a grid line stands for: quarter 1..3 of the visible span from its bottom. At zoom 0
/// these are 1024, 2048, 3072; when the ordinate is magnified the lines stay at the quarter heights
/// and their labels follow the span (zoom 6: 4048, 4064, 4080).
int GridLabelValue(int zoom, int quarter);

/// A cursor code snapped down to the meter's scan grid (start and step in frequency codes); a step
/// of 0 leaves the code as it is.
int SnapToScanGrid(int code, int scanStart, int scanStep);

}  // namespace zid::widgets
