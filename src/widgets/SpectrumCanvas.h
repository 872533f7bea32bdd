#pragma once
#include <QImage>
#include <QRect>
#include <QRegion>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "common/StationSettings.h"
#include "widgets/SpectrumPoints.h"
#include "widgets/SpectrumScale.h"
#include "widgets/SpectrumSeries.h"
#include "widgets/SpectrumSlot.h"

class QPainter;

namespace zid::widgets {

/// The columns the scan marker spans: a triangle under each end, one when both ends meet.
struct TMarkerSpan {
    int Left = 0;
    int Right = 0;
    bool operator==(const TMarkerSpan&) const = default;
};

/// The spectrum box's picture and what is drawn on it: the image the widget blits, the grid and
/// curves, the scan marker and the two pointer lines. The curves come from the 12000-slot image
/// when one is handed in, else from the point model (frequencies in kHz). The marker and the pointer lines
/// are drawn in XOR, so drawing one again at the same place removes it and leaves the curves as they were.
/// Every operation but the full redraw returns the rectangle it touched, so the widget repaints only
/// that. Reads the view bounds, zoom, connect points and display colours from the settings record.
class TSpectrumCanvas {
public:
    explicit TSpectrumCanvas(const common::TNdxCfg& cfg) : cfg_(cfg) {}

    /// 12000 × 4 values (code, falling, reflected, attenuation per slot); not owned, must outlive
    /// the canvas or be replaced. A shorter span reads as empty slots beyond its end.
    void SetSpectrum(std::span<const uint16_t> image) { spectrum_ = image; }
    /// Lines drawn over the curves by every full redraw; an empty list removes them.
    void SetExtraSeries(std::vector<TSpectrumSeries> series) { extra_ = std::move(series); }
    const std::vector<TSpectrumSeries>& ExtraSeries() const { return extra_; }
    std::span<const uint16_t> Spectrum() const { return spectrum_; }
    /// The point model the curves come from while no slot image is handed in.
    TSpectrumPoints& Points() { return points_; }
    const TSpectrumPoints& Points() const { return points_; }
    /// The curve values at `code` for the read-outs: the slot, or the point nearest to the code's
    /// frequency within half a code; empty when there is none.
    std::optional<TSpectrumSlot> SlotAt(int code) const;

    /// Background, border, grid with labels and every drawable slot of the view, at `size`. Forgets
    /// the previous point, the scan marker and the pointer lines (none of them is drawn afterwards).
    void Redraw(int width, int height);

    /// Draws slot `code`: three dots, or three lines from the previous point when connect points is
    /// on and there is one. A code outside the image draws nothing.
    QRect DrawPoint(int code);
    void ForgetPreviousPoint() { previous_.reset(); }

    /// Redraws the columns the points first..last and the lines to their neighbours cover, exactly
    /// as a full redraw would draw them, keeping the pointer lines and the marker. The points must
    /// be ascending (see TSpectrumPoints::Ascending); returns the strip.
    QRect RedrawPoints(int first, int last);

    /// Moves the scan marker under `code`; a code outside the view removes it.
    QRect MoveMarker(int code);
    /// Moves the marker under the frequencies firstKHz..lastKHz (a chunk of points), as much of
    /// them as lies in the view; a range wholly outside the view removes it.
    QRegion MoveMarkerKHz(int64_t firstKHz, int64_t lastKHz);
    std::optional<TMarkerSpan> Marker() const { return marker_; }

    /// Puts pointer 1 or 2's line at `code`; an empty code, or one outside the view, removes it.
    QRect PlacePointerLine(int pointer, std::optional<int> code);
    std::optional<int> PointerLineX(int pointer) const;

    /// Tints the full-height columns x0..x1 (either order) sky blue, as a range selection does.
    QRect TintColumns(int x0, int x1);

    const TSpectrumScale& Scale() const { return scale_; }
    const QImage& Image() const { return image_; }

private:
    struct TPlottedPoint {
        int X = 0;
        std::array<int, 3> Y{};  ///< falling, reflected, attenuation
    };

    void DrawFrame(QImage& image, QPainter& painter);
    void DrawBackground(QPainter& painter);
    void DrawGrid(QPainter& painter);
    void DrawExtraSeries(QPainter& painter);
    QRect DrawPointWith(QPainter& painter, int code);
    QRect DrawPlotted(QPainter& painter, const TPlottedPoint& point);
    QRect DrawDots(const TPlottedPoint& point);
    QRect DrawJoined(QPainter& painter, const TPlottedPoint& point);
    bool DrawKnownLine(QPoint from, QPoint to, QRgb colour);
    const std::vector<QPoint>& SteepLinePixels(int dx, int dy);

    // The point model (SpectrumCanvasPoints.cpp).
    bool PointShown(const TSpectrumPoint& point) const;
    int PointX(int index) const;
    TPlottedPoint PlottedOf(const TSpectrumPoint& point) const;
    int FirstAtOrRightOf(int x) const;
    int ShownFrom(int index, int direction) const;
    void DrawPoints(QPainter& painter, int first, int last);
    void MakeBase();

    QRegion PlaceMarker(std::optional<TMarkerSpan> span);
    QRect XorMarker(TMarkerSpan span, QRect clip);
    QRect XorPointerLine(int x, uint32_t colour);
    std::array<uint32_t, 3> CurveColours() const;

    const common::TNdxCfg& cfg_;
    std::span<const uint16_t> spectrum_;
    TSpectrumPoints points_;
    std::vector<TSpectrumSeries> extra_;
    QImage image_;
    /// Where the curves are drawn: the picture, or the scratch image while a strip is redrawn.
    QImage* target_ = &image_;
    /// Background, border and grid of the last full redraw, made on the first strip after it.
    QImage base_;
    QImage scratch_;
    TSpectrumScale scale_;
    std::optional<TPlottedPoint> previous_;
    std::optional<TMarkerSpan> marker_;
    std::array<std::optional<int>, 2> pointerX_;
    /// The pixels QPainter sets for a line one column wide or less, by (dx, dy) from its start.
    std::unordered_map<int, std::vector<QPoint>> steepLines_;
};

}  // namespace zid::widgets
