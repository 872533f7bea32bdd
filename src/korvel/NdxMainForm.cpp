#include "korvel/NdxMainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <span>
#include <type_traits>

#include "common/DescriptMenager.h"
#include "common/RecentFilesMenu.h"
#include "korvel/BottomPanel.h"
#include "korvel/DazAboutForm.h"
#include "korvel/GlissForm.h"
#include "korvel/LoggingControls.h"
#include "korvel/NdxMessageForm.h"
#include "korvel/NdxStatusBar.h"
#include "korvel/StationActions.h"
#include "korvel/StationFiles.h"
#include "korvel/StationLogger.h"
#include "korvel/StationReadouts.h"
#include "link/ModbusSlave.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "tables1/TableForm.h"
#include "widgets/GraphForm.h"
#include "widgets/ProcessForm.h"
#include "widgets/ReadoutPacer.h"
#include "widgets/SpectrumView.h"
#include "widgets/VisirPanel.h"
#include "widgets/WindowPlacing.h"

namespace zid::korvel {
namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

/// The spectrum image as the display reads it: 12000 slots of four 16-bit values in a row.
std::span<const uint16_t> SpectrumValues(const meter1::TSpectrumImage& image) {
    static_assert(sizeof(meter1::TSpectrumPoint) == 4 * sizeof(uint16_t) &&
                      std::is_standard_layout_v<meter1::TSpectrumPoint>,
                  "a spectrum point is four packed 16-bit values");
    return {reinterpret_cast<const uint16_t*>(&image[0]), static_cast<size_t>(image.Size()) * 4};
}

}  // namespace

TNdxMainForm::TNdxMainForm(TStationContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
    setObjectName("NdxMainForm");
    comm_ = std::make_unique<meter1::TZidurivaComm>(context_.Devices, context_.Timers, context_.Watches);
    readouts_ = std::make_unique<widgets::TReadoutPacer>(context_.Timers);
    BindMeterEvents();
    // The slave port answers from the protocol object's own meter image, so a second master reads
    // exactly what the station last read.
    slave_ = std::make_unique<link::TMODBUSSlave>(context_.Devices, context_.Timers, comm_->MeterImage,
                                                  meter1::reg::kRegisterCount);
    descriptions_ = std::make_unique<common::TDescriptMenager>(
        platform::JoinPath(context_.SettingsDirectory, "TabDescr.ini"));
    scanTimer_ = context_.Timers.CreateTimer();
    scanTimer_->SetInterval(1000);
    scanTimer_->SetOnTimer([this] { ScanTimerTick(); });
    SetCaption(kCaption);
    // The settings come before the windows: the display takes its pointers and view from them.
    LoadSettings();
    logger_ = std::make_unique<TStationLogger>(context_.Timers, *comm_, cfg_);
    BuildWindow();
    BuildFiles();
    ApplyStartSettings();
    ConnectActions();
}

TNdxMainForm::~TNdxMainForm() {
    // The slave port reads the protocol object's image, the file actions and the logger use the
    // object: they go first, the logging controls before the logger they bind.
    logging_.reset();
    logger_.reset();
    slave_.reset();
    files_.reset();
    comm_.reset();
}

std::string TNdxMainForm::SettingsFileName() const {
    return platform::JoinPath(context_.SettingsDirectory, common::KorvelSettingsFile);
}

void TNdxMainForm::BuildWindow() {
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    view_ = new widgets::TSpectrumView(cfg_, context_.Dialogs, centre);
    view_->SetSpectrum(SpectrumValues(comm_->LiveSpectrum));
    view_->SetMeterRegisters(comm_->MeterImage);
    column->addWidget(view_, 1);
    visirPanel_ = new widgets::TVisirPanel(*view_, centre);
    column->addWidget(visirPanel_);
    panel_ = new TBottomPanel(centre);
    column->addWidget(panel_);
    setCentralWidget(centre);
    actions_ = new TStationActions(this, view_->Actions(), texts_);
    statusBar_ = new TNdxStatusBar(this);
    setStatusBar(statusBar_);
    connect(view_, &widgets::TSpectrumView::CursorFrequencyChanged, this,
            [this](const QString& text) { statusBar_->SetText(TNdxStatusBar::CursorFrequencyPanel, text); });
    connect(view_, &widgets::TSpectrumView::CursorValuesChanged, this,
            [this](const QString& text) { statusBar_->SetText(TNdxStatusBar::CursorValuesPanel, text); });
    connect(view_, &widgets::TSpectrumView::PointerPairChanged, this,
            [this](const QString& text) { statusBar_->SetText(TNdxStatusBar::PointerPairPanel, text); });
}

void TNdxMainForm::BuildFiles() {
    TStationFileHooks hooks;
    hooks.SetAnalyseMode = [this] { AnalyseExecute(); };
    hooks.SetStatusPanel = [this](int panel, const std::string& text) {
        statusBar_->SetText(panel, FromStd(text));
    };
    hooks.ClearResultFields = [this] {
        panel_->ClearFields();
        ClearActualValues();
    };
    hooks.SetCaption = [this](const std::string& caption) { SetCaption(FromStd(caption)); };
    hooks.Redraw = [this] { view_->Redraw(); };
    hooks.EnableSaveAs = [this] { actions_->ASaveFileAs->setEnabled(true); };
    hooks.ShowProgress = [this] {
        if (windows_.Process)
            windows_.Process->show();
    };
    hooks.ResetTableEditor = [this] { ResetTableEditor(); };
    hooks.LoadGraph = [this](const std::string& fileName) { LoadGraph(fileName); };
    hooks.SaveGraph = [this](const std::string& fileName) { SaveGraph(fileName); };
    files_ = std::make_unique<TStationFiles>(*comm_, cfg_, context_.Dialogs, context_.Programs,
                                             context_.ProgramDirectory, std::move(hooks));
    recentMenu_ = new common::RecentFilesMenu(
        files_->RecentFiles(), [this](const std::string& fileName) { files_->OpenRecentFile(fileName); },
        this);
    recentMenu_->AddMenu(actions_->ListItem);
    recentMenu_->AddMenu(actions_->QuickOpenMenu);
    try {
        files_->LoadRecentFiles(SettingsFileName());
    } catch (const platform::FileError& error) {
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

void TNdxMainForm::LoadSettings() {
    common::DefaultConfig(cfg_);
    try {
        common::LoadConfig(SettingsFileName(), cfg_);
    } catch (const platform::FileError& error) {
        // The station still starts, on its defaults; the box says which file could not be read.
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

void TNdxMainForm::ApplyStartSettings() {
    actions_->AToolBar->setChecked(cfg_.ToolBar);
    actions_->MainBar->setVisible(cfg_.ToolBar);
    comm_->ClearSpectrum();
    actions_->APrecision->setChecked(cfg_.Precision);
    actions_->AHardware->setVisible(cfg_.Extended);
}

void TNdxMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FirstShow();
}

void TNdxMainForm::FirstShow() {
    actions_->AExecViewer->setText("Lirast");
    statusBar_->ClearAll();
    ApplyPlacements();
    // The table editor hears of the tables from now on.
    if (tables1::TTableForm* tables = windows_.Tables)
        comm_->OnTable = [tables](int table) { tables->TableRead(table); };
    view_->ApplyViewRange();
    ApplyLanguage(cfg_.Language);
    if (!context_.FileArgument.empty() && platform::FileExists(context_.FileArgument)) {
        // A file named on the command line is shown, not a live meter.
        cfg_.LastOpen = context_.FileArgument;
        SetMode(false);
    } else {
        SetMode(cfg_.ReceiveMode);
    }
    if (!cfg_.ReceiveMode && platform::FileExists(cfg_.LastOpen))
        files_->OpenFileByName(cfg_.LastOpen);
}

void TNdxMainForm::ApplyPlacements() {
    widgets::PlaceWindow(this, cfg_.MainPlacement);
    if (TNdxMessageForm* messages = windows_.Messages) {
        if (cfg_.MsgPlacement.Style == 3)
            messages->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        widgets::PlaceWindow(messages, cfg_.MsgPlacement);
        messages->setVisible(cfg_.MsgPlacement.Visible);
    }
    actions_->AMessageView->setChecked(windows_.Messages && cfg_.MsgPlacement.Visible);
    actions_->AMessageView->setEnabled(windows_.Messages != nullptr);
    ApplyGraphSettings();
}

void TNdxMainForm::ApplyGraphSettings() {
    widgets::TGraphForm* graph = windows_.Graph;
    if (!graph)
        return;
    widgets::PlaceWherePositive(graph, cfg_.GraphPlacement);
    graphPlaced_ = cfg_.GraphPlacement.Left > 0 || cfg_.GraphPlacement.Top > 0;
    graph->SetVerticalScale(cfg_.GraphMaxScale);
    graph->SetTimeSpan(cfg_.GraphMaxTime);
    graph->SetAveraging(cfg_.GraphAverageEnable, cfg_.GraphAverage);
    GraphExecute(cfg_.GraphPlacement.Visible);
    actions_->AGraph->setChecked(cfg_.GraphPlacement.Visible);
}

void TNdxMainForm::closeEvent(QCloseEvent* event) {
    // Closing the ports stops the exchange cycle; the objects themselves go with the window.
    slave_->Stop();
    slave_->Close();
    comm_->Close();
    StorePlacements();
    SaveSettings();
    // The program ends with its main window; a window of its own left open would keep it running.
    HideOtherWindows();
    event->accept();
}

void TNdxMainForm::StorePlacements() {
    widgets::TakePlacement(this, cfg_.MainPlacement);
    if (TNdxMessageForm* messages = windows_.Messages) {
        widgets::TakePlacement(messages, cfg_.MsgPlacement);
        cfg_.MsgPlacement.Visible = messages->isVisible();
        cfg_.MsgPlacement.Style = messages->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 3 : 0;
    }
    StoreGraphSettings();
    cfg_.ToolBar = actions_->AToolBar->isChecked();
}

void TNdxMainForm::StoreGraphSettings() {
    const widgets::TGraphForm* graph = windows_.Graph;
    if (!graph)
        return;
    widgets::TakePlacement(graph, cfg_.GraphPlacement);
    cfg_.GraphPlacement.Visible = graph->isVisible();
    cfg_.GraphMaxScale = graph->VerticalScale();
    cfg_.GraphMaxTime = graph->TimeSpan();
    cfg_.GraphAverageEnable = graph->AveragingEnabled();
    cfg_.GraphAverage = graph->AveragingCount();
}

void TNdxMainForm::SaveSettings() {
    try {
        common::SaveConfig(SettingsFileName(), cfg_);
        files_->SaveRecentFiles(SettingsFileName());
    } catch (const platform::FileError& error) {
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

void TNdxMainForm::SetMode(bool receive) {
    cfg_.ReceiveMode = receive;
    actions_->AReceive->setChecked(receive);
    actions_->AAnalyse->setChecked(!receive);
    panel_->SetScanRangeEnabled(receive);
    if (!receive) {
        readouts_->Forget(linkReadout_);  // a link text still to show belongs to the receive mode
        for (int panel :
             {TNdxStatusBar::SparePanel, TNdxStatusBar::ErrorPanel, TNdxStatusBar::ConnectionPanel})
            statusBar_->Clear(panel);
        slave_->Stop();
        slave_->Close();
        // Closed first, so that the cycle restart of leaving the fast stream sends nothing; its
        // request would fail as silence on the closed port, so it is forgotten as well.
        comm_->Close();
        EndFastSpectrum();
        comm_->StopAnswerTimer();
        statusBar_->SetText(TNdxStatusBar::PortPanel, FromStd(cfg_.Port.PortName));
        statusBar_->SetText(TNdxStatusBar::BaudPanel, FromStd(ClosedText(cfg_.Language)));
        return;
    }
    std::string failure;
    try {
        comm_->SetSettings(cfg_.Port);
        failure = comm_->LastOpenError();
    } catch (const std::exception& error) {
        // A baud-rate index outside the table: the port stays closed, the cycle reports no answer.
        failure = error.what();
    }
    if (comm_->IsOpen()) {
        statusBar_->SetText(TNdxStatusBar::PortPanel, FromStd(comm_->Settings().PortName));
        statusBar_->SetText(TNdxStatusBar::BaudPanel, FromStd(BaudText(cfg_.Port.BaudRate, cfg_.Language)));
    } else {
        statusBar_->Clear(TNdxStatusBar::PortPanel);
        statusBar_->Clear(TNdxStatusBar::BaudPanel);
        ShowPortError(cfg_.Port.PortName, failure);
    }
    if (windows_.Messages)
        windows_.Messages->Clear();
    statusBar_->SetText(TNdxStatusBar::AddressPanel,
                        FromStd(AddressText(cfg_.Port.SlaveAddress, cfg_.Language)));
    statusBar_->Clear(TNdxStatusBar::PointerPairPanel);
    // Leaving the fast stream restarts the cycle from its first step, so one call does both. A
    // restart before it would put the same request on the line twice; on a real line the first
    // answer can arrive after the second request went out and spoil its answer.
    fastStream_ = false;
    comm_->StopFastStream();
    if (cfg_.SlavePort.TimeOut == 1)
        OpenSlavePort();
}

void TNdxMainForm::OpenSlavePort() {
    slave_->Stop();
    slave_->Close();
    std::string failure;
    try {
        slave_->SetSettings(cfg_.SlavePort);
        failure = slave_->LastOpenError();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!slave_->IsOpen()) {
        ShowPortError(cfg_.SlavePort.PortName, failure);
        return;
    }
    slave_->Start();
}

void TNdxMainForm::ShowPortError(const std::string& portName, const std::string& reason) {
    context_.Dialogs.ShowError(kCaption, UnableToOpenText(portName, reason, cfg_.Language));
}

void TNdxMainForm::SetCaption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(caption);
}

void TNdxMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        UpdateMinimisedTitle();
}

void TNdxMainForm::UpdateMinimisedTitle() {
    // A minimised station shows the moisture in the task bar.
    if (isMinimized())
        setWindowTitle("Korvel - " + panel_->MoistureText());
    else
        setWindowTitle(caption_);
}

void TNdxMainForm::ApplyLanguage(int language) {
    cfg_.Language = language;
    comm_->SetLanguage(language);
    texts_.Apply(language);
    panel_->ApplyLanguage(language);
    if (language >= 0 && language < 4)
        actions_->LanguageItems[language]->setChecked(true);
    ApplyWindowsLanguage(language);
    view_->ApplyLanguage(language);
    visirPanel_->ApplyLanguage(language);
    files_->ApplyLanguage(language);
}

}  // namespace zid::korvel
