#pragma once
#include <memory>
#include <string>

#include "denvola/ManagerDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zid::platform {
class Timer;
}

namespace zid::denvola {

/// The link dialog. Its main page sets the port through which the manager reaches the meter
/// (section "Port" of the settings) and changes the meter's own MODBUS address and baud rate, the
/// PC side following once the meter has taken them; its slave page sets the port through which a
/// second master reads the manager's register image (section "SlavePort", whose TimeOut is the
/// on/off switch). Changes take effect at once and are saved with the settings at the end.
class TSetComFrm2 : public TManagerDialog {
public:
    static constexpr int kMaxMeterAddress = 240;  ///< the meter takes addresses up to this
    static constexpr int kMaxSlaveAddress = 247;
    static constexpr int kCommitDelayMs = 1000;  ///< the meter takes the link over within this

    explicit TSetComFrm2(TQxManageMainForm& main);
    ~TSetComFrm2() override;

    /// Whether a change of the meter's link is under way (the command acknowledged, the PC side
    /// not yet following).
    bool Following() const;

protected:
    /// Rebuilds the port lists and shows both port records.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildMainPage();
    QWidget* BuildCurrentGroup(QWidget* page);
    QWidget* BuildNewGroup(QWidget* page);
    QWidget* BuildSlavePage();
    QComboBox* StopBitBox(const char* name, QWidget* parent);
    QSpinBox* AddressBox(const char* name, int highest, QWidget* parent);

    void ShowMainPort();
    void ShowSlavePort();
    void ApplyClick();
    void NewLinkEdited();
    void SetupAdrClick();
    void MeterTookLink();
    void FollowMeter();
    void SlaveApplyClick();
    void SlaveEnableClick(bool enable);
    void TakeSlaveFields();

    std::unique_ptr<platform::Timer> saveTimer_;
    int toldAddress_ = 0;  ///< what the meter was told: the PC follows exactly that
    int toldBaud_ = 0;
    QComboBox* portBox_ = nullptr;
    QComboBox* speedBox_ = nullptr;
    QComboBox* stopBitBox_ = nullptr;
    QSpinBox* tmOut_ = nullptr;
    QSpinBox* curAdr_ = nullptr;
    QComboBox* newBaud_ = nullptr;
    QComboBox* newBitBox_ = nullptr;
    QSpinBox* newAdr_ = nullptr;
    QComboBox* virtPortBox_ = nullptr;
    QComboBox* virtSpeed_ = nullptr;
    QComboBox* virtStopBit_ = nullptr;
    QSpinBox* virtAdr_ = nullptr;
    QCheckBox* slavePortEnable_ = nullptr;
};

}  // namespace zid::denvola
