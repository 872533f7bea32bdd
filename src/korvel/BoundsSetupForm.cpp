/*
 * Keeps the meter's scan range in two columns of fields. The actual fields are filled from the
 * register image by ShowActualValues, and the new fields hold what the user types. When the window
 * shows, each empty new field takes its actual value. Save turns the three typed MHz values into
 * codes and hands them to SaveAndStartJob with job 101, starting at the scan start register.
 */
#include "korvel/BoundsSetupForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "common/StationSettings.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

constexpr int kCaption = 11;  // "Scan range"
constexpr int kActual = 44;   // "Actual values"
constexpr int kDesired = 45;  // "Desired values"
constexpr int kBottom = 34;   // "Bottom"
constexpr int kTop = 35;      // "Top"
constexpr int kStep = 36;     // "Step"
constexpr int kMHz = 0;
constexpr double kCodesPerMHz = 10.0;  ///< frequency codes are 0.1 MHz

}  // namespace

TBoundsSetupForm::TBoundsSetupForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg,
                                   platform::Dialogs& dialogs, QWidget* parent)
    : TMeterSettingsForm(comm, dialogs, "BoundsSetupForm", parent),
      botFr_(ActualField("BotFr")),
      topFr_(ActualField("TopFr")),
      stepF_(ActualField("StepF")),
      newBot_(NewField("NewBot")),
      newTop_(NewField("NewTop")),
      newStep_(NewField("NewStep")) {
    auto* groups = new QHBoxLayout;
    groups->addWidget(ValueGroup(kActual, {{kBottom, botFr_}, {kTop, topFr_}, {kStep, stepF_}}, kMHz));
    groups->addWidget(ValueGroup(kDesired, {{kBottom, newBot_}, {kTop, newTop_}, {kStep, newStep_}}, kMHz));
    // The Save button calls SaveClick. The title is registered before ApplyLanguage, so it is
    // translated with the rest.
    LayOut(groups, SaveButton("Button1", [this] { SaveClick(); }));
    Texts().AddTitle(this, kCaption);
    ApplyLanguage(cfg.Language);
}

void TBoundsSetupForm::ShowActualValues() {
    // The image is fetched once, and all three registers are read from it.
    const meter1::RegisterSpan image = MeterImage();
    botFr_->setText(
        QString::fromStdString(meter1::FrequencyCodeText(meter1::RegisterAt(image, reg::ScanStart))));
    topFr_->setText(
        QString::fromStdString(meter1::FrequencyCodeText(meter1::RegisterAt(image, reg::ScanEnd))));
    stepF_->setText(
        QString::fromStdString(meter1::FrequencyCodeText(meter1::RegisterAt(image, reg::ScanStep))));
}

void TBoundsSetupForm::ClearActualValues() {
    for (QLineEdit* field : {botFr_, topFr_, stepF_})
        field->clear();
}

void TBoundsSetupForm::showEvent(QShowEvent* event) {
    TMeterSettingsForm::showEvent(event);
    // Each pair names the new-value edit first and then the actual field it copies from.
    FillEmptyEdits({{newBot_, botFr_}, {newTop_, topFr_}, {newStep_, stepF_}});
}

void TBoundsSetupForm::SaveClick() {
    // No check against the meter's limits here: the job reads the registers back, and a value
    // the meter refused shows up there.
    SaveAndStartJob(kJob, reg::ScanStart, [this] {
        std::vector<uint16_t> codes;
        // Codes go in the order bottom, top, step, at 0.1 MHz per code, so 1234.5 MHz is code
        // 12345.
        for (QLineEdit* edit : {newBot_, newTop_, newStep_})
            codes.push_back(TypedCode(edit, kCodesPerMHz));
        return codes;
    });
}

}  // namespace zid::korvel
