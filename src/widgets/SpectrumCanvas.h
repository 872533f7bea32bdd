#pragma once
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "common/StationSettings.h"
#include "widgets/SpectrumScale.h"
#include "widgets/SpectrumSeries.h"

class QPainter;

namespace zid::widgets {

/// The spectrum box's picture and what is drawn on it: the image the widget blits, the grid and
/// curves, the scan marker and the two pointer lines. The marker and the pointer lines are drawn
/// in XOR, so drawing one again at the same place removes it and leaves the curves as they were.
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

    /// Background, border, grid with labels and every drawable slot of the view, at `size`. Forgets
    /// the previous point, the scan marker and the pointer lines (none of them is drawn afterwards).
    void Redraw(int width, int height);

    /// Draws slot `code`: three dots, or three lines from the previous point when connect points is
    /// on and there is one. A code outside the image draws nothing.
    QRect DrawPoint(int code);
    void ForgetPreviousPoint() { previous_.reset(); }

    /// Moves the scan marker under `code`; a code outside the view removes it.
    QRect MoveMarker(int code);
    std::optional<int> MarkerX() const { return markerX_; }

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

    void DrawBackground(QPainter& painter);
    void DrawGrid(QPainter& painter);
    void DrawExtraSeries(QPainter& painter);
    QRect DrawPointWith(QPainter& painter, int code);
    QRect DrawDots(const TPlottedPoint& point);
    QRect DrawJoined(QPainter& painter, const TPlottedPoint& point);
    bool DrawKnownLine(QPoint from, QPoint to, QRgb colour);
    const std::vector<QPoint>& SteepLinePixels(int dx, int dy);
    QRect XorMarker(int x);
    QRect XorPointerLine(int x, uint32_t colour);
    std::array<uint32_t, 3> CurveColours() const;

    const common::TNdxCfg& cfg_;
    std::span<const uint16_t> spectrum_;
    std::vector<TSpectrumSeries> extra_;
    QImage image_;
    TSpectrumScale scale_;
    std::optional<TPlottedPoint> previous_;
    std::optional<int> markerX_;
    std::array<std::optional<int>, 2> pointerX_;
    /// The pixels QPainter sets for a line one column wide or less, by (dx, dy) from its start.
    std::unordered_map<int, std::vector<QPoint>> steepLines_;
};

}  // namespace zid::widgets
