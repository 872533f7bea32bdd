#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "common/TranslatedTexts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zid::common {
struct TNdxCfg;
}
namespace zid::link {
class TMODBUSSlave;
struct TPortSettings;
}  // namespace zid::link
namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::platform {
class Dialogs;
class Timer;
class TimerService;
}  // namespace zid::platform

namespace zid::korvel {

/// The connection window. Its main page sets the port through which the station reaches the meter
/// (section "Port" of the settings) and changes the meter's own baud rate and MODBUS address, the
/// PC side following two seconds later; its slave page sets the port through which a second
/// master reads the station's copy of the meter registers (section "SlavePort", whose TimeOut is
/// the on/off switch). Changes take effect at once and are saved with the settings at the end.
class TSetComFrm : public QDialog {
public:
    static constexpr int kFollowDelayMs = 2000;  ///< the meter switches within this time
    static constexpr int kMaxMeterAddress = 240;
    static constexpr int kMaxSlaveAddress = 247;

    /// Everything passed must outlive the window.
    TSetComFrm(meter1::TZidurivaComm& comm, link::TMODBUSSlave& slave, common::TNdxCfg& cfg,
               platform::Dialogs& dialogs, platform::TimerService& timers, QWidget* parent = nullptr);
    ~TSetComFrm() override;

    /// Reopens the meter's port with the settings record's "Port" and restarts the exchange cycle.
    /// The main window binds its receive mode here, which does that and updates its status bar;
    /// unbound, the window does it itself and reports a port that does not open.
    std::function<void()> OnReconnect;

    void ApplyLanguage(int language);

protected:
    /// Rebuilds the port lists and shows both records.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildMainPage();
    QWidget* BuildCurrentGroup(QWidget* page);
    QWidget* BuildNewGroup(QWidget* page);
    QWidget* BuildSlavePage();
    QComboBox* StopBitBox(const char* name, QWidget* parent);
    /// The wire time of the cycle's longest exchange at rate `index` beside the answer time.
    void ShowWireTime(int index);

    void ShowMainPort();
    void ShowSlavePort();
    void SpeedChosen(int index);
    void ApplyClick();
    void SetupBaudClick();
    void SetupAdrClick();
    void StartFollowTimer();
    void FollowMeter();
    void Reconnect();
    void SlaveApplyClick();
    void SlaveEnableClick(bool enable);
    void OpenSlavePort();
    void ShowPortError(const std::string& portName, const std::string& reason);
    void CentreOnOwner();

    meter1::TZidurivaComm& comm_;
    link::TMODBUSSlave& slave_;
    common::TNdxCfg& cfg_;
    platform::Dialogs& dialogs_;
    std::unique_ptr<platform::Timer> saveTimer_;
    common::TranslatedTexts texts_;
    int language_ = 0;
    bool followBaud_ = false;     ///< the meter was told a new rate: the PC follows it
    bool followAddress_ = false;  ///< likewise for the address

    QComboBox* portBox_ = nullptr;
    QComboBox* speedBox_ = nullptr;
    QComboBox* stopBitBox_ = nullptr;
    QSpinBox* tmOut_ = nullptr;
    QLabel* wireTime_ = nullptr;  ///< the longest exchange's wire time at the chosen rate
    QCheckBox* answerWhenComplete_ = nullptr;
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

}  // namespace zid::korvel
