#pragma once
#include <cstdint>
#include <optional>

#include "denvola/ManagerDialog.h"
#include "denvola/ManagerReadouts.h"
#include "denvola/setup/EditFlags.h"

class QLabel;
class QLineEdit;

namespace zid::denvola {

/// The scan range dialog: the bottom, top and step of the meter's sweep in MHz (registers
/// 261..263), the number of points and the time a sweep takes. A save quantises the range to the
/// step, writes it, has the meter take it over and clears the main window's spectrum.
class TBoundsSetupForm2 : public TManagerDialog {
public:
    explicit TBoundsSetupForm2(TQxManageMainForm& main);

    /// The setup block brings the range and the digitising delay.
    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;
    /// ScanStartIndex, ScanStepCount, ScanStep and DigitizeDelay (0.1 ms): the size and time
    /// labels always follow; the fields unless being edited or a save is pending.
    void UpdateRange(const TScanRange& range, uint16_t digitizeDelay);

    const TEditFlags& Flags() const { return flags_; }

protected:
    void showEvent(QShowEvent* event) override;
    void LanguageChanged() override;

private:
    QLineEdit* FrequencyEdit(const char* name);
    void FieldEdited(QLineEdit* field);
    void SaveClick();
    void Acknowledged(unsigned save);
    void ShowRange(const TScanRange& range);
    void ShowSize(uint16_t stepCount);

    TEditFlags flags_;
    std::optional<TScanRange> range_;  ///< as last pushed
    uint16_t digitizeDelay_ = 0;
    uint16_t shownSteps_ = 0;  ///< the step count the labels show
    QLineEdit* newBot_;
    QLineEdit* newTop_;
    QLineEdit* newStep_;
    QLabel* lblSize_;
    QLabel* lblTime_;
};

}  // namespace zid::denvola
