#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "common/StationSettings.h"
#include "widgets/SpectrumPoints.h"

class QSpinBox;

namespace zid::platform {
class Dialogs;
}
namespace zid::widgets {
class TSpectrumView;
class TVisirPanel;
}  // namespace zid::widgets

namespace zid::denvola {

/// The manager's live spectrum (`ChartSpectr`): the suite's spectrum display, drawn from its point
/// model at the sweep's kHz steps, with the view spin edits `MinView` (0..400 MHz) and `MaxView`
/// (200..1400 MHz), each a step from the other, and the pointer read-outs in the strip below it.
/// Its view, pointers and colours live in a display record of its own; the view bounds go to the
/// manager's settings through OnViewRangeChanged.
class TManagerSpectrum : public QWidget {
public:
    explicit TManagerSpectrum(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    /// A chunk from the meter: `count` points at bottomKHz + (firstIndex + v) × step kHz, values
    /// `values[3 × v + channel]`. The next sweep replaces its points in place; the marker moves
    /// under the chunk; only the chunk's strip is redrawn.
    widgets::TSpectrumPoints::TChange ApplyChunk(int64_t bottomKHz, int firstIndex, int step, int count,
                                                 std::span<const uint16_t> values);
    /// `ACloseSpectr` and a changed scan range: no curves, no marker.
    void Clear();

    /// The view in MHz through the spin edits' limits (see widgets::kManagerViewLimits).
    void SetViewRange(int minMHz, int maxMHz);
    int MinViewMHz() const;
    int MaxViewMHz() const;
    QSpinBox* MinView() const;
    QSpinBox* MaxView() const;

    /// The folder the display's "save as picture" opens in: the manager's working folder.
    void SetWorkDir(const std::string& folder) { display_.WorkDir = folder; }

    const widgets::TSpectrumPoints& Points() const;
    widgets::TSpectrumView& View() const { return *view_; }
    void ApplyLanguage(int language);

    /// After the user (or SetViewRange) changed the view: the new ends in MHz.
    std::function<void(int minMHz, int maxMHz)> OnViewRangeChanged;

private:
    common::TNdxCfg display_;
    widgets::TSpectrumView* view_;
    widgets::TVisirPanel* strip_;
};

}  // namespace zid::denvola
