/*
 * Paints the spectrum box's picture. A full redraw fills it with the frame, then the curves from
 * the slot image or the point model, then the extra series over them. After that, points are added
 * one by one as dots or joining lines. The scan marker and the pointer lines are XOR-drawn, and a
 * range selection is OR-tinted. target_ chooses the image the curves go to, and previous_ holds
 * the last plotted point that the next line starts from. A full redraw drops both, together with
 * the marker and line positions. Colours are stored as 0x00BBGGRR and converted by
 * FromWindowsColour.
 */
#include "widgets/SpectrumCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/WindowsColour.h"
#include "widgets/SpectrumSlot.h"

namespace zid::widgets {
namespace {

constexpr uint32_t kMarkerColour = 0x0000FF;     // red, 0x00BBGGRR
constexpr uint32_t kSelectionColour = 0xF0CAA6;  // sky blue
constexpr int kMarkerHalfWidth = 5;
constexpr int kMarkerTopFromBottom = 8;  // marker rows H − 8 .. H − 3
constexpr int kPointerLineTop = 3;       // pointer lines run from y = 3 to y = H − 4
constexpr int kLabelFontPoints = 10;
constexpr int kLabelRightMargin = 4;

// The rectangle is inclusive and its corners are sorted first, so Span(5, 0, 3, 9) covers columns
// 3..5 and rows 0..9, a size of 3 × 10.
QRect Span(int x0, int y0, int x1, int y1) {
    return QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));
}

}  // namespace

void TSpectrumCanvas::Redraw(int width, int height) {
    // The refilled image no longer shows the marker or the pointer lines. Forgetting them keeps
    // the next XOR from "removing" marks that are gone, which would draw them instead. The null
    // base_ makes the next strip redraw rebuild its frame.
    marker_.reset();
    pointerX_ = {};
    previous_.reset();
    base_ = QImage();
    // The scale is rebuilt even for an empty size, so Scale() matches the latest size.
    scale_ = TSpectrumScale(width, height, cfg_.ViewMin, cfg_.ViewMax, cfg_.Zoom);
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    // An image of the same size is reused, because DrawFrame overwrites every pixel.
    if (image_.size() != QSize(width, height))
        image_ = QImage(width, height, QImage::Format_RGB32);

    // DrawFrame begins this painter on image_. It stays active through the curves and the extra
    // series and ends when it goes out of scope.
    QPainter painter;
    DrawFrame(image_, painter);
    if (spectrum_.empty()) {
        // With an empty model, last is −1 and nothing is drawn. DrawPoints skips points outside
        // the view.
        DrawPoints(painter, 0, points_.Size() - 1);
    } else {
        // The view range is clipped to the slot indices, so a view that starts at −5 draws from
        // slot 0.
        const int last = std::min(scale_.Range().Max, kSpectrumSlots - 1);
        for (int code = std::max(scale_.Range().Min, 0); code <= last; ++code) {
            const auto slot = widgets::SlotAt(spectrum_, code);
            if (slot && slot->IsDrawable())
                DrawPointWith(painter, code);
        }
    }
    // The extra series are drawn last, so they lie over the curves.
    DrawExtraSeries(painter);
}

/// Background, border and grid with labels; leaves `painter` active on `image`.
void TSpectrumCanvas::DrawFrame(QImage& image, QPainter& painter) {
    // The fill comes before the painter is begun, and it wipes every pixel left from an earlier
    // picture.
    image.fill(platform::FromWindowsColour(cfg_.DisplayColors.BackGround));
    painter.begin(&image);
    DrawBackground(painter);
    DrawGrid(painter);
}

std::optional<TSpectrumSlot> TSpectrumCanvas::SlotAt(int code) const {
    if (!spectrum_.empty())
        return widgets::SlotAt(spectrum_, code);
    // One code spans 100 kHz. Code 37 therefore matches the point nearest 3700 kHz, and only when
    // that point lies within 3650..3750 kHz.
    constexpr int64_t kKHzPerCode = 100;
    const auto point = points_.Near(int64_t{code} * kKHzPerCode, kKHzPerCode / 2);
    if (!point)
        return std::nullopt;
    return TSpectrumSlot{static_cast<uint16_t>(code), point->Falling, point->Reflected, point->Attenuation};
}

void TSpectrumCanvas::DrawExtraSeries(QPainter& painter) {
    // Each point mark is a 4 × 4 square centred on the point.
    constexpr double kMark = 2;
    // Without antialiasing the series are single-pixel lines, as the curves are.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TSpectrumSeries& series : extra_) {
        std::vector<QPointF> points;
        for (const QPointF& point : series.Points)
            points.push_back({scale_.XAt(point.x()), scale_.YAt(point.y())});
        painter.setPen(series.Colour);
        painter.setBrush(Qt::NoBrush);
        // A series of one point has no line and shows only as its mark.
        if (points.size() > 1)
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        if (series.PointMarks)
            for (const QPointF& point : points)
                painter.drawRect(QRectF(point.x() - kMark, point.y() - kMark, 2 * kMark, 2 * kMark));
    }
}

void TSpectrumCanvas::DrawBackground(QPainter& painter) {
    painter.setPen(platform::FromWindowsColour(cfg_.DisplayColors.Border));
    painter.setBrush(Qt::NoBrush);
    // A width − 1 by height − 1 rectangle outlines exactly the outermost row and column of pixels.
    painter.drawRect(0, 0, image_.width() - 1, image_.height() - 1);
}

// Drawn on the picture by a full redraw and on the base image of strips, both of the picture's size.
void TSpectrumCanvas::DrawGrid(QPainter& painter) {
    const int width = image_.width();
    // The grid lines sit at half the height and at one and three quarters of it.
    const int half = image_.height() / 2;
    QFont font = painter.font();
    font.setPointSize(kLabelFontPoints);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // The opaque background makes each label blank out the grid line behind its text.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(platform::FromWindowsColour(cfg_.DisplayColors.BackGround));

    const auto label = [&](int value, int top) {
        const QString text = QString::number(value);
        const int textWidth = metrics.horizontalAdvance(text);
        painter.setPen(platform::FromWindowsColour(cfg_.DisplayColors.Text));
        // The text is measured first so that its right edge ends 4 pixels from the right border.
        painter.drawText(QRect(width - kLabelRightMargin - textWidth, top, textWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, text);
    };
    const auto line = [&](int y, int quarter) {
        painter.setPen(platform::FromWindowsColour(cfg_.DisplayColors.Grid));
        painter.drawLine(0, y, width - 1, y);
        // The label sits just above its line: its bottom row is y − 2.
        label(GridLabelValue(scale_.Zoom(), quarter), y - 1 - metrics.height());
    };
    label(kTopCount, 1);
    line(half, 2);
    line(half / 2, 3);
    line(3 * half / 2, 1);
    // The painter goes on to draw the curves, so the background mode is reset to transparent here.
    painter.setBackgroundMode(Qt::TransparentMode);
}

QRect TSpectrumCanvas::DrawPoint(int code) {
    // The image stays null until the first Redraw with a positive size.
    if (image_.isNull())
        return {};
    QPainter painter;  // begun only when the point is joined to the previous one
    return DrawPointWith(painter, code);
}

QRect TSpectrumCanvas::DrawPointWith(QPainter& painter, int code) {
    // With no slot at `code`, nothing is drawn and previous_ stays as it was.
    const auto slot = widgets::SlotAt(spectrum_, code);
    if (!slot)
        return {};
    return DrawPlotted(
        painter,
        {scale_.X(code), {scale_.Y(slot->Falling), scale_.Y(slot->Reflected), scale_.Y(slot->Attenuation)}});
}

QRect TSpectrumCanvas::DrawPlotted(QPainter& painter, const TPlottedPoint& point) {
    QRect touched;
    // Only a second point can be joined. The first point after Redraw or ForgetPreviousPoint is
    // always drawn as dots.
    if (cfg_.ConnectPoints && previous_) {
        // The painter is begun lazily here. DrawPoint hands in an inactive painter, while Redraw
        // and RedrawPoints may hand in one that is already active.
        if (!painter.isActive())
            painter.begin(target_);
        touched = DrawJoined(painter, point);
    } else {
        touched = DrawDots(point);
    }
    // previous_ is set after dots too, so turning connect points on in mid-sweep joins from the
    // last point drawn.
    previous_ = point;
    return touched;
}

std::array<uint32_t, 3> TSpectrumCanvas::CurveColours() const {
    // The colours come in the same order as the Y values: falling, reflected, attenuation.
    return {cfg_.DisplayColors.Fall, cfg_.DisplayColors.Refl, cfg_.DisplayColors.Att};
}

QRect TSpectrumCanvas::DrawDots(const TPlottedPoint& point) {
    const auto colours = CurveColours();
    QRect touched;
    for (size_t i = 0; i < point.Y.size(); ++i) {
        // A value plotted outside the target is skipped rather than written.
        if (!target_->valid(point.X, point.Y[i]))
            continue;
        // Both targets are created as Format_RGB32, so each pixel is one QRgb in the scan line.
        reinterpret_cast<QRgb*>(target_->scanLine(point.Y[i]))[point.X] =
            platform::FromWindowsColour(colours[i]).rgb();
        touched |= QRect(point.X, point.Y[i], 1, 1);
    }
    return touched;
}

QRect TSpectrumCanvas::DrawJoined(QPainter& painter, const TPlottedPoint& point) {
    const auto colours = CurveColours();
    QRect touched;
    for (size_t i = 0; i < point.Y.size(); ++i) {
        const QPoint from(previous_->X, previous_->Y[i]);
        const QPoint to(point.X, point.Y[i]);
        const QColor colour = platform::FromWindowsColour(colours[i]);
        if (!DrawKnownLine(from, to, colour.rgb())) {
            painter.setPen(colour);
            painter.drawLine(from, to);
        }
        // The segment's bounding rectangle is added whichever way the line runs. The sum is
        // clipped to the picture on return, because QPainter clips there too.
        touched |= Span(from.x(), from.y(), to.x(), to.y());
    }
    return touched.intersected(image_.rect());
}

// A full sweep puts several codes on one column, so almost every joining line is vertical or steps
// one column: those are written as the pixels QPainter set for the same line once, which keeps the
// picture exact while sparing a pen change and a line set-up per segment. Lines that leave the box
// are clipped by QPainter, so they still go through it.
bool TSpectrumCanvas::DrawKnownLine(QPoint from, QPoint to, QRgb colour) {
    const QPoint step = to - from;
    // The cached pattern covers only steps of at most one column, and the pixels are written
    // without clipping. Lines that are wider or reach outside the target therefore fall back to
    // QPainter.
    if (std::abs(step.x()) > 1 || !target_->rect().contains(from) || !target_->rect().contains(to))
        return false;
    for (const QPoint& offset : SteepLinePixels(step.x(), step.y())) {
        const QPoint pixel = from + offset;
        reinterpret_cast<QRgb*>(target_->scanLine(pixel.y()))[pixel.x()] = colour;
    }
    return true;
}

const std::vector<QPoint>& TSpectrumCanvas::SteepLinePixels(int dx, int dy) {
    // The key is unique because dx + 1 stays within 0..2, below 4. For example, dx = 1 and dy = −3
    // give −10.
    const int key = dy * 4 + dx + 1;
    if (const auto known = steepLines_.find(key); known != steepLines_.end())
        return known->second;
    constexpr int kMargin = 2;
    // A line going up starts lower down so that it stays inside the scratch image. With dy = −3 it
    // runs from (2, 5) to (3, 2) in a 5 × 8 image.
    const QPoint start(kMargin, kMargin + std::max(0, -dy));
    QImage scratch(2 * kMargin + 1, std::abs(dy) + 2 * kMargin + 1, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        // The painter ends at the close of this block, which flushes the line before the pixels
        // are read back.
        QPainter painter(&scratch);
        painter.setPen(QColor(Qt::white));
        painter.drawLine(start, start + QPoint(dx, dy));
    }
    std::vector<QPoint> pixels;
    // The offsets are taken relative to the start, so one pattern serves a line from any point.
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (scratch.pixel(x, y) != QColor(Qt::black).rgb())
                pixels.push_back(QPoint(x, y) - start);
    // References into an unordered_map stay valid when it rehashes, so the returned vector
    // outlives later insertions.
    return steepLines_.emplace(key, std::move(pixels)).first->second;
}

QRect TSpectrumCanvas::MoveMarker(int code) {
    if (!scale_.InView(code))
        return PlaceMarker(std::nullopt).boundingRect();
    const int x = scale_.X(code);
    return PlaceMarker(TMarkerSpan{x, x}).boundingRect();
}

QRegion TSpectrumCanvas::PlaceMarker(std::optional<TMarkerSpan> span) {
    // Without this early return, an equal span would be XOR-drawn twice and vanish.
    if (marker_ == span)
        return {};
    QRegion touched;
    // The old marker is removed by XOR-drawing it again before the new one is drawn.
    if (marker_)
        touched += XorMarker(*marker_, image_.rect());
    marker_ = span;
    if (marker_)
        touched += XorMarker(*marker_, image_.rect());
    return touched;
}

QRect TSpectrumCanvas::XorMarker(TMarkerSpan span, QRect clip) {
    if (image_.isNull())
        return {};
    const int top = image_.height() - kMarkerTopFromBottom;
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor colour = platform::FromWindowsColour(kMarkerColour);
    // One row at a time, each pixel once, so a second pass restores every pixel exactly; where the
    // triangles under the two ends meet, their rows are one run.
    const auto fill = [&](int left, int right, int y) {
        painter.fillRect(QRect(left, y, right - left + 1, 1).intersected(clip), colour);
    };
    for (int row = 0; row <= kMarkerHalfWidth; ++row) {
        // Once the two triangles' runs touch or overlap, one joint run is filled so no pixel flips
        // twice. With Left 10 and Right 14, rows 0 and 1 fill two runs, and row 2 fills 8..16.
        if (span.Right - span.Left <= 2 * row + 1) {
            fill(span.Left - row, span.Right + row, top + row);
        } else {
            fill(span.Left - row, span.Left + row, top + row);
            fill(span.Right - row, span.Right + row, top + row);
        }
    }
    // The returned rectangle is the bounding box of all six rows, clipped to the picture and to
    // `clip`.
    return QRect(span.Left - kMarkerHalfWidth, top, span.Right - span.Left + 2 * kMarkerHalfWidth + 1,
                 kMarkerHalfWidth + 1)
        .intersected(image_.rect())
        .intersected(clip);
}

QRect TSpectrumCanvas::PlacePointerLine(int pointer, std::optional<int> code) {
    // Pointer 2 uses slot 1, and any other number uses slot 0.
    const size_t index = pointer == 2 ? 1 : 0;
    const uint32_t colour = index == 0 ? cfg_.DisplayColors.Visir1 : cfg_.DisplayColors.Visir2;
    std::optional<int> x;
    if (code && scale_.InView(*code))
        x = scale_.X(*code);
    // An unchanged position draws nothing, since a second XOR would erase the line.
    if (pointerX_[index] == x)
        return {};
    QRect touched;
    if (pointerX_[index])
        touched |= XorPointerLine(*pointerX_[index], colour);
    if (x)
        touched |= XorPointerLine(*x, colour);
    pointerX_[index] = x;
    return touched;
}

std::optional<int> TSpectrumCanvas::PointerLineX(int pointer) const {
    return pointerX_[pointer == 2 ? 1 : 0];
}

QRect TSpectrumCanvas::XorPointerLine(int x, uint32_t colour) {
    if (image_.isNull())
        return {};
    // The line runs from row 3 through row H − 4, which is H − 6 pixels.
    const QRect line(x, kPointerLineTop, 1, image_.height() - 2 * kPointerLineTop);
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(line, platform::FromWindowsColour(colour));
    return line.intersected(image_.rect());
}

QRect TSpectrumCanvas::TintColumns(int x0, int x1) {
    if (image_.isNull())
        return {};
    const QRect band = Span(x0, 0, x1, image_.height() - 1).intersected(image_.rect());
    if (band.isEmpty())
        return {};
    QPainter painter(&image_);
    // OR only lifts each pixel's channels toward the selection colour. Unlike the XOR marks, a
    // second pass does not undo it; only a redraw does.
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.fillRect(band, platform::FromWindowsColour(kSelectionColour));
    return band;
}

}  // namespace zid::widgets
