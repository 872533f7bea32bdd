#pragma once
#include <cstdint>

#include "korvel/MeterSettingsForm.h"

namespace zid::common {
struct TNdxCfg;
}

namespace zid::korvel {

/// The scan range window: the sweep's lower and upper end and its step as the meter reports them
/// (registers 24..26) and as the user wants them, in MHz; Save writes them with job 101.
class TBoundsSetupForm : public TMeterSettingsForm {
public:
    static constexpr uint8_t kJob = 101;

    /// The window starts in the language of `cfg`; `comm` and `dialogs` must outlive it.
    TBoundsSetupForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                     QWidget* parent = nullptr);

    /// Registers 24..26 of the meter image into the actual fields (on every scan block read).
    void ShowActualValues();
    /// Empties the actual fields (a configuration file was opened).
    void ClearActualValues();

protected:
    /// Each empty new-value edit takes its actual value; typed values stay between openings.
    void showEvent(QShowEvent* event) override;

private:
    void SaveClick();

    QLineEdit* botFr_;
    QLineEdit* topFr_;
    QLineEdit* stepF_;
    QLineEdit* newBot_;
    QLineEdit* newTop_;
    QLineEdit* newStep_;
};

}  // namespace zid::korvel
