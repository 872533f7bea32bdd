#pragma once
#include <cstdint>

#include "korvel/MeterSettingsForm.h"

namespace zid::common {
struct TNdxCfg;
}

namespace zid::korvel {

/// The current output window: the moisture at the lower and at the upper end of the current
/// output (registers 27, 28, in percent) as the meter reports them and as the user wants them;
/// Save writes both with job 108.
class TCurrSetupForm : public TMeterSettingsForm {
public:
    static constexpr uint8_t kJob = 108;

    /// The window starts in the language of `cfg`; `comm` and `dialogs` must outlive it.
    TCurrSetupForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                   QWidget* parent = nullptr);

    /// Registers 27 and 28 into the actual fields, on every scan block read.
    void ShowActualValues();
    void ClearActualValues();

protected:
    /// Each empty new-value edit takes its actual value.
    void showEvent(QShowEvent* event) override;

private:
    void SaveClick();

    QLineEdit* minHm_;
    QLineEdit* maxHm_;
    QLineEdit* newMinHm_;
    QLineEdit* newMaxHm_;
};

}  // namespace zid::korvel
