/*
 * Combines the suite's spectrum view and the pointer strip below it into the manager's chart
 * widget, with a display record of its own. The record holds the colours, the view bounds and the
 * work folder. The view is built on the record and the strip on the view, so they must be created
 * in that order. In the record the view bounds are kept in codes of a tenth of a MHz, while this
 * class's interface uses MHz; view changes reach the owner through OnViewRangeChanged.
 */
#include "denvola/ManagerSpectrum.h"

#include <QSpinBox>
#include <QVBoxLayout>

#include "widgets/RangeSelection.h"
#include "widgets/SpectrumView.h"
#include "widgets/VisirPanel.h"

namespace zid::denvola {
namespace {

/// Black with white labels as the manager's chart has always been; the curves in the display's own
/// colours (falling yellow, reflected lime, attenuation red), pointers white and cyan.
constexpr common::TColorSet kManagerColours{0x000000, 0x808080, 0x00FFFF, 0x00FF00, 0xFFFFFF,
                                            0x0000FF, 0x404040, 0xFFFFFF, 0xFFFF00};
// Record units per MHz: SetViewRange(100, 900) stores 1000 and 9000.
constexpr int kCodesPerMHz = 10;

}  // namespace

TManagerSpectrum::TManagerSpectrum(platform::Dialogs& dialogs, QWidget* parent) : QWidget(parent) {
    setObjectName("ChartSpectr");
    display_.DisplayColors = kManagerColours;
    // A sweep is drawn as curves, as the chart's line series drew it.
    display_.ConnectPoints = true;
    display_.ViewMin = 0;
    // The initial view is 0..1200 MHz, that is 0..12000 codes, until SetViewRange is called.
    display_.ViewMax = 1200 * kCodesPerMHz;
    view_ = new widgets::TSpectrumView(display_, dialogs, this);
    view_->SetViewLimits(widgets::kManagerViewLimits);
    // The strip is built on the view, so it has to be created after it.
    strip_ = new widgets::TVisirPanel(*view_, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(view_, 1);
    column->addWidget(strip_, 0);
    setMinimumSize(320, 160);
    connect(view_, &widgets::TSpectrumView::ViewRangeChanged, this, [this](int minMHz, int maxMHz) {
        // Forwarded only when a handler is set; changes that happen before one is assigned are
        // dropped.
        if (OnViewRangeChanged)
            OnViewRangeChanged(minMHz, maxMHz);
    });
}

widgets::TSpectrumPoints::TChange TManagerSpectrum::ApplyChunk(int64_t bottomKHz, int firstIndex, int step,
                                                               int count, std::span<const uint16_t> values) {
    // Turns the chunk's first index into kHz in 64 bits: a bottom of 50000 kHz, first index 10 and
    // a step of 500 give 55000 kHz.
    return view_->ApplyChunk(bottomKHz + int64_t{firstIndex} * step, step, count, values);
}

void TManagerSpectrum::Clear() {
    view_->ClearPoints();
}

void TManagerSpectrum::SetViewRange(int minMHz, int maxMHz) {
    // Converts MHz to codes; ApplyViewRange then makes the view read the record again.
    display_.ViewMin = minMHz * kCodesPerMHz;
    display_.ViewMax = maxMHz * kCodesPerMHz;
    view_->ApplyViewRange();
}

int TManagerSpectrum::MinViewMHz() const {
    // The current bounds in MHz are read back from the strip's spin edits.
    return strip_->MinView()->value();
}

int TManagerSpectrum::MaxViewMHz() const {
    return strip_->MaxView()->value();
}

QSpinBox* TManagerSpectrum::MinView() const {
    return strip_->MinView();
}

QSpinBox* TManagerSpectrum::MaxView() const {
    return strip_->MaxView();
}

const widgets::TSpectrumPoints& TManagerSpectrum::Points() const {
    return view_->Points();
}

void TManagerSpectrum::ApplyLanguage(int language) {
    view_->ApplyLanguage(language);
    strip_->ApplyLanguage(language);
}

}  // namespace zid::denvola
