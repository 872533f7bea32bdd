/*
 * Converts the moisture of the main form's current calibration between mass and volume fractions,
 * using an oil density and a water density typed into two fields. Each button runs Convert in one
 * direction, and afterwards the form's summary and active view are refreshed to show the changed
 * calibration.
 */
#include "brennic/tools/ConvertMassToVolForm.h"

#include <QGridLayout>
#include <QPushButton>

#include "brennic/core/CalibrationTools.h"
#include "brennic/main/CalibViewForm.h"
#include "common/TranslatedTexts.h"

namespace zid::brennic {

// Oil density starts at 850 and water density at 1000.
TConvertMassToVolForm::TConvertMassToVolForm(TCalibViewForm& form)
    : TToolWindow(form, "ConvertMassToVolForm") {
    auto* layout = new QGridLayout(this);
    OilDensity = AddField(layout, 0, "850");
    WaterDensity = AddField(layout, 1, "1000");
    MassToVolume = new QPushButton(this);
    VolumeToMass = new QPushButton(this);
    layout->addWidget(MassToVolume, 2, 0, 1, 2);
    layout->addWidget(VolumeToMass, 3, 0, 1, 2);
    connect(MassToVolume, &QPushButton::clicked, this, [this] { Convert(true); });
    connect(VolumeToMass, &QPushButton::clicked, this, [this] { Convert(false); });
}

// Both directions modify the current calibration in place. Convert then refreshes the summary and
// redraws only from the active view's index.
void TConvertMassToVolForm::Convert(bool toVolume) {
    Guard([&] {
        const double oil = Read(OilDensity);
        const double water = Read(WaterDensity);
        if (toVolume)
            brennic::MassToVolume(form_.Current(), oil, water, form_.Language());
        else
            brennic::VolumeToMass(form_.Current(), oil, water, form_.Language());
        form_.RefreshSummary();
        form_.DrawAll(form_.ActiveViewIndex());
    });
}

// The buttons take their texts from the same table as the field labels.
void TConvertMassToVolForm::ApplyLanguage(int language) {
    setWindowTitle(common::T1(232, language));
    SetLabels({TBrennicText::OilDensity, TBrennicText::WaterDensity}, language);
    MassToVolume->setText(QString::fromStdString(BrennicText(TBrennicText::MassToVolume, language)));
    VolumeToMass->setText(QString::fromStdString(BrennicText(TBrennicText::VolumeToMass, language)));
}

}  // namespace zid::brennic
