// The spectrum box drawn from the point model: the curves at the sweep's own resolution, and a
// strip of the picture redrawn when a chunk of points changes.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "widgets/SpectrumCanvas.h"

namespace zid::widgets {
namespace {

constexpr int64_t kKHzPerCode = 100;

/// Copies the full-height columns of `strip` from `from` to `to`, both of the same size.
void CopyColumns(const QImage& from, QImage& to, const QRect& strip) {
    const size_t bytes = static_cast<size_t>(strip.width()) * sizeof(QRgb);
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(to.scanLine(y)) + strip.left(),
                    reinterpret_cast<const QRgb*>(from.constScanLine(y)) + strip.left(), bytes);
}

}  // namespace

bool TSpectrumCanvas::PointShown(const TSpectrumPoint& point) const {
    return point.Falling != kNoValue && point.KHz >= scale_.Range().Min * kKHzPerCode &&
           point.KHz <= scale_.Range().Max * kKHzPerCode;
}

TSpectrumCanvas::TPlottedPoint TSpectrumCanvas::PlottedOf(const TSpectrumPoint& point) const {
    // A frequency on the 0.1 MHz grid lands on the very column its slot would.
    const double code = static_cast<double>(point.KHz) / kKHzPerCode;
    return {static_cast<int>(std::lround(scale_.XAt(code))),
            {scale_.Y(point.Falling), scale_.Y(point.Reflected), scale_.Y(point.Attenuation)}};
}

int TSpectrumCanvas::PointX(int index) const {
    return PlottedOf(points_.At(index)).X;
}

void TSpectrumCanvas::DrawPoints(QPainter& painter, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (PointShown(points_.At(i)))
            DrawPlotted(painter, PlottedOf(points_.At(i)));
}

/// The first point at column x or right of it; Size() when there is none. Needs ascending points.
int TSpectrumCanvas::FirstAtOrRightOf(int x) const {
    int low = 0;
    int high = points_.Size();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (PointX(middle) < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

/// The first shown point from `index` on in `direction` (+1 or −1); −1 when there is none.
int TSpectrumCanvas::ShownFrom(int index, int direction) const {
    for (int i = index; i >= 0 && i < points_.Size(); i += direction)
        if (PointShown(points_.At(i)))
            return i;
    return -1;
}

void TSpectrumCanvas::MakeBase() {
    QPainter painter;
    DrawFrame(base_, painter);
}

// The strip runs from the shown point before the changed ones to the shown point after them: the
// lines that join the change to its neighbours change too. Everything that reaches into the strip
// is drawn again in full-redraw order onto a scratch copy of the base, and only the strip is copied
// back, so lines cut by the strip's edges come out exactly as a full redraw draws them.
QRect TSpectrumCanvas::RedrawPoints(int first, int last) {
    if (image_.isNull() || points_.Empty() || !spectrum_.empty())
        return {};
    first = std::clamp(first, 0, points_.Size() - 1);
    last = std::clamp(last, first, points_.Size() - 1);
    const int before = ShownFrom(first - 1, -1);
    const int after = ShownFrom(last + 1, +1);
    const int left = std::max(0, PointX(before >= 0 ? before : first));
    const int right = std::min(image_.width() - 1, PointX(after >= 0 ? after : last));
    if (left > right)
        return {};
    const QRect strip(left, 0, right - left + 1, image_.height());

    if (base_.size() != image_.size()) {
        base_ = QImage(image_.size(), QImage::Format_RGB32);
        MakeBase();
    }
    if (scratch_.size() != image_.size())
        scratch_ = QImage(image_.size(), QImage::Format_RGB32);
    CopyColumns(base_, scratch_, strip);

    const int from = ShownFrom(FirstAtOrRightOf(left), +1);
    const int seed = from >= 0 ? ShownFrom(from - 1, -1) : -1;
    const int beyond = ShownFrom(FirstAtOrRightOf(right + 1), +1);
    previous_.reset();
    if (seed >= 0)
        previous_ = PlottedOf(points_.At(seed));
    target_ = &scratch_;
    {
        QPainter painter;
        if (from >= 0)
            DrawPoints(painter, from, beyond >= 0 ? beyond : points_.Size() - 1);
        if (!extra_.empty()) {
            if (!painter.isActive())
                painter.begin(&scratch_);
            DrawExtraSeries(painter);
        }
    }
    target_ = &image_;
    previous_.reset();
    CopyColumns(scratch_, image_, strip);

    // The lines drawn in XOR over the curves come back where the strip covered them.
    for (int pointer : {1, 2}) {
        const auto x = PointerLineX(pointer);
        if (x && strip.contains(*x, strip.top()))
            XorPointerLine(*x, pointer == 1 ? cfg_.DisplayColors.Visir1 : cfg_.DisplayColors.Visir2);
    }
    if (marker_)
        XorMarker(*marker_, strip);
    return strip;
}

QRegion TSpectrumCanvas::MoveMarkerKHz(int64_t firstKHz, int64_t lastKHz) {
    const int64_t lowest = scale_.Range().Min * kKHzPerCode;
    const int64_t highest = scale_.Range().Max * kKHzPerCode;
    if (lastKHz < firstKHz)
        std::swap(firstKHz, lastKHz);
    if (lastKHz < lowest || firstKHz > highest)
        return PlaceMarker(std::nullopt);
    const auto x = [this](int64_t kHz) {
        return static_cast<int>(std::lround(scale_.XAt(static_cast<double>(kHz) / kKHzPerCode)));
    };
    return PlaceMarker(TMarkerSpan{x(std::max(firstKHz, lowest)), x(std::min(lastKHz, highest))});
}

}  // namespace zid::widgets
