#pragma once
#include <array>
#include <cstdint>

#include "denvola/ManagerDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zid::denvola {

class TRadioGroup;

/// The two digital outputs (registers 304..307 and 308..311): source, switching logic, two
/// thresholds and the hysteresis, with the live state of each output (register 40). The values
/// are kept as the meter's raw codes, so that choosing another source shows the same codes in
/// that source's terms. Save writes the visible page's output.
class TDgitalOutForm : public TManagerDialog {
public:
    /// Sources whose thresholds compare a measured value, where the logic matters.
    static constexpr int kFirstMeasuredSource = 2;

    explicit TDgitalOutForm(TQxManageMainForm& main);

    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;

    /// Output 1 or 2 as the meter holds it; ignored while AllowChange is ticked.
    void UpdateOutput(int output, uint16_t mode, uint16_t level1, uint16_t level2, uint16_t hysteresis);
    /// DigitalOutputState: each indicator red while its bit is set, else black.
    void UpdateStates(uint16_t state);

private:
    struct TOutputFields {
        TRadioGroup* source;
        TRadioGroup* logic;
        QLineEdit* level1;
        QLineEdit* level2;
        QLineEdit* hysteresis;
        std::array<QLabel*, 3> units;
        std::array<uint16_t, 4> raw{};  ///< mode, level 1, level 2, hysteresis as last read
        std::array<QLineEdit*, 3> Edits() const { return {level1, level2, hysteresis}; }
    };

    QWidget* NewPage(int output);
    QFrame* NewIndicator(int output, QLayout* layout);
    void SourceClick(int output, int source);
    /// The stored codes in the terms of `source`.
    void ShowValues(int output, int source);
    void ShowLogicEnabled(int output, int source);
    void AllowChangeToggled(bool allowed);
    void MarkOutput(int output, bool changed);
    void SaveClick();

    QTabWidget* pages_;
    QCheckBox* allowChange_;
    QPushButton* save_;
    std::array<TOutputFields, 2> outputs_{};
    std::array<QFrame*, 2> shapes_{};
};

}  // namespace zid::denvola
