#pragma once
#include <cstdint>
#include <optional>

#include "denvola/ManagerDialog.h"
#include "denvola/setup/EditFlags.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace zid::denvola {

/// The minimum search dialog: the algorithm that finds the resonance minimum and its limits
/// (registers 268..271), with the peak width also shown in MHz at the current scan step.
class TSetParamsForm2 : public TManagerDialog {
public:
    /// Registers 268..271 and the scan step they are judged with.
    struct TParameters {
        uint16_t Algorithm = 0;
        uint16_t NonHorizontality = 0;
        uint16_t MinDepth = 0;
        int16_t PeakWidth = 0;  ///< scan points, -1..60
        bool operator==(const TParameters&) const = default;
    };

    explicit TSetParamsForm2(TQxManageMainForm& main);

    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;
    /// The meter's parameters and ScanStep (kHz): shown unless being edited or a save is pending.
    void UpdateParameters(const TParameters& parameters, uint16_t scanStep);

    const TEditFlags& Flags() const { return flags_; }

protected:
    void showEvent(QShowEvent* event) override;
    void LanguageChanged() override;

private:
    QLineEdit* IntegerEdit(const char* name);
    void FieldEdited();
    void CompareFields();
    void ShowPeakWidth();
    void SaveClick();
    void Acknowledged(unsigned save);
    void ShowParameters();

    TEditFlags flags_;
    std::optional<TParameters> meter_;  ///< as last pushed
    uint16_t scanStep_ = 0;             ///< kHz
    QSpinBox* editAlg_;
    QLineEdit* editHorz_;
    QLineEdit* editDepth_;
    QSpinBox* editTailSize_;
    QLabel* frecStep_;
};

}  // namespace zid::denvola
