/*
 * The manager's main window: it opens the meter link, polls it with timers and shows the spectrum,
 * the panel and the status bar, with a graph and dialogs attached later from outside. The
 * constructor runs in a fixed order. Settings load first, then the protocol object, its event
 * bindings and the slave port that serves its register image, then the timers, the widgets,
 * logging, the actions and the language; polling starts last. Settings live in cfg_, which
 * actions, language changes and the close event update and SaveSettings writes on close. Start and
 * Stop switch the port, the slave port and the timers together.
 */
#include "denvola/QxManageMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "calib/Collection.h"
#include "common/DescriptMenager.h"
#include "denvola/ConfigFile2.h"
#include "denvola/ManagerActions.h"
#include "denvola/ManagerDialog.h"
#include "denvola/ManagerLogging.h"
#include "denvola/ManagerPanel.h"
#include "denvola/ManagerSpectrum.h"
#include "denvola/QxStatusBar.h"
#include "link/ModbusSlave.h"
#include "meter1/ConfigFile.h"
#include "meter2/RegisterMap.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/Paths.h"
#include "widgets/GraphForm.h"
#include "widgets/WindowPlacing.h"

namespace zid::denvola {
namespace {

using common::T1;

// T1 entry numbers for the captions and messages of this window.
constexpr int kSaveTitle = 4;
constexpr int kClosed = 66;
constexpr int kUnableToOpen = 67;
constexpr int kAddress = 65;
constexpr int kBaud = 119;
constexpr int kConfigurationFiles = 129;
constexpr int kStop = 219;
constexpr int kStart = 220;

/// Slave port requests may reach this many registers of the image.
constexpr size_t kSlaveRegisters = 1000;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

/// A placement from a larger screen is pulled back onto this one.
void KeepOnScreen(QWidget* window) {
    // Maximized windows are left alone, and a window that is not yet on a screen has nothing to
    // clamp against.
    if (window->screen() == nullptr || window->isMaximized())
        return;
    const QRect screen = window->screen()->availableGeometry();
    QRect place = window->geometry();
    // The size is reduced to the screen first, so the clamps below always get a valid range. On a
    // screen 1920 pixels wide, an 800-wide window at left 1500 moves to 1919 − 800 + 1 = 1120.
    place.setSize(place.size().boundedTo(screen.size()));
    place.moveLeft(std::clamp(place.left(), screen.left(), screen.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), screen.top(), screen.bottom() - place.height() + 1));
    window->setGeometry(place);
}

}  // namespace

TQxManageMainForm::TQxManageMainForm(TManagerContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), cfg_(DefaultManagerConfig(context.ProgramDirectory)) {
    setObjectName("QxManageMainForm");
    setWindowTitle(kCaption);
    LoadSettings();
    comm_ = std::make_unique<meter2::TZidurivaComm2>(context_.Devices, context_.Timers);
    BindMeterEvents();
    // The slave port answers from the protocol object's own image: a second master reads exactly
    // what the manager last read.
    slave_ = std::make_unique<link::TMODBUSSlave>(context_.Devices, context_.Timers, comm_->RegisterImage,
                                                  kSlaveRegisters);
    // Table descriptions read from TabDescr.ini in the settings folder, used by CollectionText
    // when a configuration is saved.
    descriptions_ = std::make_unique<common::TDescriptMenager>(
        platform::JoinPath(context_.SettingsDirectory, "TabDescr.ini"));
    CreatePollTimers();
    BuildWindow();
    // Needs actions_ from BuildWindow. The host callbacks read this window's state at the moment
    // logging calls them.
    logging_ = new TManagerLogging(
        context_.Timers, context_.Dialogs, cfg_, *actions_,
        {[this] { return comm_->IsOpen(); }, [this] { return Image(); }, [this] { return precision_; },
         [this](const std::string& fileName) { SaveConfiguration(fileName); }},
        this);
    ConnectActions();
    // At this point no graph or dialog is attached yet; FirstShow applies the language again.
    ApplyLanguage(cfg_.Language);
    // Polling starts during construction, so the port opens before the window is shown.
    StartExecute();
}

TQxManageMainForm::~TQxManageMainForm() {
    // The timers and the protocol object go before the widgets they feed.
    for (auto& timer : pollTimers_)
        timer.reset();
    // Deleted here, before the slave port and the protocol object that its host callbacks reach.
    delete logging_;
    logging_ = nullptr;
    // The slave port was built on comm_'s register image, so it is destroyed before comm_.
    slave_.reset();
    comm_.reset();
}

std::string TQxManageMainForm::SettingsFileName() const {
    return platform::JoinPath(context_.SettingsDirectory, kSettingsFile);
}

void TQxManageMainForm::LoadSettings() {
    try {
        LoadManagerConfig(SettingsFileName(), cfg_);
    } catch (const std::exception& error) {
        // An unreadable settings file leaves the defaults; the file itself stays as it is until
        // the window closes.
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

// A failed save only shows its reason; closing goes on.
void TQxManageMainForm::SaveSettings() {
    try {
        SaveManagerConfig(SettingsFileName(), cfg_);
    } catch (const std::exception& error) {
        context_.Dialogs.ShowError(kCaption, error.what());
    }
}

void TQxManageMainForm::BuildWindow() {
    // ConnectActions and the logging object both need actions_, so it is created first.
    actions_ = new TManagerActions(this, texts_);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    chart_ = new TManagerSpectrum(context_.Dialogs, central);
    panel_ = new TManagerPanel(texts_, central);
    layout->addWidget(chart_, 1);
    layout->addWidget(panel_, 0);
    setCentralWidget(central);
    status_ = new TQxStatusBar(this);
    setStatusBar(status_);
    // A default size, replaced by the stored placement at the first show.
    resize(1000, 680);
    setMinimumSize(480, 360);
}

void TQxManageMainForm::ConnectActions() {
    TManagerActions& a = *actions_;
    connect(a.AStart, &QAction::triggered, this, [this] { StartExecute(); });
    connect(a.AStop, &QAction::triggered, this, [this] { StopExecute(); });
    connect(a.ASave, &QAction::triggered, this, [this] { SaveExecute(); });
    connect(a.AExecViewer, &QAction::triggered, this, [this] { ExecProgram("Lirast", cfg_.WorkDir); });
    connect(a.AExecBrennic, &QAction::triggered, this, [this] { ExecProgram("Brennic", cfg_.TableDir); });
    connect(a.AExit, &QAction::triggered, this, [this] { close(); });
    connect(a.ACloseSpectr, &QAction::triggered, this, [this] { chart_->Clear(); });
    connect(a.AShowGraph, &QAction::triggered, this, [this](bool shown) { GraphExecute(shown); });
    // Opening the File menu stops polling: the meter is quiet while the user saves or leaves.
    connect(a.FileMenu, &QMenu::aboutToShow, this, [this] { StopExecute(); });
    connect(a.Languages, &QActionGroup::triggered, this,
            [this](QAction* item) { LanguageExecute(item->data().toInt()); });
    // Only keeps the bounds in cfg_; they are written to the file on close along with the other
    // settings.
    chart_->OnViewRangeChanged = [this](int minMHz, int maxMHz) {
        cfg_.MinViewFreq = minMHz;
        cfg_.MaxViewFreq = maxMHz;
    };
}

void TQxManageMainForm::SetGraph(widgets::TGraphForm* graph) {
    graph_ = graph;
    if (graph_ == nullptr)
        return;
    // Unchecking the action keeps the menu and tool bar in step when the user closes the graph
    // window directly.
    graph_->OnClose = [this] { actions_->AShowGraph->setChecked(false); };
}

void TQxManageMainForm::AddDialog(TManagerDialog* dialog) {
    dialogs_.push_back(dialog);
    dialog->ApplyLanguage(cfg_.Language);
}

void TQxManageMainForm::ReleaseWindows() {
    // Clears the callback so that the graph no longer calls back into this window.
    if (graph_ != nullptr)
        graph_->OnClose = nullptr;
    graph_ = nullptr;
    dialogs_.clear();
}

void TQxManageMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs only once, so later shows keep the user's current placement.
    if (!shown_) {
        shown_ = true;
        FirstShow();
    }
}

void TQxManageMainForm::FirstShow() {
    widgets::PlaceWindow(this, cfg_.Position);
    KeepOnScreen(this);
    if (graph_ != nullptr) {
        widgets::PlaceWherePositive(graph_, cfg_.GraphWindow);
        // A positive stored Left or Top counts as an earlier placement. Otherwise GraphExecute
        // places the graph beside this window the first time it is shown.
        graphPlaced_ = cfg_.GraphWindow.Left > 0 || cfg_.GraphWindow.Top > 0;
        KeepOnScreen(graph_);
        graph_->SetVerticalScale(cfg_.MaxScale);
        graph_->SetTimeSpan(cfg_.MaxTime);
        actions_->AShowGraph->setChecked(cfg_.GraphWindow.Visible);
        graph_->setVisible(cfg_.GraphWindow.Visible);
    }
    chart_->SetViewRange(cfg_.MinViewFreq, cfg_.MaxViewFreq);
    chart_->SetWorkDir(cfg_.WorkDir);
    // Applied again here so that a graph and dialogs attached since construction get the language.
    ApplyLanguage(cfg_.Language);
}

void TQxManageMainForm::closeEvent(QCloseEvent* event) {
    // Placements are taken before the graph is hidden, so Visible records whether it was open.
    widgets::TakePlacement(this, cfg_.Position);
    if (graph_ != nullptr) {
        widgets::TakePlacement(graph_, cfg_.GraphWindow);
        cfg_.GraphWindow.Visible = graph_->isVisible();
        cfg_.MaxScale = graph_->VerticalScale();
        cfg_.MaxTime = graph_->TimeSpan();
        graph_->hide();
    }
    // Polling stops before the settings are written.
    StopExecute();
    SaveSettings();
    event->accept();
}

void TQxManageMainForm::CreatePollTimers() {
    // One interval in milliseconds for each TPollTimer value, indexed by that value.
    static constexpr int kIntervals[kPollTimers] = {kCycleMs, 2500, 3000, 3000, 3100, 4000};
    for (int i = 0; i < kPollTimers; ++i) {
        pollTimers_[i] = context_.Timers.CreateTimer();
        pollTimers_[i]->SetInterval(kIntervals[i]);
        // Every timer starts disabled; StartExecute enables only TimerSpectr.
        pollTimers_[i]->SetEnabled(false);
        const auto timer = static_cast<TPollTimer>(i);
        // Each callback carries its own timer value, so a single PollTick serves all the timers.
        pollTimers_[i]->SetOnTimer([this, timer] { PollTick(timer); });
    }
}

bool TQxManageMainForm::PollTimerEnabled(TPollTimer timer) const {
    return pollTimers_[timer]->Enabled();
}

// The spectrum timer alone stands for polling: StartExecute enables it, and StopExecute disables
// every timer.
bool TQxManageMainForm::Polling() const {
    return pollTimers_[TimerSpectr]->Enabled();
}

bool TQxManageMainForm::OpenPort() {
    try {
        comm_->SetSettings(cfg_.Port);
    } catch (const std::exception& error) {
        // A baud rate index outside the table: the port stays closed.
        comm_->Close();
        ShowPortError(cfg_.Port.PortName, error.what());
        return false;
    }
    // Success is read from IsOpen after SetSettings, with LastOpenError as the reason.
    if (!comm_->IsOpen()) {
        ShowPortError(cfg_.Port.PortName, comm_->LastOpenError());
        return false;
    }
    return true;
}

void TQxManageMainForm::StartExecute() {
    if (ending_)
        return;
    // The result is not used here: ShowPortPanels reflects whether the port opened, and the
    // spectrum timer is enabled either way.
    OpenPort();
    ShowPortPanels();
    status_->Clear(TQxStatusBar::AveragingPanel);
    OpenSlavePort();
    comm_->Start();
    // Each start requests the tables again from the first one.
    tableCounter_ = 1;
    pollTimers_[TimerSpectr]->SetEnabled(true);
    ShowLinkState(kStart);
    actions_->AStart->setChecked(true);
    actions_->AStop->setChecked(false);
}

void TQxManageMainForm::ShowPortPanels() {
    if (comm_->IsOpen()) {
        status_->SetText(TQxStatusBar::PortPanel, Q(comm_->Settings().PortName));
        // Settings().BaudRate is an index into link::BaudRates.
        status_->SetText(
            TQxStatusBar::BaudPanel,
            QString::number(link::BaudRates[comm_->Settings().BaudRate]) + " " + T1(kBaud, cfg_.Language));
    } else {
        status_->Clear(TQxStatusBar::PortPanel);
        status_->Clear(TQxStatusBar::BaudPanel);
    }
    // The address is shown whether or not the port is open.
    status_->SetText(TQxStatusBar::AddressPanel,
                     T1(kAddress, cfg_.Language) + ": " + QString::number(cfg_.Port.SlaveAddress));
}

void TQxManageMainForm::OpenSlavePort() {
    // The slave port counts as switched off when its TimeOut is anything other than 1.
    if (!SlavePortEnabled(cfg_))
        return;
    // Stopped and closed before the new settings are applied.
    slave_->Stop();
    slave_->Close();
    try {
        slave_->SetSettings(cfg_.SlavePort);
    } catch (const std::exception& error) {
        slave_->Close();
        ShowPortError(cfg_.SlavePort.PortName, error.what());
        return;
    }
    if (!slave_->IsOpen()) {
        ShowPortError(cfg_.SlavePort.PortName, slave_->LastOpenError());
        return;
    }
    slave_->Start();
}

void TQxManageMainForm::ShowPortError(const std::string& portName, const std::string& reason) {
    std::string text = T1(kUnableToOpen, cfg_.Language).toStdString() + " " + portName;
    // The reason gets its own line only when there is one.
    if (!reason.empty())
        text += "\n" + reason;
    context_.Dialogs.ShowError(kCaption, text);
}

void TQxManageMainForm::StopExecute() {
    comm_->Stop();
    // Pending requests are dropped together with the queue, and then the port closes.
    comm_->ClearQueue();
    comm_->Close();
    slave_->Stop();
    slave_->Close();
    // Every poll timer stops, not only the spectrum timer.
    for (auto& timer : pollTimers_)
        timer->SetEnabled(false);
    ShowLinkState(kStop);
    actions_->AStop->setChecked(true);
    actions_->AStart->setChecked(false);
}

void TQxManageMainForm::ReopenPort() {
    // Acts only while polling; a stopped link opens again through StartExecute.
    if (!Polling())
        return;
    comm_->Close();
    const bool open = OpenPort();
    ShowPortPanels();
    // The queue keeps running: a request in flight on the old port ends by its timeout.
    if (!open)
        status_->SetText(TQxStatusBar::BaudPanel, "<" + T1(kClosed, cfg_.Language) + ">");
}

void TQxManageMainForm::RestartSlavePort() {
    slave_->Stop();
    slave_->Close();
    // A switched-off slave port holds no device.
    OpenSlavePort();
}

void TQxManageMainForm::ClearSpectrum() {
    chart_->Clear();
}

void TQxManageMainForm::ShowLinkState(int entry) {
    // Remembered so that ApplyLanguage can redraw the panel in the new language; the queue count
    // is read at the moment of the call.
    linkEntry_ = entry;
    status_->SetText(TQxStatusBar::LinkPanel,
                     T1(entry, cfg_.Language) + " (" + QString::number(comm_->QueueCount()) + ")");
}

void TQxManageMainForm::LanguageExecute(int language) {
    cfg_.Language = language;
    ApplyLanguage(language);
}

void TQxManageMainForm::ApplyLanguage(int language) {
    // Values outside 0..3 become 0, and cfg_ keeps the corrected value.
    if (language < 0 || language > 3)
        language = 0;
    cfg_.Language = language;
    texts_.Apply(language);
    actions_->LanguageItems[language]->setChecked(true);
    if (graph_ != nullptr)
        graph_->ApplyLanguage(language);
    logging_->ApplyLanguage(language);
    chart_->ApplyLanguage(language);
    for (TManagerDialog* dialog : dialogs_)
        dialog->ApplyLanguage(language);
    // A linkEntry_ of 0 means no link state has been shown yet, so it is drawn as stopped.
    ShowLinkState(linkEntry_ == 0 ? kStop : linkEntry_);
    // The port panels are redrawn only while the link is not stopped; a stopped link keeps its
    // last texts.
    if (linkEntry_ != kStop)
        ShowPortPanels();
}

void TQxManageMainForm::ExecProgram(const char* name, const std::string& folder) {
    // The folder goes as one argument, so blanks in it need no quotes on this platform.
    if (!context_.Programs.StartProgram(context_.ProgramDirectory, name, {folder}))
        context_.Dialogs.ShowError(kCaption, std::string(name) + ": " + context_.Programs.Error());
}

void TQxManageMainForm::GraphExecute(bool shown) {
    if (graph_ == nullptr)
        return;
    if (shown && !graphPlaced_) {
        // Never placed before, the graph would open over the menu and tool bars.
        graphPlaced_ = true;
        widgets::PlaceBesideWindow(graph_, this);
    }
    graph_->setVisible(shown);
    // Raised so that a graph already open behind other windows comes to the front.
    if (shown)
        graph_->raise();
}

void TQxManageMainForm::SaveExecute() {
    // Proposed in the working folder, named after the logging clock's current time, with ".cfg"
    // added.
    const std::string proposal =
        platform::JoinPath(cfg_.WorkDir, meter1::DefaultConfigName(logging_->Now()) + ".cfg");
    const std::optional<std::string> file =
        context_.Dialogs.SaveFile(T1(kSaveTitle, cfg_.Language).toStdString(), proposal,
                                  T1(kConfigurationFiles, cfg_.Language).toStdString() + " (*.cfg)", "cfg");
    // If the dialog is cancelled, nothing is saved and the working folder stays as it is.
    if (!file)
        return;
    try {
        SaveConfiguration(*file);
    } catch (const std::exception& error) {
        context_.Dialogs.ShowError(kCaption, error.what());
        return;
    }
    // After a successful save the working folder becomes the file's folder ("work/a.cfg" gives
    // "work"), and the spectrum's picture folder follows it.
    cfg_.WorkDir = std::filesystem::path(*file).parent_path().string();
    chart_->SetWorkDir(cfg_.WorkDir);
}

std::optional<double> TQxManageMainForm::GraphMoisture() const {
    // A closed port leaves the last image in place: sampling it would draw a flat line of old values.
    if (!comm_->IsOpen())
        return std::nullopt;
    // The precision picks the scale: a raw 12345 gives 12.345 when precision_ is nonzero and
    // 123.45 when it is 0.
    return Image()[meter2::reg::Moisture] * (precision_ != 0 ? 0.001 : 0.01);
}

std::string TQxManageMainForm::CollectionText() const {
    // The tables read since the start, in order: the collection ends at the first not yet read.
    const std::vector<calib::TCalibration::TImage> images(comm_->TableStore.begin() + 1,
                                                          comm_->TableStore.end());
    return calib::CollectionText(
        images, [this](uint16_t checksum) { return descriptions_->TableDescription(checksum); });
}

void TQxManageMainForm::SaveConfiguration(const std::string& fileName) {
    TConfigContent content;
    content.AppVersion = kCaption;
    content.Registers = Image();
    // A pointer to the chart's point model, which stays alive for the whole WriteConfigFile2 call.
    content.Spectrum = &chart_->Points();
    content.Collection = CollectionText();
    if (graph_ != nullptr)
        content.Graph = graph_->Points();
    content.Precision = precision_;
    // Write errors propagate to the caller; SaveExecute catches them and shows the reason.
    WriteConfigFile2(fileName, content);
}

}  // namespace zid::denvola
