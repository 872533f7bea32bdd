#pragma once
#include "brennic/tools/ToolWindow.h"

namespace zid::brennic {

class TCalibrationGroup;

/// The calibration conversion: the coefficients of the current calibration converted through a
/// transfer table (k of one sensor to k of another).
class TFormTrans : public TToolWindow {
public:
    explicit TFormTrans(TCalibViewForm& form);

    TCalibrationGroup& Group() { return *group_; }
    void Select();
    void Apply();
    void SetEditMode(bool on);
    void ApplyLanguage(int language);

private:
    TCalibrationGroup* group_ = nullptr;
};

}  // namespace zid::brennic
