/*
 * Converts between a water–oil mixture's density and its moisture, either by mass or by volume.
 * Each button reads the water and oil densities plus one known quantity, calls a density function
 * and writes the quantities it can derive back into the fields. Fixed2 formats moistures and Whole
 * formats densities, so the same display rules apply to every result.
 */
#include "brennic/tools/DensCalcForm.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "brennic/core/DensityCalculator.h"
#include "brennic/main/CalibViewForm.h"
#include "common/NumberText.h"
#include "common/TranslatedTexts.h"

namespace zid::brennic {

namespace {

// Moisture text with two decimals.
QString Fixed2(double value) {
    return QString::fromStdString(common::FixedText(value, 15, 2));
}

QString Whole(double value) {
    return QString::number(std::llround(value));
}

}  // namespace

TDensCalcForm::TDensCalcForm(TCalibViewForm& form) : TToolWindow(form, "DensCalcForm") {
    auto* layout = new QGridLayout(this);
    WaterDensity = AddField(layout, 0, "1000");
    OilDensity = AddField(layout, 1, "870");
    MixtureDensity = AddField(layout, 2, "900");
    MassMoisture = AddField(layout, 3, "0");
    VolumeMoisture = AddField(layout, 4, "0");
    CalcMass = new QPushButton(this);
    CalcVolume = new QPushButton(this);
    ByVolume = new QPushButton(this);
    ByMass = new QPushButton(this);
    layout->addWidget(CalcMass, 3, 2);
    layout->addWidget(CalcVolume, 4, 2);
    layout->addWidget(ByMass, 5, 0);
    layout->addWidget(ByVolume, 5, 1, 1, 2);
    connect(CalcMass, &QPushButton::clicked, this, [this] { CalculateMoisture(); });
    // Both calculate buttons run the same calculation, because one density gives both moisture
    // fractions at once.
    connect(CalcVolume, &QPushButton::clicked, this, [this] { CalculateMoisture(); });
    connect(ByVolume, &QPushButton::clicked, this, [this] { CalculateByVolume(); });
    connect(ByMass, &QPushButton::clicked, this, [this] { CalculateByMass(); });
}

// Needs all three densities. It overwrites both moisture fields and leaves the mixture density as
// typed.
void TDensCalcForm::CalculateMoisture() {
    Guard([&] {
        const TMixture mixture =
            MoistureOfMixture(Read(WaterDensity), Read(OilDensity), Read(MixtureDensity), form_.Language());
        MassMoisture->setText(Fixed2(mixture.MassMoisture));
        VolumeMoisture->setText(Fixed2(mixture.VolumeMoisture));
    });
}

// Reads the volume moisture and writes the mixture density and mass moisture. The volume field
// itself is left unchanged.
void TDensCalcForm::CalculateByVolume() {
    Guard([&] {
        const TMixture mixture =
            MixtureByVolume(Read(WaterDensity), Read(OilDensity), Read(VolumeMoisture), form_.Language());
        MixtureDensity->setText(Whole(mixture.Density));
        MassMoisture->setText(Fixed2(mixture.MassMoisture));
    });
}

// The mirror of CalculateByVolume: mass moisture in, mixture density and volume moisture out.
void TDensCalcForm::CalculateByMass() {
    Guard([&] {
        const TMixture mixture =
            MixtureByMass(Read(WaterDensity), Read(OilDensity), Read(MassMoisture), form_.Language());
        MixtureDensity->setText(Whole(mixture.Density));
        VolumeMoisture->setText(Fixed2(mixture.VolumeMoisture));
    });
}

void TDensCalcForm::ApplyLanguage(int language) {
    setWindowTitle(common::T1(231, language));
    SetLabels({TBrennicText::WaterDensity, TBrennicText::OilDensity, TBrennicText::MixtureDensity,
               TBrennicText::MassMoisture, TBrennicText::VolumeMoisture},
              language);
    const QString calculate = QString::fromStdString(BrennicText(TBrennicText::Calculate, language));
    CalcMass->setText(calculate);
    CalcVolume->setText(calculate);
    ByVolume->setText(QString::fromStdString(BrennicText(TBrennicText::CalculateByVolume, language)));
    ByMass->setText(QString::fromStdString(BrennicText(TBrennicText::CalculateByMass, language)));
}

}  // namespace zid::brennic
