#pragma once
#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "common/StationSettings.h"
#include "common/TranslatedTexts.h"
#include "tamrik/TamrikContext.h"

class QAction;
class QTabWidget;

namespace zid::common {
class TDescriptMenager;
}
namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::platform {
class Timer;
}
namespace zid::tables1 {
class TTableForm;
}
namespace zid::widgets {
class TGraphForm;
class TProcessForm;
}  // namespace zid::widgets

namespace zid::tamrik {

class TAverSheet;
class TConfSheet;
class TCurrSheet;
class TDielSheet;
class TMainSheet;
class TPortSheet;
class TQxConfigFiles;
class TQxStatusBar;

/// The windows the configurator's main window shows and feeds, created by the program entry after
/// it, in this order, and living as long as it does.
struct TQxWindows {
    tables1::TTableForm* Tables = nullptr;
    widgets::TProcessForm* Process = nullptr;
    widgets::TGraphForm* Graph = nullptr;
};

/// The configurator's only main window: six pages (the link, the live measurement, the current
/// output range, the averaging factor, metrology, dielectric parameters) over one protocol object
/// that polls the meter from the first show until the window closes. The moisture graph docks at
/// its right edge.
class TQxMainForm : public QMainWindow {
public:
    static constexpr char kCaption[] = "Tamrik 4.3";
    /// One shot after the meter was told a new address or baud rate: by then it speaks the new
    /// one, and the program follows.
    static constexpr int kSaveTimerMs = 2500;

    /// The start: settings (without defaults), protocol object, pages, port list, probe data.
    explicit TQxMainForm(TTamrikContext& context, QWidget* parent = nullptr);
    ~TQxMainForm() override;

    /// Hands over the other windows and binds them; called once, before the first show.
    void SetWindows(const TQxWindows& windows);

    void ApplyLanguage(int language);
    int Language() const { return cfg_.Language; }
    bool VerificationMode() const { return verification_; }

    meter1::TZidurivaComm& Comm() { return *comm_; }
    common::TNdxCfg& Config() { return cfg_; }
    const common::TDescriptMenager& Descriptions() const { return *descriptions_; }
    TQxStatusBar& Status() { return *statusBar_; }
    QTabWidget& Pages() { return *pages_; }
    std::string SettingsFileName() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    /// A docked graph stays at the right edge when the window grows (a language with longer
    /// captions widens the page tabs).
    void resizeEvent(QResizeEvent* event) override;

private:
    enum SaveFlags { kAddressFlag = 1, kBaudFlag = 2 };

    // Start, show and close (QxMainForm.cpp).
    void LoadSettings();
    void BuildWindow();
    void BuildMenu();
    void RegisterTexts();
    void ConnectPages();
    void FirstShow();
    void PlaceWindows();
    void StorePlacements();
    void SaveSettings();
    void SetVerificationMode(bool on);
    void ShowCaption();
    /// The baud rate and address panels in the current language.
    void ShowLinkPanels();

    // The link (QxMainFormLink.cpp).
    void ApplyPortSettings();
    void ClosePort();
    void ApplyBtnClick();
    void SetupAdrClick();
    void SetupBaudClick();
    void StartSaveTimer(int flag);
    void SaveTimerTick();

    // The protocol object's events and the pages' buttons (QxMainFormEvents.cpp).
    void BindMeterEvents();
    void MeasurementUpdate();
    void ScanBlockUpdate();
    void AlgorithmUpdate();
    void ConfigurationUpdate();
    void ConnectionOk();
    void ConnectionError();
    void ShowLink(const std::string& text);
    void RejectFirmware();
    void SetCurrBtnClick();
    void SetAverBtnClick();
    void Calibrate(int job);
    void TablesBtnClick();
    void ExpandGraph();
    /// The graph went away (`BtnExpand` or its own close button): the window moves into its place.
    void GraphHidden();
    /// The graph takes the window's height and width and stands at its right edge.
    void DockGraph();
    void MoveBy(int dx);

    TTamrikContext& context_;
    common::TNdxCfg cfg_{};  ///< every field zero, empty or false before the file is read
    std::unique_ptr<meter1::TZidurivaComm> comm_;
    std::unique_ptr<common::TDescriptMenager> descriptions_;
    std::unique_ptr<TQxConfigFiles> files_;
    std::unique_ptr<platform::Timer> saveTimer_;
    common::TranslatedTexts texts_;
    QTabWidget* pages_ = nullptr;
    TPortSheet* portSheet_ = nullptr;
    TMainSheet* mainSheet_ = nullptr;
    TCurrSheet* currSheet_ = nullptr;
    TAverSheet* averSheet_ = nullptr;
    TConfSheet* confSheet_ = nullptr;
    TDielSheet* dielSheet_ = nullptr;
    TQxStatusBar* statusBar_ = nullptr;
    std::array<QAction*, 3> languageItems_{};
    TQxWindows windows_;
    int saveFlags_ = 0;
    bool verification_ = false;
    bool shown_ = false;   ///< the first show has run
    bool ending_ = false;  ///< the firmware check has ended the program
};

}  // namespace zid::tamrik
