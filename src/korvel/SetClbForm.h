#pragma once
#include <cstdint>

#include "korvel/MeterSettingsForm.h"

namespace zid::common {
struct TNdxCfg;
}

namespace zid::korvel {

/// The calibration frequency window: the frequency (register 22, in MHz) and the minimum
/// coefficient k (register 23) as the meter reports them and as the user wants them; Save writes
/// both with job 105.
class TSetClbForm : public TMeterSettingsForm {
public:
    static constexpr uint8_t kJob = 105;

    /// The window starts in the language of `cfg`; `comm` and `dialogs` must outlive it.
    TSetClbForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                QWidget* parent = nullptr);

    /// Registers 22 and 23 (with the firmware version of register 3) into the actual fields, on
    /// every scan block read.
    void ShowActualValues();
    void ClearActualValues();

protected:
    /// An empty frequency edit takes the actual frequency.
    void showEvent(QShowEvent* event) override;

private:
    void SaveClick();

    QLineEdit* curClb_;
    QLineEdit* curMinK_;
    QLineEdit* newClb_;
    QLineEdit* newMinK_;
};

}  // namespace zid::korvel
