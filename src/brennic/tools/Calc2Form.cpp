/*
 * Computes a mixture's moisture from one k value through the two calibrations the main form holds,
 * one for each of two reference densities, then interpolates between them by the entered density.
 * The constructor builds a grid of input and read-only result fields. Calculate reads the inputs,
 * sets the calculation method on both calibrations, updates each view's middle line, fills the
 * result fields and sends three points to the main chart. ApplyLanguage sets every text and is
 * also run when the input kind changes, so the input-density label follows the combo box.
 */
#include "brennic/tools/Calc2Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "brennic/charts/CalibChart.h"
#include "brennic/core/DensityCalculator.h"
#include "brennic/main/CalibView.h"
#include "brennic/main/CalibViewForm.h"
#include "common/NumberText.h"
#include "common/TranslatedTexts.h"

namespace zid::brennic {

using calib::TCalibration;

// Fields go into grid rows 0 to 13 in AddField order. Rows 3, 7 and 8 are left for the combo
// boxes, and the temperature check box sits beside the temperature field in column 2.
TCalc2Form::TCalc2Form(TCalibViewForm& form) : TToolWindow(form, "Calc2Form") {
    auto* layout = new QGridLayout(this);
    WaterDensity = AddField(layout, 0, "1000");
    Temperature = AddField(layout, 1, "45");
    K = AddField(layout, 2, "2");
    InputDensity = AddField(layout, 4, "870");
    Density1 = AddField(layout, 5, "780");
    Density2 = AddField(layout, 6, "920");
    W1 = AddField(layout, 9, QString());
    W2 = AddField(layout, 10, QString());
    Mixture1 = AddField(layout, 11, QString());
    Mixture2 = AddField(layout, 12, QString());
    W = AddField(layout, 13, QString());
    // These five fields only show results, which Calculate overwrites on every run.
    for (QLineEdit* result : {W1, W2, Mixture1, Mixture2, W})
        result->setReadOnly(true);
    for (int i = 0; i < 3; ++i)
        kindLabels_.push_back(new QLabel(this));
    InputKind = new QComboBox(this);
    InputKind->addItems({QString(), QString()});
    CalibrationKind = new QComboBox(this);
    CalibrationKind->addItems({QString(), QString()});
    Method = new QComboBox(this);
    Method->addItems({"1", "2"});
    UseTemperature = new QCheckBox(this);
    UseTemperature->setChecked(true);
    layout->addWidget(kindLabels_[0], 3, 0);
    layout->addWidget(InputKind, 3, 1);
    layout->addWidget(kindLabels_[1], 7, 0);
    layout->addWidget(CalibrationKind, 7, 1);
    layout->addWidget(kindLabels_[2], 8, 0);
    layout->addWidget(Method, 8, 1);
    layout->addWidget(UseTemperature, 1, 2);
    CalculateButton = new QPushButton(this);
    layout->addWidget(CalculateButton, 14, 1);
    connect(CalculateButton, &QPushButton::clicked, this, [this] { Calculate(); });
    // Re-running ApplyLanguage switches the input-density label between oil density (index 0) and
    // mixture density (index 1) as the selection changes.
    connect(InputKind, &QComboBox::currentIndexChanged, this, [this] { ApplyLanguage(language_); });
}

void TCalc2Form::Calculate() {
    Guard([&] {
        TCalibration& first = form_.First();
        TCalibration& second = form_.Second();
        // Method index 1 turns table interpolation on for both calibrations. This changes the
        // form's shared calibrations, not a local copy.
        const bool method2 = Method->currentIndex() == 1;
        first.InterpolateTables = method2;
        second.InterpolateTables = method2;
        const double water = Read(WaterDensity);
        // This window's own check box decides the temperature.
        const double t = UseTemperature->isChecked() ? Read(Temperature) + TCalibration::CelsiusOffset : 0;
        const double k = Read(K);
        const double input = Read(InputDensity);
        const double density1 = Read(Density1);
        const double density2 = Read(Density2);
        // w1 comes through the first calibration with the table selected in view 0, and w2 through
        // the second calibration with the table selected in view 1. Both use the same t and k.
        const double w1 = first.MoistureAt(form_.View(0).SelectedTable(), t, k);
        const double w2 = second.MoistureAt(form_.View(1).SelectedTable(), t, k);
        W1->setText(QString::fromStdString(common::FixedText(w1, 15, 2)));
        W2->setText(QString::fromStdString(common::FixedText(w2, 15, 2)));
        for (int view = 0; view < 2; ++view) {
            const TCalibration& calibration = view == 0 ? first : second;
            // A view's middle line counts as built only when t lies strictly between its first and
            // last table temperatures and the calibration is not a transfer. It is drawn from the
            // work data only when method 2 is also chosen.
            const bool built = t > calibration.TableTemperature(1) &&
                               t < calibration.TableTemperature(TCalibration::TableCount) &&
                               !calibration.IsTransfer();
            form_.SetMiddleLineFromWork(view, method2 && built);
        }
        // Index 1 of the calibration kind means the densities are mass-based; index 0 means
        // volume-based.
        const bool mass = CalibrationKind->currentIndex() == 1;
        const double mixture1 = CalibrationMixtureDensity(mass, water, density1, w1, form_.Language());
        const double mixture2 = CalibrationMixtureDensity(mass, water, density2, w2, form_.Language());
        // Mixture densities are shown rounded to whole units, for example 869.6 shows as 870.
        Mixture1->setText(QString::number(std::llround(mixture1)));
        Mixture2->setText(QString::number(std::llround(mixture2)));
        // Input kind 0 interpolates with the entered oil densities. Any other kind interpolates
        // with the two mixture densities just computed from w1 and w2.
        const double w = InputKind->currentIndex() == 0
                             ? InterpolateByDensity(w1, w2, input, density1, density2, form_.Language())
                             : InterpolateByDensity(w1, w2, input, mixture1, mixture2, form_.Language());
        W->setText(QString::fromStdString(common::FixedText(w, 15, 2)));
        // All three points share the input k, so the chart shows w1, w2 and the interpolated w
        // stacked on one vertical line.
        form_.Chart().SetCalculatorPoints({{k, w1}, {k, w2}, {k, w}});
    });
}

void TCalc2Form::ApplyLanguage(int language) {
    language_ = language;
    auto text = [language](TBrennicText id) { return QString::fromStdString(BrennicText(id, language)); };
    // SetLabels takes one text id per field in AddField order. The id at index 2 is only a
    // placeholder that the next line replaces, and indices 6 and 7 get w1 and w2 prefixes below.
    setWindowTitle(common::T1(230, language));
    // The input-density label depends on the current input kind, so this must be read after the
    // combo box has changed.
    const bool oil = InputKind->currentIndex() != 1;
    SetLabels(
        {TBrennicText::WaterDensity, TBrennicText::MixtureTemperature, TBrennicText::Count_,
         oil ? TBrennicText::OilDensity : TBrennicText::MixtureDensity, TBrennicText::Calibration1Density,
         TBrennicText::Calibration2Density, TBrennicText::MoisturePercent, TBrennicText::MoisturePercent,
         TBrennicText::Mixture1Density, TBrennicText::Mixture2Density, TBrennicText::MixtureMoisture},
        language);
    labels_[2]->setText(common::T1(83, language));
    labels_[6]->setText("w1, " + text(TBrennicText::MoisturePercent));
    labels_[7]->setText("w2, " + text(TBrennicText::MoisturePercent));
    kindLabels_[0]->setText(text(TBrennicText::InputKind));
    kindLabels_[1]->setText(text(TBrennicText::CalibrationKind));
    kindLabels_[2]->setText(text(TBrennicText::Method));
    InputKind->setItemText(0, text(TBrennicText::OilDensityItem));
    InputKind->setItemText(1, text(TBrennicText::MixtureDensityItem));
    CalibrationKind->setItemText(0, text(TBrennicText::VolumeKind));
    CalibrationKind->setItemText(1, text(TBrennicText::MassKind));
    UseTemperature->setText(text(TBrennicText::UseTemperature));
    CalculateButton->setText(text(TBrennicText::Calculate));
}

}  // namespace zid::brennic
