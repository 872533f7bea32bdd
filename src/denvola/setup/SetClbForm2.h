#pragma once
#include <cstdint>
#include <optional>

#include "denvola/ManagerDialog.h"
#include "denvola/setup/EditFlags.h"

class QLineEdit;
class QPushButton;

namespace zid::denvola {

/// The calibration frequency dialog: the meter's calibration frequency (registers 292:293) to
/// read and change, the correction of the last calibration (register 32) to read, and the two
/// calibrations the meter runs by command, on the empty resonator ("<F>") and on dry substance
/// ("<0>"). Their results come back through the blocks the main window reads.
class TSetClbForm2 : public TManagerDialog {
public:
    explicit TSetClbForm2(TQxManageMainForm& main);

    /// The setup block brings the frequency, the measurement block the correction.
    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;
    /// CalibrationFreq in kHz: shown unless the field is being edited or a save is pending.
    void UpdateFrequency(uint32_t kiloHertz);
    /// CalibrationCorrection (correction code): always shown.
    void UpdateCorrection(uint16_t code);

    const TEditFlags& Flags() const { return flags_; }

protected:
    /// Opening forgets the edit and the pending save and shows the meter's values.
    void showEvent(QShowEvent* event) override;

private:
    void FrequencyEdited();
    void SaveClick();
    /// `<F>` and `<0>`: the command goes out at once; `field` shows the value it will change.
    void CommandClick(uint16_t command, QLineEdit* field);
    /// The write or command of save `save` was acknowledged.
    void Acknowledged(unsigned save);
    void ShowFrequency();

    TEditFlags flags_;
    std::optional<uint32_t> frequency_;  ///< kHz, as last pushed
    QLineEdit* newClb_;
    QLineEdit* editCorr_;
    QPushButton* saveClbBtn_;
    QPushButton* emptyBtn_;
    QPushButton* calibrBtn_;
};

}  // namespace zid::denvola
