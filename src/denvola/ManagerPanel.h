#pragma once
#include <QWidget>

#include "common/TranslatedTexts.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace zid::denvola {

struct TMeasurementTexts;

/// The bottom panel of the main window: the moisture in large type, the temperature, the oil
/// density, the averaged values (calibration frequency, resonance frequency, k, level), the
/// resonance, the lowest and highest level of the last sweep and the scan range in MHz.
class TManagerPanel : public QWidget {
public:
    explicit TManagerPanel(common::TranslatedTexts& texts, QWidget* parent = nullptr);

    void ShowMeasurement(const TMeasurementTexts& texts);
    void ShowCalibrationFrequency(const QString& text);
    void ShowScanRange(const QString& bottom, const QString& top, const QString& step);
    void ShowDensity(bool shown);

    QLabel *Moist, *Temper, *LblAvCol;
    QLineEdit *Fclb, *Frez, *Koef, *AmpEdit;
    QLabel *LblResFr, *LblResAmp, *LblDepth, *LblMinFr, *LblMinA, *LblMaxF, *LblMaxA;
    QLineEdit *BotFieldExt, *TopFieldExt, *StepFreqEdit;
    QGroupBox* ScanGroup;

private:
    QWidget* BuildMoisture();
    QWidget* BuildAverages(common::TranslatedTexts& texts);
    QWidget* BuildSweep();
    QWidget* BuildScanRange(common::TranslatedTexts& texts);
};

}  // namespace zid::denvola
