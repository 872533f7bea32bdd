#pragma once
#include "brennic/tools/ToolWindow.h"

class QPushButton;

namespace zid::brennic {

/// The conversion of the current calibration's moisture between mass and volume fractions.
class TConvertMassToVolForm : public TToolWindow {
public:
    explicit TConvertMassToVolForm(TCalibViewForm& form);

    QLineEdit* OilDensity = nullptr;
    QLineEdit* WaterDensity = nullptr;
    QPushButton* MassToVolume = nullptr;
    QPushButton* VolumeToMass = nullptr;

    void Convert(bool toVolume);
    void ApplyLanguage(int language);
};

}  // namespace zid::brennic
