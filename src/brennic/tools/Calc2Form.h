#pragma once
#include "brennic/tools/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace zid::brennic {

/// The moisture calculator with density: the moisture of a mixture from k through the first and
/// the second calibration, made for two densities, interpolated by density.
class TCalc2Form : public TToolWindow {
public:
    explicit TCalc2Form(TCalibViewForm& form);

    QLineEdit* WaterDensity = nullptr;
    QLineEdit* Temperature = nullptr;
    QLineEdit* K = nullptr;
    QComboBox* InputKind = nullptr;  ///< 0 oil density, 1 mixture density
    QLineEdit* InputDensity = nullptr;
    QLineEdit* Density1 = nullptr;
    QLineEdit* Density2 = nullptr;
    QComboBox* CalibrationKind = nullptr;  ///< 0 volume, 1 mass
    QComboBox* Method = nullptr;
    QCheckBox* UseTemperature = nullptr;
    QLineEdit* W1 = nullptr;
    QLineEdit* W2 = nullptr;
    QLineEdit* Mixture1 = nullptr;
    QLineEdit* Mixture2 = nullptr;
    QLineEdit* W = nullptr;
    QPushButton* CalculateButton = nullptr;

    void Calculate();
    void ApplyLanguage(int language);

private:
    std::vector<QLabel*> kindLabels_;
    int language_ = 0;
};

}  // namespace zid::brennic
