/*
 * Converts frequency codes to columns and ADC counts to rows of the spectrum box, and back, with
 * float scale factors fixed at construction. It also derives grid labels and snaps codes to the
 * scan grid.
 */
#include "widgets/SpectrumScale.h"

#include <algorithm>
#include <cmath>

namespace zid::widgets {
namespace {

/// One MHz: the step of the view spin edits.
constexpr int kWidenedSpan = 10;

int RoundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

TViewRange EffectiveViewRange(int viewMin, int viewMax) {
    if (viewMax < viewMin)
        std::swap(viewMin, viewMax);
    if (viewMax == viewMin)
        viewMax = viewMin + kWidenedSpan;
    return {viewMin, viewMax};
}

// sx is the width over the view span and sy is the height over 2^(12 − zoom) counts: a width of
// 600 over the view 8000..9200 gives sx 0.5, so X(8600) = 300 and Code(300) = 8600.
TSpectrumScale::TSpectrumScale(int width, int height, int viewMin, int viewMax, int zoom)
    : width_(std::max(width, 1)),
      height_(std::max(height, 2)),
      zoom_(std::clamp(zoom, 0, kMaxZoom)),
      range_(EffectiveViewRange(viewMin, viewMax)),
      sx_(static_cast<float>(width_) / static_cast<float>(range_.Max - range_.Min)),
      sy_(static_cast<float>(height_) / static_cast<float>(1 << (12 - zoom_))) {}

int TSpectrumScale::X(int code) const {
    return RoundToInt(static_cast<double>(code - range_.Min) * sx_);
}

int TSpectrumScale::Y(int value) const {
    // With height 400 at zoom 0, count 0 gives row 400, which is held at 398.
    return std::min(RoundToInt(static_cast<double>(kTopCount - value) * sy_), height_ - 2);
}

int TSpectrumScale::Code(int x) const {
    return RoundToInt(static_cast<double>(x) / sx_) + range_.Min;
}

int GridLabelValue(int zoom, int quarter) {
    const int span = 1 << (12 - std::clamp(zoom, 0, kMaxZoom));
    return (kTopCount + 1) - span + quarter * span / 4;
}

int SnapToScanGrid(int code, int scanStart, int scanStep) {
    if (scanStep == 0)
        return code;
    // Integer division truncates toward zero: with start 100 and step 25, code 163 becomes 150 and
    // code 90 becomes 100.
    return scanStart + ((code - scanStart) / scanStep) * scanStep;
}

}  // namespace zid::widgets
