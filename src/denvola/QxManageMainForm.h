#pragma once
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/TranslatedTexts.h"
#include "denvola/ManagerContext.h"
#include "denvola/ManagerReadouts.h"
#include "denvola/ManagerSettings.h"

namespace zid::common {
class TDescriptMenager;
}
namespace zid::link {
class TMODBUSSlave;
}
namespace zid::meter2 {
class TZidurivaComm2;
}
namespace zid::widgets {
class TGraphForm;
}

namespace zid::denvola {

class TManagerActions;
class TManagerDialog;
class TManagerLogging;
class TManagerPanel;
class TQxStatusBar;
class TManagerSpectrum;

/// The manager's main window and the owner of everything that talks to the meter: the protocol
/// object with its register image, the slave port that serves the same image to a second master,
/// the settings and the six polling timers. It polls from creation on (Polling) until stopped
/// (Stopped); every block read is shown at once, every spectrum chunk drawn into the chart.
class TQxManageMainForm : public QMainWindow {
public:
    static constexpr char kCaption[] = "Denvola 4.3";
    static constexpr int kCycleMs = 500;       ///< TimerSpectr
    static constexpr int kMaxWaiting = 5;      ///< a cycle adds a round only up to this many waiting
    static constexpr int kClearOverflow = 10;  ///< an error with more waiting clears the queue

    /// The polling timers, in the order of their names.
    enum TPollTimer {
        TimerSpectr,
        TimerMain,
        TimerReadSetup,
        TimerCalib,
        TimerTabCrc,
        TimerAddTables,
        kPollTimers
    };

    /// The start sequence: settings, protocol object, slave port, window, start action.
    explicit TQxManageMainForm(TManagerContext& context, QWidget* parent = nullptr);
    ~TQxManageMainForm() override;

    /// The moisture graph window, created by the program entry after this window.
    void SetGraph(widgets::TGraphForm* graph);
    /// A setup, table, input/output or loader window: from now on it gets every block read, every
    /// table image received and every language change. Its action in the menus is enabled.
    void AddDialog(TManagerDialog* dialog);
    /// Unbinds the graph window and the dialogs before they are destroyed.
    void ReleaseWindows();

    void StartExecute();
    void StopExecute();
    /// The link dialog's new PC side: while polling, the port closes and opens again with the Port
    /// settings (stopped, the next start takes them).
    void ReopenPort();
    /// The link dialog's new slave side: the slave port stops and closes and, when switched on,
    /// opens again with the SlavePort settings and serves.
    void RestartSlavePort();
    /// Empties the spectrum chart: the meter sweeps another range from now on.
    void ClearSpectrum();
    void ApplyLanguage(int language);
    /// `ASave`: asks for a file in WorkDir and writes the configuration there.
    void SaveExecute();
    /// Writes the configuration file (registers, spectrum, collection, graph). Throws platform::FileError.
    void SaveConfiguration(const std::string& fileName);

    bool Polling() const;
    bool PollTimerEnabled(TPollTimer timer) const;
    int TableCounter() const { return tableCounter_; }
    int Precision() const { return precision_; }

    meter2::TZidurivaComm2& Comm() { return *comm_; }
    link::TMODBUSSlave& SlavePort() { return *slave_; }
    TQxMngrCfg& Config() { return cfg_; }
    TManagerContext& Context() { return context_; }
    common::TDescriptMenager& Descriptions() { return *descriptions_; }
    TManagerActions& Actions() { return *actions_; }
    TManagerPanel& Panel() { return *panel_; }
    TQxStatusBar& Status() { return *status_; }
    TManagerSpectrum& Chart() { return *chart_; }
    TManagerLogging& Logging() { return *logging_; }
    /// The moisture the graph samples: nothing while the port is closed and the queue stopped.
    std::optional<double> GraphMoisture() const;
    std::string SettingsFileName() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Start, show and close (QxManageMainForm.cpp).
    void BuildWindow();
    void ConnectActions();
    void LoadSettings();
    void SaveSettings();
    void FirstShow();
    void CreatePollTimers();
    bool OpenPort();
    void ShowPortPanels();
    void OpenSlavePort();
    void ShowPortError(const std::string& portName, const std::string& reason);
    void ShowLinkState(int entry);
    void LanguageExecute(int language);
    void ExecProgram(const char* name, const std::string& folder);
    void GraphExecute(bool shown);

    // The protocol object's events and the polling cycle (QxManageMainFormPolling.cpp).
    void BindMeterEvents();
    void PollingCycle();
    void RequestTable();
    void PollTick(TPollTimer timer);
    void RegistersRead(uint16_t start, uint16_t count);
    void MeasurementBlock();
    void SetupBlock();
    void SpectrumChunk(uint16_t firstIndex, uint16_t step, uint8_t count);
    void ConnectionError(uint8_t function, uint8_t code);
    void RejectFirmware();
    std::span<const uint16_t> Image() const;
    std::string CollectionText() const;

    TManagerContext& context_;
    TQxMngrCfg cfg_;
    std::unique_ptr<meter2::TZidurivaComm2> comm_;
    std::unique_ptr<link::TMODBUSSlave> slave_;
    std::unique_ptr<common::TDescriptMenager> descriptions_;
    std::array<std::unique_ptr<platform::Timer>, kPollTimers> pollTimers_;
    TManagerLogging* logging_ = nullptr;  ///< a child of the window, deleted first
    common::TranslatedTexts texts_;
    TManagerActions* actions_ = nullptr;
    TManagerPanel* panel_ = nullptr;
    TQxStatusBar* status_ = nullptr;
    TManagerSpectrum* chart_ = nullptr;
    widgets::TGraphForm* graph_ = nullptr;
    std::vector<TManagerDialog*> dialogs_;  ///< in their order of creation
    int linkEntry_ = 0;                     ///< the message of the link state panel
    int tableCounter_ = 1;
    TScanRange scan_;
    int precision_ = 0;
    bool shown_ = false;
    bool graphPlaced_ = false;  ///< the graph has a place of its own
    bool ending_ = false;       ///< the firmware check has ended the program
};

}  // namespace zid::denvola
