#pragma once
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>

#include "common/StationSettings.h"
#include "widgets/RangeSelection.h"
#include "widgets/SpectrumCanvas.h"

class QToolButton;

namespace zid::platform {
class Dialogs;
}

namespace zid::widgets {

class TSpectrumActions;

/// The station's spectrum box (`ScreenBox`): the meter's sweep drawn over frequency with a fixed
/// amplitude grid, two draggable pointers and the scan marker. It paints into an image and blits
/// it, so a live point costs a few pixels, not a redraw. View bounds, pointers, zoom, connect
/// points and colours live in the settings record handed in; read-outs leave as signals.
/// The curves come from the station's 12000-slot image, or, for sweeps finer than its 0.1 MHz,
/// from the display's own point model, which chunks of points update in place strip by strip.
class TSpectrumView : public QWidget {
    Q_OBJECT
public:
    TSpectrumView(common::TNdxCfg& cfg, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    /// The spectrum image: 12000 × 4 values (see TSpectrumCanvas::SetSpectrum); not owned. While it
    /// is empty, the display shows its points instead.
    void SetSpectrum(std::span<const uint16_t> image);
    /// A stored spectrum at its own resolution, shown from the next redraw.
    void SetPoints(std::vector<TSpectrumPoint> points) { canvas_.Points().Assign(std::move(points)); }
    const TSpectrumPoints& Points() const { return canvas_.Points(); }
    /// A chunk of a live sweep (see TSpectrumPoints::ApplyChunk): the changed points and the lines
    /// to their neighbours are redrawn in their strip only, the marker moves under the chunk. Points
    /// that arrive out of order cost a full redraw. A chunk of no points changes nothing.
    TSpectrumPoints::TChange ApplyChunk(int64_t firstKHz, int stepKHz, int count,
                                        std::span<const uint16_t> values);
    /// No points, no marker: a full redraw.
    void ClearPoints();
    /// What the last chunk asked to repaint: its strip and the marker's old and new place.
    const QRegion& LastChunkRegion() const { return lastChunk_; }
    std::optional<TMarkerSpan> Marker() const { return canvas_.Marker(); }
    /// Lines over the curves (see TSpectrumCanvas::SetExtraSeries); shown from the next redraw.
    void SetExtraSeries(std::vector<TSpectrumSeries> series) { canvas_.SetExtraSeries(std::move(series)); }
    const std::vector<TSpectrumSeries>& ExtraSeries() const { return canvas_.ExtraSeries(); }
    /// The meter image (234 registers); its scan start and step (registers 24, 26) snap the cursor
    /// while the mouse moves. Not owned; an image shorter than 27 registers means no snapping.
    void SetMeterRegisters(std::span<const uint16_t> registers) { registers_ = registers; }

    /// Full redraw: background, grid, every drawable point of the view, the shown pointers.
    void Redraw();
    /// A point from the exchange cycle: always drawn as dots, with the scan marker under it.
    void DrawLivePoint(int code);
    /// A point of the fast stream: joined to the previous one when connect points is on.
    void DrawFastPoint(int code);
    /// The next point starts a new trace (a fast sweep's start).
    void ResetPreviousPoint() { canvas_.ForgetPreviousPoint(); }

    /// Moves pointer 1 or 2 to `code` (stored as a 16-bit code) and refreshes its read-outs.
    void SetPointer(int pointer, int code);
    /// `AVisir1` / `AVisir2`: a pointer switched on comes back into the view if it stood outside.
    void ShowPointer(int pointer, bool shown);
    /// `AStandVisir`: both pointers off, then on.
    void ShowBothPointers();

    /// The limits the view bounds keep (the station's by default); set before the strip is built.
    void SetViewLimits(const TViewLimits& limits) { limits_ = limits; }
    const TViewLimits& Limits() const { return limits_; }
    /// `MinViewChange` / `MaxViewChange`: a bound in MHz, held within the spin edits' limits.
    void SetMinViewMHz(int mhz);
    void SetMaxViewMHz(int mhz);
    /// The view bounds of the settings, through the spin edits' limits (when the window is shown).
    void ApplyViewRange();
    /// `AAllView`: zoom 0 and 0..1200 MHz.
    void ShowAllSpectrum();
    void ZoomIn();
    void ZoomOut();
    void SetConnectPoints(bool on);
    /// `AViewScale` / `ScaleBtn`: arms the next mouse drag to select the view range.
    void SetRangeSelection(bool armed);

    /// Writes the box's picture, as BMP for a ".bmp" name and PNG otherwise, replacing the file in
    /// one step. Throws platform::FileError when it cannot be written.
    void SavePicture(const std::string& path) const;
    /// `ASaveGraphAsPict`: asks for a file in the working directory and writes the picture there.
    void SaveGraphAsPicture();

    void ApplyLanguage(int language);

    TSpectrumActions& Actions() { return *actions_; }
    QToolButton* ScaleBtn() const { return scaleButton_; }
    const common::TNdxCfg& Settings() const { return cfg_; }
    const QImage& Image() const { return canvas_.Image(); }
    const TSpectrumScale& Scale() const { return canvas_.Scale(); }
    /// How many full redraws the box has done; a live point must not add one.
    int FullRedrawCount() const { return fullRedraws_; }

signals:
    void CursorFrequencyChanged(const QString& text);  ///< status panel 3
    void CursorValuesChanged(const QString& text);     ///< status panel 4
    void PointerPairChanged(const QString& text);      ///< status panel 7; empty when a pointer is hidden
    /// A pointer's position and the texts of its frequency and value read-outs.
    void PointerChanged(int pointer, int code, const QString& frequency, const QString& values);
    void PointerShownChanged(int pointer, bool shown);
    void ViewRangeChanged(int minMHz, int maxMHz);
    void Redrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class TDragMode { None, Pointer1, Pointer2, Range };

    void BindActions();
    void RefreshPointersOver(int64_t firstKHz, int64_t lastKHz);
    void SetView(int minMHz, int maxMHz);
    void ViewChanged();
    void SetZoom(int zoom);
    bool PointerShown(int pointer) const;
    uint16_t PointerCode(int pointer) const;
    bool NearPointer(int pointer, int x) const;
    int CursorCode(int x) const;
    void ShowCursorReadouts(int code);
    void DragPointer(int pointer, int code, bool keepDistance);
    void UpdateCursorShape(int x);
    void PlaceScaleButton();

    common::TNdxCfg& cfg_;
    platform::Dialogs& dialogs_;
    TSpectrumCanvas canvas_;
    std::span<const uint16_t> registers_;
    TSpectrumActions* actions_;
    QToolButton* scaleButton_;
    TViewLimits limits_;
    QRegion lastChunk_;
    int language_ = 0;
    int fullRedraws_ = 0;
    TDragMode drag_ = TDragMode::None;
    int downCode_ = 0;
    int lastX_ = 0;
};

}  // namespace zid::widgets
