#pragma once
#include "brennic/tools/ToolWindow.h"

class QPushButton;

namespace zid::brennic {

/// The mixture density calculator: moisture of a mixture from its density, and density from
/// moisture by volume or by mass.
class TDensCalcForm : public TToolWindow {
public:
    explicit TDensCalcForm(TCalibViewForm& form);

    QLineEdit* WaterDensity = nullptr;
    QLineEdit* OilDensity = nullptr;
    QLineEdit* MixtureDensity = nullptr;
    QLineEdit* MassMoisture = nullptr;
    QLineEdit* VolumeMoisture = nullptr;
    QPushButton* CalcMass = nullptr;
    QPushButton* CalcVolume = nullptr;
    QPushButton* ByVolume = nullptr;
    QPushButton* ByMass = nullptr;

    void CalculateMoisture();
    void CalculateByVolume();
    void CalculateByMass();
    void ApplyLanguage(int language);
};

}  // namespace zid::brennic
