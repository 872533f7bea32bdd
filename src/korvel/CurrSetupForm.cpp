/*
 * Shows the meter's current-output moisture limits: the actual values read from the register
 * image, and the new values the user types. When the window shows, each empty new edit is filled
 * from its actual field. Save converts the two typed percentages to codes, checks them with
 * CheckCurrentOutput and hands them to SaveAndStartJob with the form's job, starting at the
 * minimum-moisture register.
 */
#include "korvel/CurrSetupForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "common/StationSettings.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"
#include "meter1/ValueRanges.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

constexpr int kCaption = 13;                // "Current out"
constexpr int kActual = 44;                 // "Actual values"
constexpr int kDesired = 45;                // "Desired values"
constexpr int kMinMoisture = 46;            // "Minimal moisture"
constexpr int kMaxMoisture = 47;            // "Maximal moisture"
constexpr double kCodesPerPercent = 100.0;  ///< moisture codes are 0.01 %

}  // namespace

TCurrSetupForm::TCurrSetupForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg,
                               platform::Dialogs& dialogs, QWidget* parent)
    : TMeterSettingsForm(comm, dialogs, "CurrSetupForm", parent),
      minHm_(ActualField("MinHm")),
      maxHm_(ActualField("MaxHm")),
      newMinHm_(NewField("NewMinHm")),
      newMaxHm_(NewField("NewMaxHm")) {
    auto* groups = new QHBoxLayout;
    groups->addWidget(ValueGroup(kActual, {{kMinMoisture, minHm_}, {kMaxMoisture, maxHm_}}, kPercentUnit));
    groups->addWidget(
        ValueGroup(kDesired, {{kMinMoisture, newMinHm_}, {kMaxMoisture, newMaxHm_}}, kPercentUnit));
    LayOut(groups, SaveButton("Button1", [this] { SaveClick(); }));
    Texts().AddTitle(this, kCaption);
    ApplyLanguage(cfg.Language);
}

void TCurrSetupForm::ShowActualValues() {
    // The image is fetched once, and both registers are read from it.
    const meter1::RegisterSpan image = MeterImage();
    minHm_->setText(
        QString::fromStdString(meter1::MoistureText(meter1::RegisterAt(image, reg::CurrentMinMoisture))));
    maxHm_->setText(
        QString::fromStdString(meter1::MoistureText(meter1::RegisterAt(image, reg::CurrentMaxMoisture))));
}

void TCurrSetupForm::ClearActualValues() {
    minHm_->clear();
    maxHm_->clear();
}

void TCurrSetupForm::showEvent(QShowEvent* event) {
    TMeterSettingsForm::showEvent(event);
    // Each pair names the new edit first and then the actual field it copies from when empty.
    FillEmptyEdits({{newMinHm_, minHm_}, {newMaxHm_, maxHm_}});
}

void TCurrSetupForm::SaveClick() {
    // Typed moisture takes either decimal separator, as every other number the user types.
    SaveAndStartJob(kJob, reg::CurrentMinMoisture, [this] {
        // At 0.01 % per code, 12.5 % becomes code 1250.
        const uint16_t minimum = TypedCode(newMinHm_, kCodesPerPercent);
        const uint16_t maximum = TypedCode(newMaxHm_, kCodesPerPercent);
        // Runs on both codes, with the form's language, before the vector is returned.
        meter1::CheckCurrentOutput(minimum, maximum, Language());
        // The minimum comes first and then the maximum, starting at the register passed above.
        return std::vector<uint16_t>{minimum, maximum};
    });
}

}  // namespace zid::korvel
