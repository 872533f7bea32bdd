/*
 * Lays out the calibration window as a header row, an actual row and a desired row of frequency
 * and minimum coefficient. It shows the meter's registers in the actual row, and on Save turns the
 * typed values into register codes for the base form's save job. The minimum coefficient's scale
 * is read from the current meter image at save time, so it follows the firmware of the meter that
 * is connected then.
 */
#include "korvel/SetClbForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <tuple>

#include "common/StationSettings.h"
#include "korvel/MeterSettings.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

constexpr int kCaption = 10;  // "Calibration frequency"
constexpr int kActual = 44;   // "Actual values"
constexpr int kDesired = 45;  // "Desired values"
constexpr int kMHz = 0;
constexpr double kCodesPerMHz = 10.0;  ///< frequency codes are 0.1 MHz

enum Column { kRowLabel, kFrequency, kUnit, kMinK };

}  // namespace

TSetClbForm::TSetClbForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                         QWidget* parent)
    : TMeterSettingsForm(comm, dialogs, "SetClbForm", parent),
      curClb_(ActualField("CurClb")),
      curMinK_(ActualField("CurMinK")),
      newClb_(NewField("NewClb")),
      newMinK_(NewField("NewMinK")) {
    // The desired minimum starts at 1. Unlike the frequency, showEvent does not fill it from the
    // actual value.
    newMinK_->setText("1");
    auto* grid = new QGridLayout;
    auto* frequencyLabel = new QLabel(this);
    Texts().Add(frequencyLabel, kCaption);
    // The caption spans two columns, frequency and unit.
    grid->addWidget(frequencyLabel, 0, kFrequency, 1, 2);
    // The minimum coefficient's column has no table text: the meter's own short name.
    grid->addWidget(new QLabel(QStringLiteral("k min"), this), 0, kMinK);

    int row = 1;
    // One loop lays out both rows: the actual row at grid row 1 and the desired row at row 2,
    // under the header in row 0.
    for (auto [entry, frequency, minK] :
         {std::tuple{kActual, curClb_, curMinK_}, std::tuple{kDesired, newClb_, newMinK_}}) {
        auto* label = new QLabel(this);
        Texts().Add(label, entry);
        auto* unit = new QLabel(this);
        Texts().Add(unit, kMHz);
        grid->addWidget(label, row, kRowLabel);
        grid->addWidget(frequency, row, kFrequency);
        grid->addWidget(unit, row, kUnit);
        grid->addWidget(minK, row, kMinK);
        ++row;
    }
    grid->setColumnMinimumWidth(kUnit, 40);
    LayOut(grid, SaveButton("SaveClbBtn", [this] { SaveClick(); }));
    Texts().AddTitle(this, kCaption);
    ApplyLanguage(cfg.Language);
}

void TSetClbForm::ShowActualValues() {
    const meter1::RegisterSpan image = MeterImage();
    curClb_->setText(
        QString::fromStdString(meter1::FrequencyCodeText(meter1::RegisterAt(image, reg::CalibrationFreq))));
    curMinK_->setText(QString::fromStdString(MinCoefficientText(image)));
}

void TSetClbForm::ClearActualValues() {
    curClb_->clear();
    curMinK_->clear();
}

void TSetClbForm::showEvent(QShowEvent* event) {
    TMeterSettingsForm::showEvent(event);
    // Only the frequency pair is listed, so an empty desired minimum stays empty when the window
    // is shown.
    FillEmptyEdits({{newClb_, curClb_}});
}

void TSetClbForm::SaveClick() {
    SaveAndStartJob(kJob, reg::CalibrationFreq, [this] {
        // kCodesPerMHz turns MHz into 0.1 MHz codes, so 12.5 becomes 125.
        const uint16_t frequency = TypedCode(newClb_, kCodesPerMHz);
        // Old meters hold the minimum k × 100, all later ones × 5000.
        const uint16_t minK = TypedCode(newMinK_, MinCoefficientScale(MeterImage()));
        // The order follows the registers from CalibrationFreq: the frequency goes to register 22
        // and the minimum k to register 23.
        return std::vector<uint16_t>{frequency, minK};
    });
}

}  // namespace zid::korvel
