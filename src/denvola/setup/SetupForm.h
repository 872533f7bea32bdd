#pragma once
#include <cstdint>
#include <span>

#include "denvola/setup/AllowChangeDialog.h"
#include "denvola/setup/ChoiceGroup.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zid::denvola {

/// The meter's hardware setup (page "Настройки железа": temperature source and interpolation,
/// signal processing, amplification, power, normalisation, digitising delay, modulation, what to
/// report without a resonance, moisture resolution, synthesizer step) and the backup of its
/// settings (page "Резервирование"). Save writes, after clearing the queue: the hardware block
/// (264..267), the modulation code (272), the dialog's bits of ModeFlags (290; every other bit as
/// the meter last reported it), the forced temperature (295) and the default moisture (313).
class TSetupForm : public TAllowChangeDialog {
public:
    explicit TSetupForm(TQxManageMainForm& main);

    /// Takes the setup block (256).
    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;

    // The meter's values; while AllowChange is ticked they are kept but not shown.
    void UpdateFlags(uint16_t flags);
    void UpdateHardware(uint16_t amplification, uint16_t power, uint16_t delay, uint16_t modulation,
                        uint16_t normalization);
    void UpdateTemperature(uint16_t code);
    void UpdateDefaultMoisture(uint16_t code);

    bool Save() override;
    /// `BtnSaveReserv`: the meter keeps its settings as the backup (command 7).
    void SaveReserve();
    /// `BtnRestoreSetup`: the meter takes its settings back from the backup (command 8); they
    /// arrive with the next setup block.
    void RestoreSetup();

protected:
    void ShowMeterValues() override;
    void Opened() override;
    void LanguageChanged() override;

private:
    /// The meter's values as last pushed.
    struct TMeter {
        uint16_t flags = 0;
        uint16_t amplification = 0;
        uint16_t power = 0;
        uint16_t delay = 0;
        uint16_t modulation = 0;
        uint16_t normalization = 0;
        uint16_t temperature = 0;
        uint16_t defaultMoisture = 0;
    };

    QWidget* BuildHardwarePage();
    QWidget* BuildBackupPage();
    QWidget* BuildTemperatureColumn(QWidget* page);
    QWidget* BuildHardwareColumn(QWidget* page);
    QWidget* BuildModeColumn(QWidget* page);
    QSpinBox* NewSpin(const char* name, int maximum, int step, QWidget* parent);
    QLineEdit* NewEdit(const char* name, QWidget* parent);
    void WatchSpin(QSpinBox* spin, const uint16_t TMeter::*value);
    void WatchEdit(QLineEdit* edit);
    void ShowFlags();
    void ShowHardware();
    void ShowModulationText();
    /// The meter's last flags with the dialog's fields put in.
    uint16_t NewFlags() const;
    void ShowCommandButtons();

    TMeter meter_;
    bool backupPending_ = false;
    bool restorePending_ = false;
    TChoiceGroup tempSrcGroup_;
    TChoiceGroup tempInterpGroup_;
    TChoiceGroup waveGroup_;
    TChoiceGroup altGroup_;
    TChoiceGroup precGroup_;
    TChoiceGroup syntMode_;
    QCheckBox* invBox_ = nullptr;
    QLineEdit* editTemper_ = nullptr;
    QSpinBox* editAmp_ = nullptr;
    QSpinBox* editPwr_ = nullptr;
    QSpinBox* editNorm_ = nullptr;
    QLineEdit* editDelay_ = nullptr;
    QSpinBox* editMod_ = nullptr;
    QLabel* frLbl_ = nullptr;
    QLineEdit* editDefMoist_ = nullptr;
    QPushButton* btnSaveReserv_ = nullptr;
    QPushButton* btnRestoreSetup_ = nullptr;
};

}  // namespace zid::denvola
