#pragma once
#include <array>

#include "brennic/tools/ToolWindow.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace zid::brennic {

/// The calibration shift: k or moisture of a range of rows of the chosen tables moved by a
/// constant.
class TFormShift : public TToolWindow {
public:
    explicit TFormShift(TCalibViewForm& form);

    QPushButton* ChangeK = nullptr;
    QLineEdit* DeltaK = nullptr;
    std::array<QSpinBox*, 2> KRows{};
    QPushButton* ChangeW = nullptr;
    QLineEdit* DeltaW = nullptr;
    std::array<QSpinBox*, 2> WRows{};
    std::array<QCheckBox*, 4> Tables{};

    void SetEditMode(bool on);
    void ApplyLanguage(int language);

private:
    void Shift(bool coefficient);
    QGroupBox* group_ = nullptr;
    QGroupBox* tablesGroup_ = nullptr;
    std::array<QLabel*, 4> rowLabels_{};
};

}  // namespace zid::brennic
