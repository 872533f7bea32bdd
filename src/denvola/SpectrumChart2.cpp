/*
 * Draws the spectrum into an off-screen image and paints the widget by copying from that image,
 * with the marker triangles added on top at each paint. ApplyChunk merges a chunk into the stored
 * spectrum and then redraws either a narrow strip around the changed points or the whole image. It
 * marks the strip, or the whole widget, as dirty along with the old and new marker areas. Two spin
 * edits set the visible range in MHz. Each edit's limit follows the other so that the bottom stays
 * at least kViewStep below the top. Any change there redraws everything and reports the new range
 * through OnViewRangeChanged.
 */
#include "denvola/SpectrumChart2.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QSpinBox>
#include <algorithm>

namespace zid::denvola {
namespace {

constexpr int kLeftMargin = 40;
constexpr int kRightMargin = 18;  ///< room for half the last frequency label
constexpr int kTopMargin = 8;
// PlotRect reserves this height plus a spin edit's height plus 4 pixels below the plot.
constexpr int kLabelHeight = 16;  ///< frequency labels under the plot; the spin edits go below them
constexpr int kLevelStep = 500;
constexpr int kMarkerSize = 5;

const QColor kBackground(Qt::black);
const QColor kGrid(64, 64, 64);
const QColor kLabels(Qt::white);
const QColor kCurveColours[] = {QColor(Qt::yellow), QColor(0, 255, 0), QColor(Qt::red)};

// With keyboard tracking off, valueChanged fires only when a typed value is committed or an arrow
// is used, so typing a number costs one full redraw, not one per digit.
QSpinBox* ViewEdit(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(minimum, maximum);
    edit->setSingleStep(TSpectrumChart2::kViewStep);
    edit->setAlignment(Qt::AlignRight);
    edit->setKeyboardTracking(false);
    return edit;
}

/// A frequency step for about eight labelled lines across `spanMHz`.
int FrequencyStep(int spanMHz) {
    for (const int step : {1, 2, 5, 10, 20, 25, 50, 100, 200})
        if (spanMHz / step <= 8)
            return step;
    return 500;
}

}  // namespace

TSpectrumChart2::TSpectrumChart2(QWidget* parent)
    : QWidget(parent),
      minView_(ViewEdit("MinView", 0, 400, this)),
      maxView_(ViewEdit("MaxView", 200, 1400, this)) {
    setObjectName("ChartSpectr");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 160);
    minView_->setValue(0);
    maxView_->setValue(1200);
    minView_->setMaximum(maxView_->value() - kViewStep);
    maxView_->setMinimum(minView_->value() + kViewStep);
    // The edits are connected only after their initial values are set, so construction triggers
    // neither a redraw nor the callback.
    connect(minView_, &QSpinBox::valueChanged, this, [this] { ViewEdited(); });
    connect(maxView_, &QSpinBox::valueChanged, this, [this] { ViewEdited(); });
}

TChunkSpectrum::TChange TSpectrumChart2::ApplyChunk(int64_t bottomKHz, int firstIndex, int step, int count,
                                                    std::span<const uint16_t> values) {
    // The marker is drawn only in paintEvent and is not part of the image, so its old place must
    // be repainted too or its triangles would stay behind.
    const QRect oldMarker = MarkerRect();
    const TChunkSpectrum::TChange change = spectrum_.ApplyChunk(bottomKHz, firstIndex, step, count, values);
    if (change.Count == 0)
        return change;
    // A strip redraw covers only the changed points' neighbours in x. In the other case the whole
    // image is redrawn and the whole widget is marked dirty.
    if (spectrum_.Ascending()) {
        dirty_ = RedrawStrip(change);
    } else {
        RedrawAll();
        dirty_ = rect();
    }
    dirty_ |= oldMarker | MarkerRect();
    update(dirty_);
    return change;
}

void TSpectrumChart2::Clear() {
    spectrum_.Clear();
    RedrawAll();
}

// Suppose the view is 0 to 300 and 350 to 1000 is asked for. The minimum edit's maximum is then
// below 300, so 350 would be clamped. Both limits are first widened to their construction bounds,
// and settingView_ keeps the two setValue calls from each triggering a redraw. The closing
// ViewEdited restores the mutual limits, redraws once and reports the range.
void TSpectrumChart2::SetViewRange(int minMHz, int maxMHz) {
    settingView_ = true;
    // Each edit's limit follows the other, so the order of setting decides what fits.
    maxView_->setMinimum(200);
    minView_->setMaximum(400);
    minView_->setValue(minMHz);
    maxView_->setValue(maxMHz);
    settingView_ = false;
    ViewEdited();
}

int TSpectrumChart2::MinViewMHz() const {
    return minView_->value();
}

int TSpectrumChart2::MaxViewMHz() const {
    return maxView_->value();
}

void TSpectrumChart2::ViewEdited() {
    if (settingView_)
        return;
    maxView_->setMinimum(minView_->value() + kViewStep);
    minView_->setMaximum(maxView_->value() - kViewStep);
    RedrawAll();
    if (OnViewRangeChanged)
        OnViewRangeChanged(minView_->value(), maxView_->value());
}

// Both sizes stay at least 1 pixel, so a tiny widget still gives a usable rectangle. A
// 400-pixel-wide widget, for example, gives a plot 342 pixels wide.
QRect TSpectrumChart2::PlotRect() const {
    const int bottomMargin = kLabelHeight + minView_->sizeHint().height() + 4;
    return QRect(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
                 std::max(1, height() - kTopMargin - bottomMargin));
}

// The mapping is linear over the visible MHz range. For a view of 0 to 1200 MHz, a plot starting
// at x = 40 and a width of 342, 600000 kHz maps to 40 + 600000 × 342 / 1200000 = 211.
double TSpectrumChart2::XOf(int64_t kHz) const {
    const QRect plot = PlotRect();
    const double span = std::max(1, MaxViewMHz() - MinViewMHz()) * 1000.0;
    return plot.left() + (static_cast<double>(kHz) - MinViewMHz() * 1000.0) * plot.width() / span;
}

// Level 0 sits on the plot's bottom edge, and higher levels rise toward the top.
double TSpectrumChart2::YOf(int level) const {
    const QRect plot = PlotRect();
    return plot.bottom() - static_cast<double>(level) * plot.height() / kMaxLevel;
}

void TSpectrumChart2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceSpinEdits();
    RedrawAll();
}

void TSpectrumChart2::PlaceSpinEdits() {
    const QSize size = minView_->sizeHint();
    const int y = height() - size.height() - 2;
    minView_->setGeometry(2, y, size.width(), size.height());
    maxView_->setGeometry(width() - size.width() - 2, y, size.width(), size.height());
}

// The image is reallocated only when the widget's size has changed. The clip is widened one pixel
// to the right and down, so points on the plot's right and bottom edges still show.
void TSpectrumChart2::RedrawAll() {
    if (width() <= 0 || height() <= 0)
        return;
    ++fullRedraws_;
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(kBackground);
    QPainter painter(&image_);
    DrawFrame(painter, image_.rect());
    painter.setClipRect(PlotRect().adjusted(0, 0, 1, 1));
    DrawCurves(painter, 0, spectrum_.Size() - 1);
    painter.end();
    update();
}

// Everything is clipped to `band`, so RedrawStrip can repaint just its strip of grid and labels.
// Horizontal lines come every kLevelStep and level labels every second line. The first vertical
// line rounds the view bottom up to a multiple of the step: with a bottom of 130 and a step of
// 200, it falls at 200.
void TSpectrumChart2::DrawFrame(QPainter& painter, const QRect& band) {
    const QRect plot = PlotRect();
    painter.setClipRect(band);
    painter.setPen(kGrid);
    painter.setFont(font());
    for (int level = 0; level <= kMaxLevel; level += kLevelStep) {
        const int y = static_cast<int>(YOf(level));
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    const int step = FrequencyStep(MaxViewMHz() - MinViewMHz());
    const int firstLine = (MinViewMHz() + step - 1) / step * step;
    for (int mhz = firstLine; mhz <= MaxViewMHz(); mhz += step) {
        const int x = static_cast<int>(XOf(int64_t{mhz} * 1000));
        painter.setPen(kGrid);
        painter.drawLine(x, plot.top(), x, plot.bottom());
        painter.setPen(kLabels);
        painter.drawText(QRect(x - 30, plot.bottom() + 2, 60, 14), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(mhz));
    }
    painter.setPen(kLabels);
    for (int level = 0; level <= kMaxLevel; level += kLevelStep * 2)
        painter.drawText(QRect(0, static_cast<int>(YOf(level)) - 7, kLeftMargin - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(level));
    painter.drawRect(plot);
}

// Each channel is drawn as one polyline in its own colour. A single point is drawn with drawPoint,
// so a lone point still shows.
void TSpectrumChart2::DrawCurves(QPainter& painter, int first, int last) {
    if (first > last || spectrum_.Empty())
        return;
    QPolygonF line;
    line.reserve(last - first + 1);
    for (int channel = 0; channel < TChunkSpectrum::kChannels; ++channel) {
        line.clear();
        for (int i = first; i <= last; ++i)
            line.append(
                QPointF(XOf(spectrum_.KHz(i)), YOf(spectrum_.Values(i)[static_cast<size_t>(channel)])));
        painter.setPen(kCurveColours[channel]);
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else
            painter.drawPolyline(line);
    }
}

// The strip returned is empty when there is no image yet or when the changed points lie outside
// the view. The strip stays one pixel inside the plot border so the border survives. For a chunk
// with First 10 and Count 4, the strip spans points 9 to 14. Curves are drawn over points 8 to 15,
// so the segments crossing the strip's edges are redrawn up to the clip.
QRect TSpectrumChart2::RedrawStrip(const TChunkSpectrum::TChange& change) {
    if (image_.isNull())
        return {};
    // The strip runs from the point before the chunk to the point after it: the lines that join
    // the chunk to its neighbours change too.
    const int before = std::max(0, change.First - 1);
    const int after = std::min(spectrum_.Size() - 1, change.First + change.Count);
    const QRect plot = PlotRect();
    const int left = std::max(plot.left() + 1, static_cast<int>(XOf(spectrum_.KHz(before))) - 1);
    const int right = std::min(plot.right() - 1, static_cast<int>(XOf(spectrum_.KHz(after))) + 1);
    if (left > right)
        return {};  // outside the view
    const QRect strip(left, plot.top() + 1, right - left + 1, plot.height() - 1);
    QPainter painter(&image_);
    painter.fillRect(strip, kBackground);
    DrawFrame(painter, strip);
    painter.setClipRect(strip);
    DrawCurves(painter, std::max(0, before - 1), std::min(spectrum_.Size() - 1, after + 1));
    painter.end();
    return strip;
}

// The rectangle is the bounding box of both marker triangles: kMarkerSize either side of the two
// ends and 2 × kMarkerSize above the marker level. ApplyChunk uses it to repaint the old and new
// marker places.
QRect TSpectrumChart2::MarkerRect() const {
    if (!spectrum_.HasMarker())
        return {};
    const int y = static_cast<int>(YOf(kMarkerLevel));
    const int left = static_cast<int>(XOf(spectrum_.MarkerFirstKHz()));
    const int right = static_cast<int>(XOf(spectrum_.MarkerLastKHz()));
    return QRect(left - kMarkerSize, y - 2 * kMarkerSize, right - left + 2 * kMarkerSize + 1,
                 2 * kMarkerSize + 1);
}

void TSpectrumChart2::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only the exposed area is copied from the image, so a strip update costs only the strip.
    painter.drawImage(event->rect(), image_, event->rect());
    if (!spectrum_.HasMarker())
        return;
    painter.setClipRect(PlotRect());
    painter.setPen(kCurveColours[0]);
    painter.setBrush(kCurveColours[0]);
    const double y = YOf(kMarkerLevel);
    for (const int64_t kHz : {spectrum_.MarkerFirstKHz(), spectrum_.MarkerLastKHz()}) {
        const double x = XOf(kHz);
        // The tip sits at the marker level with the base 2 × kMarkerSize higher, so each triangle
        // points down at its frequency.
        const QPointF triangle[] = {
            {x, y}, {x - kMarkerSize, y - 2 * kMarkerSize}, {x + kMarkerSize, y - 2 * kMarkerSize}};
        painter.drawPolygon(triangle, 3);
    }
}

}  // namespace zid::denvola
