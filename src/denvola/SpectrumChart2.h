#pragma once
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>

#include "denvola/ChunkSpectrum.h"

class QSpinBox;

namespace zid::denvola {

/// The manager's live spectrum (`ChartSpectr`): three curves over frequency on black, the level
/// axis fixed at 0..4100, the frequency axis set by the spin edits `MinView` and `MaxView` on the
/// chart, and the chunk marker (yellow triangles under the last chunk). It paints into an image;
/// a chunk redraws only the strip of the chart its points cover, so a sweep of thousands of
/// points arriving 41 at a time costs a narrow strip per chunk, not a redraw of every curve.
class TSpectrumChart2 : public QWidget {
public:
    static constexpr int kMaxLevel = 4100;
    static constexpr int kMarkerLevel = 5;
    static constexpr int kViewStep = 10;  ///< MHz

    explicit TSpectrumChart2(QWidget* parent = nullptr);

    /// A chunk from the meter: drawn into the curves, the marker moved, the strip repainted.
    TChunkSpectrum::TChange ApplyChunk(int64_t bottomKHz, int firstIndex, int step, int count,
                                       std::span<const uint16_t> values);
    /// `ACloseSpectr` and a changed scan range: no curves, no marker.
    void Clear();

    /// The view in MHz through the spin edits' limits: MinView 0..400, MaxView 200..1400, and each
    /// at least one step from the other.
    void SetViewRange(int minMHz, int maxMHz);
    int MinViewMHz() const;
    int MaxViewMHz() const;

    const TChunkSpectrum& Spectrum() const { return spectrum_; }
    const QImage& Image() const { return image_; }
    QSpinBox* MinView() const { return minView_; }
    QSpinBox* MaxView() const { return maxView_; }
    /// How many times every curve was drawn anew; a chunk on an ascending sweep must not add one.
    int FullRedrawCount() const { return fullRedraws_; }
    /// What the last chunk asked to repaint: its strip of the chart and the marker's old and new place.
    QRect LastDirtyRect() const { return dirty_; }

    /// After the user (or SetViewRange) changed the view: the new ends in MHz.
    std::function<void(int minMHz, int maxMHz)> OnViewRangeChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect PlotRect() const;
    double XOf(int64_t kHz) const;
    double YOf(int level) const;
    void RedrawAll();
    void DrawFrame(QPainter& painter, const QRect& band);
    void DrawCurves(QPainter& painter, int first, int last);
    QRect RedrawStrip(const TChunkSpectrum::TChange& change);
    QRect MarkerRect() const;
    void ViewEdited();
    void PlaceSpinEdits();

    TChunkSpectrum spectrum_;
    QImage image_;
    QSpinBox* minView_;
    QSpinBox* maxView_;
    int fullRedraws_ = 0;
    QRect dirty_;
    bool settingView_ = false;
};

}  // namespace zid::denvola
