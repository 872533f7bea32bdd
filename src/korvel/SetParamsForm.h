#pragma once
#include <array>
#include <cstdint>

#include "korvel/MeterSettingsForm.h"

class QSpinBox;

namespace zid::common {
struct TNdxCfg;
}

namespace zid::korvel {

/// The search parameters window: the eight parameters of the meter's resonance search (registers
/// 155..162) as the meter reports them and as the user wants them; Save writes all eight with
/// job 111. A new value of -1 means "not set yet": showing the window fills it from the meter.
class TSetParamsForm : public TMeterSettingsForm {
public:
    static constexpr uint8_t kJob = 111;
    static constexpr int kParameters = 8;

    /// The window starts in the language of `cfg`; `comm` and `dialogs` must outlive it.
    TSetParamsForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                   QWidget* parent = nullptr);

    /// Registers 155..162 into the actual fields, on every algorithm block read.
    void ShowActualValues();
    void ClearActualValues();

protected:
    /// New values still at -1 (and empty texts) take the actual ones.
    void showEvent(QShowEvent* event) override;

private:
    void SaveClick();
    std::vector<uint16_t> NewValues() const;

    std::array<QLineEdit*, kParameters> actual_{};
    std::array<QSpinBox*, kParameters> newSpins_{};   ///< null for the two typed parameters
    std::array<QLineEdit*, kParameters> newTexts_{};  ///< null for the spin edits
};

}  // namespace zid::korvel
