#pragma once
#include <cstdint>

#include "korvel/MeterSettings.h"
#include "korvel/MeterSettingsForm.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSpinBox;

namespace zid::common {
struct TNdxCfg;
}

namespace zid::korvel {

/// The hardware configuration window: the meter's synthesizer, converters and signal processing
/// (flag register 218), the temperature sensor's two calibration points (214..217), the signal
/// modulation (219), the normalisation constant (220), the serial number (221) and the correction
/// coefficient (shown from 165, written to 222). The fields follow the meter until the user ticks
/// "Change"; Save then writes registers 214..222 with job 27.
class THardwareForm : public TMeterSettingsForm {
public:
    static constexpr uint8_t kJob = 27;

    /// The window starts in the language of `cfg`; `comm` and `dialogs` must outlive it.
    THardwareForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg, platform::Dialogs& dialogs,
                  QWidget* parent = nullptr);

    /// The meter image into the fields (on every configuration block read), unless the user is
    /// changing them.
    void ShowConfiguration();
    bool Changing() const;

    THardwareChoice Choice() const;

protected:
    /// Leaves change mode and shows the meter's values.
    void showEvent(QShowEvent* event) override;
    void LanguageChanged() override;

private:
    QWidget* BuildChoices();
    QWidget* BuildNumbers();
    QButtonGroup* RadioGroup(const char* name, int caption, const std::vector<QString>& items,
                             QLayout* column);
    void ShowChoice(const THardwareChoice& choice);
    void ChangeToggled(bool changing);
    void UpdateExtraLow();
    void UpdateModulationText();
    void SaveClick();
    std::vector<uint16_t> NewValues();

    QButtonGroup* sintGroup_ = nullptr;
    QButtonGroup* adc1Group_ = nullptr;
    QButtonGroup* adc2Group_ = nullptr;
    QButtonGroup* prGroup_ = nullptr;
    QButtonGroup* interpGroup_ = nullptr;
    QCheckBox* extrLowBox_ = nullptr;
    QCheckBox* revertBox_ = nullptr;
    QLineEdit* tempMin_ = nullptr;
    QLineEdit* adcMin_ = nullptr;
    QLineEdit* tempMax_ = nullptr;
    QLineEdit* adcMax_ = nullptr;
    QSpinBox* freqEdit1_ = nullptr;
    QLabel* frLbl_ = nullptr;
    QLineEdit* normEdit_ = nullptr;
    QLineEdit* serEdit_ = nullptr;
    QLineEdit* corrEdit_ = nullptr;
    QCheckBox* changeBox_ = nullptr;
    QPushButton* saveBtn1_ = nullptr;
    std::vector<QWidget*> editors_;  ///< what change mode unlocks
};

}  // namespace zid::korvel
