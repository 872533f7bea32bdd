#pragma once
#include <QMainWindow>
#include <memory>
#include <string>

#include "common/StationSettings.h"
#include "common/TranslatedTexts.h"
#include "korvel/StationContext.h"

namespace zid::common {
class RecentFilesMenu;
class TDescriptMenager;
}  // namespace zid::common
namespace zid::link {
class TMODBUSSlave;
}
namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::tables1 {
class TTableForm;
}
namespace zid::widgets {
class TGraphForm;
class TProcessForm;
class TReadoutPacer;
class TSpectrumView;
class TVisirPanel;
}  // namespace zid::widgets

namespace zid::korvel {

class TAutoSaveForm;
class TAutoSaveSetForm;
class TBottomPanel;
class TBoundsSetupForm;
class TColorSetupForm;
class TCurrSetupForm;
class THardwareForm;
class TSetClbForm;
class TSetComFrm;
class TSetParamsForm;
class TLoggingControls;
class TNdxMessageForm;
class TStationLogger;
class TNdxStatusBar;
class TStationActions;
class TGlissForm;
class TDazAboutForm;
class TStationFiles;

/// The windows of the station that the main window shows, hides and feeds. They are created by the
/// program entry after the main window, in the station's order, and live as long as it does.
struct TStationWindows {
    TNdxMessageForm* Messages = nullptr;
    TSetClbForm* SetClb = nullptr;       ///< calibration frequency
    TBoundsSetupForm* Bounds = nullptr;  ///< scan range
    tables1::TTableForm* Tables = nullptr;
    TCurrSetupForm* CurrSetup = nullptr;  ///< current output
    TSetComFrm* Connection = nullptr;
    TSetParamsForm* SetParams = nullptr;  ///< resonance search parameters
    widgets::TProcessForm* Process = nullptr;
    TGlissForm* Gliss = nullptr;
    TDazAboutForm* About = nullptr;
    TColorSetupForm* Colours = nullptr;
    THardwareForm* Hardware = nullptr;
    TAutoSaveForm* AutoRecord = nullptr;   ///< the results log dialog
    TAutoSaveSetForm* AutoSave = nullptr;  ///< the spectrum autosave dialog
    widgets::TGraphForm* Graph = nullptr;
};

/// The station's main window and the owner of everything that talks to the meter: the protocol
/// object, the slave port through which a second master reads the same registers, the settings
/// and the recent files. It works in receive mode (the port is open and the exchange cycle polls
/// the meter) or in analyse mode (the port is closed; stored spectra are viewed).
class TNdxMainForm : public QMainWindow {
public:
    static constexpr char kCaption[] = "Korvel 4.3";

    /// The start sequence: protocol object, slave port, settings, tool bar, spectrum, recent files.
    explicit TNdxMainForm(TStationContext& context, QWidget* parent = nullptr);
    ~TNdxMainForm() override;

    /// Hands over the other windows; called once, before the window is first shown.
    void SetWindows(const TStationWindows& windows);
    /// Unbinds the other windows before they are destroyed, so that no event of the protocol
    /// object, the logger or the file actions reaches a window that is gone.
    void ReleaseWindows();

    /// Receive mode on (the port opens and the exchange cycle restarts) or off (analyse mode).
    void SetMode(bool receive);
    bool ReceiveMode() const { return cfg_.ReceiveMode; }
    void ApplyLanguage(int language);
    int Language() const { return cfg_.Language; }

    meter1::TZidurivaComm& Comm() { return *comm_; }
    link::TMODBUSSlave& SlavePort() { return *slave_; }
    common::TNdxCfg& Config() { return cfg_; }
    TStationActions& Actions() { return *actions_; }
    TBottomPanel& Panel() { return *panel_; }
    TNdxStatusBar& Status() { return *statusBar_; }
    widgets::TSpectrumView& View() { return *view_; }
    TStationFiles& Files() { return *files_; }
    TStationLogger& Logger() { return *logger_; }
    const common::TDescriptMenager& Descriptions() const { return *descriptions_; }
    std::string SettingsFileName() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Start, show and close (NdxMainForm.cpp).
    void BuildWindow();
    void BuildFiles();
    void LoadSettings();
    void ApplyStartSettings();
    void FirstShow();
    void ApplyPlacements();
    void StorePlacements();
    void SaveSettings();
    void ConnectActions();
    void OpenSlavePort();
    void ShowPortError(const std::string& portName, const std::string& reason);
    void SetCaption(const QString& caption);
    void UpdateMinimisedTitle();

    // The protocol object's events (NdxMainFormEvents.cpp).
    void BindMeterEvents();
    void MeasurementUpdate();
    void ScanBlockUpdate();
    void AlgorithmUpdate();
    void ConfigurationUpdate();
    void LivePoint(int code);
    void StreamPacket();
    void ConnectionOk();
    void ConnectionError(int functionCode, int resultCode);
    void ShowConnection(const std::string& text);
    void ShowMeasurement();
    void AddMessage(const std::string& text);
    void Progress(int percent);
    void RejectFirmware();

    // Action handlers (NdxMainFormEvents.cpp).
    void ReceiveExecute();
    void AnalyseExecute();
    void FastSpectrumExecute();
    void ScanTimerTick();
    void EndFastSpectrum();
    void Calibrate(int confirmation, int job);
    void SaveFormAsPicture();
    void ToolBarExecute(bool shown);
    void MessageViewExecute(bool shown);
    void LanguageExecute(int language);
    void AboutExecute();
    void GlissExecute();
    void RestoreExecute();

    // The other windows of the station (NdxMainFormWindows.cpp).
    void BindSettingsWindows();
    void BindLogging();
    void BindGraph();
    void ShowSettingsWindow(QWidget* window);
    void ColourSetupExecute();
    void ClearActualValues();
    void ApplyGraphSettings();
    void StoreGraphSettings();
    void GraphExecute(bool shown);
    void PlaceGraphBesideWindow();
    void SetGraphSampling(bool on);
    void LoadGraph(const std::string& fileName);
    void SaveGraph(const std::string& fileName);
    void TablesExecute();
    void ResetTableEditor();
    void ShowTableChecksum();
    void ApplyWindowsLanguage(int language);
    void HideOtherWindows();

    TStationContext& context_;
    common::TNdxCfg cfg_;
    std::unique_ptr<meter1::TZidurivaComm> comm_;
    std::unique_ptr<link::TMODBUSSlave> slave_;
    std::unique_ptr<TStationFiles> files_;
    std::unique_ptr<common::TDescriptMenager> descriptions_;
    std::unique_ptr<TStationLogger> logger_;
    std::unique_ptr<TLoggingControls> logging_;
    std::unique_ptr<platform::Timer> scanTimer_;
    /// The measurement read-outs change with every third answer, the link panel (its cycle step)
    /// with every answer, up to some 160 times a second at 115200 baud; the blocks' values, also
    /// those of the settings windows, change with every cycle. All of them are shown paced.
    std::unique_ptr<widgets::TReadoutPacer> readouts_;
    int measurementReadout_ = 0, scanReadout_ = 0, algorithmReadout_ = 0, configurationReadout_ = 0,
        linkReadout_ = 0;
    std::string linkPanelText_;  ///< empty after an answer: "Connection OK" at linkPanelStep_
    int linkPanelStep_ = 0;
    void ShowPendingConnection();
    common::RecentFilesMenu* recentMenu_ = nullptr;
    common::TranslatedTexts texts_;
    TStationActions* actions_ = nullptr;
    TBottomPanel* panel_ = nullptr;
    TNdxStatusBar* statusBar_ = nullptr;
    widgets::TSpectrumView* view_ = nullptr;
    widgets::TVisirPanel* visirPanel_ = nullptr;
    TStationWindows windows_;
    QString caption_;
    bool shown_ = false;        ///< the first show has run
    bool graphPlaced_ = false;  ///< the moisture graph has a place of its own
    bool fastStream_ = false;   ///< the meter streams its spectrum instead of being polled
    bool ending_ = false;       ///< the firmware check has ended the program
};

}  // namespace zid::korvel
