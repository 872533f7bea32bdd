#pragma once
#include <array>
#include <cstdint>

#include "denvola/ManagerDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zid::denvola {

class TRadioGroup;

/// The two current outputs (registers 296..299 and 300..303): source, signal range, the fixed
/// current and the values mapped to the ends of the range. Save writes the visible page's output.
class TCurrOutSettingsForm : public TManagerDialog {
public:
    explicit TCurrOutSettingsForm(TQxManageMainForm& main);

    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;

    /// Output 1 or 2 as the meter holds it; ignored while AllowChange is ticked.
    void UpdateOutput(int output, uint16_t mode, uint16_t fixedCode, uint16_t min, uint16_t max);

private:
    struct TOutputFields {
        TRadioGroup* source;
        TRadioGroup* type;
        QLineEdit* fixed;
        QLineEdit* min;
        QLineEdit* max;
        uint16_t mode = 0;  ///< as last shown: the fields no item stands for are kept
        std::array<QLineEdit*, 3> Edits() const { return {fixed, min, max}; }
    };

    QWidget* NewPage(int output);
    void MarkOutput(int output, bool changed);
    void SaveClick();

    QTabWidget* pages_;
    QCheckBox* allowChange_;
    QPushButton* save_;
    std::array<TOutputFields, 2> outputs_{};
};

}  // namespace zid::denvola
