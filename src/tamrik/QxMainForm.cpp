// TQxMainForm: the start, the first show, the close, the language and verification mode.
#include "tamrik/QxMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QShowEvent>
#include <QTabWidget>

#include "common/DescriptMenager.h"
#include "link/PortSettings.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Timer.h"
#include "tables1/TableForm.h"
#include "tamrik/AverSheet.h"
#include "tamrik/ConfSheet.h"
#include "tamrik/CurrSheet.h"
#include "tamrik/DielSheet.h"
#include "tamrik/MainSheet.h"
#include "tamrik/PortSheet.h"
#include "tamrik/QxConfigFiles.h"
#include "tamrik/QxReadouts.h"
#include "tamrik/QxStatusBar.h"
#include "widgets/GraphForm.h"
#include "widgets/ProcessForm.h"

namespace zid::tamrik {
namespace {

// Captions of the pages, in page order.
constexpr std::array<int, 6> kPageCaptions = {
    14,   // "Connection settings"
    1,    // "Mesurement result"
    13,   // "Current out"
    40,   // "Averaging"
    95,   // "Metrology"
    109,  // "Additional"
};
constexpr int kVerificationMode = 110;
constexpr std::array<const char*, 3> kLanguageNames = {"English", "Russian", "German"};

constexpr char kGraphShown[] = "<<";

}  // namespace

TQxMainForm::TQxMainForm(TTamrikContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setObjectName("QxMainForm");
    LoadSettings();
    comm_ = std::make_unique<meter1::TZidurivaComm>(context_.Devices, context_.Timers, context_.Watches);
    BindMeterEvents();
    descriptions_ = std::make_unique<common::TDescriptMenager>(
        platform::JoinPath(context_.DescriptionDirectory, "TabDescr.ini"));
    saveTimer_ = context_.Timers.CreateTimer();
    saveTimer_->SetInterval(kSaveTimerMs);
    saveTimer_->SetOnTimer([this] { SaveTimerTick(); });
    BuildWindow();
    BuildMenu();
    RegisterTexts();
    ConnectPages();
    portSheet_->SetPortNames(link::PortList({cfg_.Port.PortName}));
    dielSheet_->LoadProbe(cfg_);
    comm_->ClearSpectrum();
    SetVerificationMode(false);
}

TQxMainForm::~TQxMainForm() {
    // The configuration actions use the protocol object: they go first.
    files_.reset();
    saveTimer_.reset();
    comm_.reset();
}

std::string TQxMainForm::SettingsFileName() const {
    return platform::JoinPath(context_.SettingsDirectory, common::TamrikSettingsFile);
}

void TQxMainForm::LoadSettings() {
    try {
        common::LoadConfig(SettingsFileName(), cfg_);
    } catch (const platform::FileError& error) {
        // The configurator still starts, on an empty record; the box names the file.
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

void TQxMainForm::BuildWindow() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    // Every page's tab stays in sight: the window is as wide as the six captions need.
    pages_->setUsesScrollButtons(false);
    portSheet_ = new TPortSheet(pages_);
    mainSheet_ = new TMainSheet(comm_->MeterImage, pages_);
    currSheet_ = new TCurrSheet(pages_);
    averSheet_ = new TAverSheet(pages_);
    confSheet_ = new TConfSheet(pages_);
    dielSheet_ = new TDielSheet(pages_);
    for (QWidget* page : std::initializer_list<QWidget*>{portSheet_, mainSheet_, currSheet_, averSheet_,
                                                         confSheet_, dielSheet_})
        pages_->addTab(page, {});
    setCentralWidget(pages_);
    statusBar_ = new TQxStatusBar(this);
    setStatusBar(statusBar_);

    TQxConfigHooks hooks;
    hooks.SaveGraph = [this](const std::string& fileName) {
        if (windows_.Graph)
            windows_.Graph->WritePoints(fileName);
    };
    hooks.ShowProgress = [this] {
        if (windows_.Process)
            windows_.Process->show();
    };
    files_ = std::make_unique<TQxConfigFiles>(*comm_, cfg_, context_.Dialogs, std::move(hooks));
}

void TQxMainForm::BuildMenu() {
    QMenu* menu = menuBar()->addMenu("Language");  // the same word in every language
    menu->setObjectName("LanguageMenu");
    auto* group = new QActionGroup(this);
    for (int language = 0; language < static_cast<int>(kLanguageNames.size()); ++language) {
        QAction* item = menu->addAction(kLanguageNames[static_cast<size_t>(language)]);
        item->setObjectName(QString("Language%1").arg(language));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, language] { ApplyLanguage(language); });
        languageItems_[static_cast<size_t>(language)] = item;
    }
}

void TQxMainForm::RegisterTexts() {
    for (int page = 0; page < static_cast<int>(kPageCaptions.size()); ++page)
        texts_.Add([this, page](const QString& text) { pages_->setTabText(page, text); },
                   common::MessageTable::T1, kPageCaptions[static_cast<size_t>(page)]);
}

void TQxMainForm::ConnectPages() {
    portSheet_->OnApply = [this] { ApplyBtnClick(); };
    portSheet_->OnSetupAdr = [this] { SetupAdrClick(); };
    portSheet_->OnSetupBaud = [this] { SetupBaudClick(); };
    mainSheet_->OnExpand = [this] { ExpandGraph(); };
    mainSheet_->OnEmptyCalibr = [this] { Calibrate(19); };  // empty-resonator calibration
    mainSheet_->OnDryCalibr = [this] { Calibrate(17); };    // dry-substance calibration
    currSheet_->OnSave = [this] { SetCurrBtnClick(); };
    averSheet_->OnSave = [this] { SetAverBtnClick(); };
    confSheet_->OnTables = [this] { TablesBtnClick(); };
    confSheet_->OnVerification = [this] { SetVerificationMode(!verification_); };
    confSheet_->OnSaveConfig = [this] { files_->SaveConfiguration(); };
    confSheet_->OnLoadConfig = [this] { files_->LoadConfiguration(); };
}

void TQxMainForm::SetWindows(const TQxWindows& windows) {
    windows_ = windows;
    if (windows_.Graph)
        windows_.Graph->OnClose = [this] { GraphHidden(); };
}

void TQxMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FirstShow();
}

void TQxMainForm::FirstShow() {
    ApplyLanguage(cfg_.Language);
    // The captions of the language set the window's width, which the placement below moves by.
    if (layout())
        layout()->activate();
    pages_->setCurrentWidget(mainSheet_);
    // Applying the settings starts the exchange cycle; a second start right after it would put
    // the same request on the line twice and spoil the answer after it.
    ApplyPortSettings();
    portSheet_->LoadFrom(cfg_.Port);
    PlaceWindows();
}

void TQxMainForm::PlaceWindows() {
    move(cfg_.MainPlacement.Left, cfg_.MainPlacement.Top);
    widgets::TGraphForm* graph = windows_.Graph;
    if (!graph)
        return;
    const common::TWindowPlacement& placement = cfg_.GraphPlacement;
    graph->move(placement.Left > 0 ? placement.Left : graph->x(),
                placement.Top > 0 ? placement.Top : graph->y());
    graph->resize(placement.Width > 0 ? placement.Width : graph->width(),
                  placement.Height > 0 ? placement.Height : graph->height());
    if (placement.Visible) {
        // A graph that never had a place of its own docks at the window's right edge.
        if (placement.Width <= 0 || placement.Height <= 0)
            DockGraph();
        graph->showNormal();
        mainSheet_->SetExpandText(kGraphShown);
    } else {
        graph->hide();
        GraphHidden();
    }
    // A settings file without them keeps the graph's own scale and span rather than the smallest.
    if (cfg_.GraphMaxScale > 0)
        graph->SetVerticalScale(cfg_.GraphMaxScale);
    if (cfg_.GraphMaxTime > 0)
        graph->SetTimeSpan(cfg_.GraphMaxTime);
}

void TQxMainForm::closeEvent(QCloseEvent* event) {
    dielSheet_->TakeProbe(cfg_);
    saveTimer_->SetEnabled(false);
    comm_->Close();
    StorePlacements();
    SaveSettings();
    for (QWidget* window : std::initializer_list<QWidget*>{windows_.Tables, windows_.Process, windows_.Graph})
        if (window)
            window->hide();
    event->accept();
}

void TQxMainForm::StorePlacements() {
    widgets::TGraphForm* graph = windows_.Graph;
    const bool graphShown = graph && graph->isVisible();
    // Without the graph the window stands half its width to the right of where the pair begins;
    // that is undone here, so that the window does not walk to the right with every start.
    cfg_.MainPlacement.Left = x() - (graphShown ? 0 : width() / 2);
    cfg_.MainPlacement.Top = y();
    if (!graph)
        return;
    common::TWindowPlacement& placement = cfg_.GraphPlacement;
    if (graph->windowState() == Qt::WindowNoState) {
        placement.Left = graph->x();
        placement.Top = graph->y();
        placement.Width = graph->width();
        placement.Height = graph->height();
    }
    placement.Visible = graphShown;
    cfg_.GraphMaxScale = graph->VerticalScale();
    cfg_.GraphMaxTime = graph->TimeSpan();
}

void TQxMainForm::SaveSettings() {
    try {
        common::SaveConfig(SettingsFileName(), cfg_);
    } catch (const platform::FileError& error) {
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

void TQxMainForm::SetVerificationMode(bool on) {
    verification_ = on;
    mainSheet_->SetVerificationMode(on);
    confSheet_->SetVerificationMode(on);
    ShowCaption();
}

void TQxMainForm::ShowCaption() {
    QString caption = kCaption;
    if (verification_)
        caption += " - " + common::T1(kVerificationMode, cfg_.Language);
    setWindowTitle(caption);
}

void TQxMainForm::ShowLinkPanels() {
    // Before the first show there is no link to describe yet.
    if (!shown_)
        return;
    if (comm_->IsOpen())
        statusBar_->SetText(TQxStatusBar::BaudPanel,
                            QString::fromStdString(BaudPanelText(cfg_.Port.BaudRate, cfg_.Language)));
    statusBar_->SetText(TQxStatusBar::AddressPanel,
                        QString::fromStdString(AddressPanelText(cfg_.Port.SlaveAddress, cfg_.Language)));
}

void TQxMainForm::ApplyLanguage(int language) {
    cfg_.Language = language;
    texts_.Apply(language);
    portSheet_->ApplyLanguage(language);
    mainSheet_->ApplyLanguage(language);
    currSheet_->ApplyLanguage(language);
    averSheet_->ApplyLanguage(language);
    confSheet_->ApplyLanguage(language);
    dielSheet_->ApplyLanguage(language);
    files_->ApplyLanguage(language);
    ShowCaption();
    ShowLinkPanels();
    if (language >= 0 && language < static_cast<int>(languageItems_.size()))
        languageItems_[static_cast<size_t>(language)]->setChecked(true);
    if (windows_.Tables)
        windows_.Tables->ApplyLanguage(language);
    // The graph and the progress window speak the same language as the rest.
    if (windows_.Graph)
        windows_.Graph->ApplyLanguage(language);
    if (windows_.Process)
        windows_.Process->ApplyLanguage(language);
}

}  // namespace zid::tamrik
