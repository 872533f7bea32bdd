// The main window's answers to the protocol object's events and to the user's actions.
#include <QAction>
#include <QActionGroup>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QToolBar>
#include <optional>

#include "common/DescriptMenager.h"
#include "common/LinkPanelHint.h"
#include "korvel/BottomPanel.h"
#include "korvel/BoundsSetupForm.h"
#include "korvel/CurrSetupForm.h"
#include "korvel/DazAboutForm.h"
#include "korvel/GlissForm.h"
#include "korvel/HardwareForm.h"
#include "korvel/NdxMainForm.h"
#include "korvel/NdxMessageForm.h"
#include "korvel/NdxStatusBar.h"
#include "korvel/SetClbForm.h"
#include "korvel/SetComFrm.h"
#include "korvel/SetParamsForm.h"
#include "korvel/SpectrumSmoothing.h"
#include "korvel/StationActions.h"
#include "korvel/StationFiles.h"
#include "korvel/StationReadouts.h"
#include "link/ModbusSlave.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Paths.h"
#include "tables1/TableForm.h"
#include "widgets/ProcessForm.h"
#include "widgets/ReadoutPacer.h"
#include "widgets/SpectrumView.h"

namespace zid::korvel {
namespace {

// Entries of the message tables and job codes used by Calibrate. The two confirmation values are
// T2 entry numbers, and the two job codes are cast to uint8_t for StartJob, so they must stay
// within 0..255.
constexpr int kWarningTitle = 245;        // "Warning!"
constexpr int kEmptyConfirmation = 0;     // T2.0, sensor calibration
constexpr int kDryConfirmation = 1;       // T2.1, device calibration
constexpr int kFirmwareWarning = 8;       // T2.8, use the second-generation manager
constexpr int kEmptyCalibrationJob = 19;  // empty-resonator calibration
constexpr int kDryCalibrationJob = 17;    // dry-substance calibration

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Look up one entry of a message table in the given language. Every caller here passes
// cfg_.Language, so texts follow the language current at the moment they are built.
std::string T1(int entry, int language) {
    return common::MessageText(common::MessageTable::T1, entry, language);
}
std::string T2(int entry, int language) {
    return common::MessageText(common::MessageTable::T2, entry, language);
}

}  // namespace

// Registers one paced readout for each display and keeps its id in a member, since the callbacks
// below pass these ids to Request. Block and link events only request a paced redraw. Spectrum
// points, stream packets, progress, messages and job failures are handled at once.
void TNdxMainForm::BindMeterEvents() {
    meter1::TZidurivaComm& comm = *comm_;
    widgets::TReadoutPacer& readouts = *readouts_;
    measurementReadout_ = readouts.Add([this] { ShowMeasurement(); });
    scanReadout_ = readouts.Add([this] { ScanBlockUpdate(); });
    algorithmReadout_ = readouts.Add([this] { AlgorithmUpdate(); });
    configurationReadout_ = readouts.Add([this] { ConfigurationUpdate(); });
    linkReadout_ = readouts.Add([this] { ShowPendingConnection(); });
    // Measurements go through MeasurementUpdate rather than straight to the pacer, so the firmware
    // check runs on every measurement answer and not only when a paced redraw happens.
    comm.OnMeasurement = [this] { MeasurementUpdate(); };
    comm.OnScanBlock = [this] { readouts_->Request(scanReadout_); };
    comm.OnAlgorithmBlock = [this] { readouts_->Request(algorithmReadout_); };
    comm.OnConfigurationBlock = [this] { readouts_->Request(configurationReadout_); };
    // OnTable goes to the table editor when the window is first shown.
    comm.OnSpectrumPoint = [this](int, int code) { LivePoint(code); };
    comm.OnStreamPacket = [this] { StreamPacket(); };
    comm.OnProgress = [this](int percent) { Progress(percent); };
    comm.OnMessage = [this](const std::string& text) { AddMessage(text); };
    // Without a process window the failure text is dropped.
    comm.OnJobFailed = [this](const std::string& text) {
        if (windows_.Process)
            windows_.Process->Fail(QString::fromStdString(text));
    };
    comm.OnError = [this](uint8_t function, uint8_t code) { ConnectionError(function, code); };
    // Any successful read or write resets the link panel to its OK text; the register range is not
    // used.
    comm.OnRegistersRead = [this](uint16_t, uint16_t) { ConnectionOk(); };
    comm.OnRegistersWritten = [this](uint16_t, uint16_t) { ConnectionOk(); };
}

// Requests the paced measurement redraw and then checks the meter image's firmware. After a
// rejection, ending_ makes every later call return at once.
void TNdxMainForm::MeasurementUpdate() {
    if (ending_)
        return;
    readouts_->Request(measurementReadout_);
    if (FirmwareTooNew(comm_->MeterImage))
        RejectFirmware();
}

// Runs from the pacer. It builds all measurement texts in one call from the meter image, the
// bottom panel's modes, the precision setting and the language, then fills the version panel, the
// bottom panel and the error panel. The title is refreshed only while the window is minimised.
void TNdxMainForm::ShowMeasurement() {
    // A redraw requested before RejectFirmware may still be run by the pacer afterwards, so the
    // guard is needed here too.
    if (ending_)
        return;
    const TMeasurementReadouts readouts =
        MeasurementReadouts(comm_->MeterImage, panel_->Modes(), cfg_.Precision, cfg_.Language);
    statusBar_->SetText(TNdxStatusBar::VersionPanel, FromStd(readouts.Version));
    panel_->ShowMeasurement(readouts);
    if (isMinimized())
        UpdateMinimisedTitle();
    statusBar_->SetText(TNdxStatusBar::ErrorPanel, FromStd(readouts.Error));
}

// Ends the program when the meter's firmware is too new. ending_ is set first, so
// MeasurementUpdate and ShowMeasurement return at once if they are reached again while the warning
// box is open.
void TNdxMainForm::RejectFirmware() {
    // Everything stops before the box: the box runs its own event loop, in which the cycle would
    // otherwise go on and raise the same warning again.
    ending_ = true;
    slave_->Stop();
    slave_->Close();
    comm_->Close();
    context_.Dialogs.Message(T1(kWarningTitle, cfg_.Language), T2(kFirmwareWarning, cfg_.Language),
                             platform::MessageKind::Warning, platform::MessageButtons::Ok);
    // This runs inside the protocol object's own notification: the window closes (and with it the
    // object) only after that has returned.
    QTimer::singleShot(0, this, [this] {
        close();
        // EndProgram is optional in the context; without it, only the window closes.
        if (context_.EndProgram)
            context_.EndProgram();
    });
}

// Paced redraw of the scan block. The bottom panel and the three settings windows that show scan
// values refresh their actual values; any window that is missing is skipped.
void TNdxMainForm::ScanBlockUpdate() {
    panel_->ShowScanBlock(comm_->MeterImage, cfg_.Language);
    if (windows_.SetClb)
        windows_.SetClb->ShowActualValues();
    if (windows_.Bounds)
        windows_.Bounds->ShowActualValues();
    if (windows_.CurrSetup)
        windows_.CurrSetup->ShowActualValues();
}

// Paced redraw of the algorithm block. The checksum panel is refreshed on every block through
// ShowTableChecksum, which does nothing when there is no table editor.
void TNdxMainForm::AlgorithmUpdate() {
    if (windows_.SetParams)
        windows_.SetParams->ShowActualValues();
    if (windows_.Tables)
        windows_.Tables->RefreshCalibrations();
    ShowTableChecksum();
}

// The serial number panel is rebuilt from the meter image on every configuration block.
void TNdxMainForm::ConfigurationUpdate() {
    statusBar_->SetText(TNdxStatusBar::SerialPanel, FromStd(SerialNumberText(comm_->MeterImage)));
    // The hardware window keeps what the user is changing.
    if (windows_.Hardware)
        windows_.Hardware->ShowConfiguration();
}

void TNdxMainForm::LivePoint(int code) {
    view_->DrawLivePoint(code);
}

// StoreStreamPacket reports whether the packet was stored in the live spectrum; only stored points
// are drawn.
void TNdxMainForm::StreamPacket() {
    // Only spectrum points inside the image are stored and drawn; other kinds are not ours.
    const meter1::TStreamPacket packet = comm_->StreamPacket();
    if (meter1::StoreStreamPacket(packet, comm_->LiveSpectrum))
        view_->DrawFastPoint(packet.Code);
}

// Clearing linkPanelText_ means the OK text for linkPanelStep_ will be built when shown. An error
// text set by ShowConnection stays until the next successful answer.
void TNdxMainForm::ConnectionOk() {
    // The text is made when shown: most answers' texts would never be.
    linkPanelText_.clear();
    linkPanelStep_ = comm_->CycleStep();
    readouts_->Request(linkReadout_);
}

// The no-connection text goes to the link panel through the pacer, while the message line with the
// function and result codes is logged at once.
void TNdxMainForm::ConnectionError(int functionCode, int resultCode) {
    ShowConnection(NoConnectionText(resultCode, cfg_.Language));
    AddMessage(ConnectionErrorLine(functionCode, resultCode, cfg_.Language));
}

void TNdxMainForm::ShowConnection(const std::string& text) {
    linkPanelText_ = text;
    readouts_->Request(linkReadout_);
}

// Runs from the pacer. It shows the pending error text, or builds the OK text from the cycle step
// recorded at the last answer. The tooltip hint is derived from the count of bytes the link
// discarded.
void TNdxMainForm::ShowPendingConnection() {
    const std::string text =
        linkPanelText_.empty() ? ConnectionOkText(linkPanelStep_, cfg_.Language) : linkPanelText_;
    // Late answers the link threw away tell of a line too slow for its answer time.
    statusBar_->SetText(TNdxStatusBar::ConnectionPanel, FromStd(text),
                        FromStd(common::LinkPanelHint(text, comm_->DiscardedBytes(), cfg_.Language)));
}

void TNdxMainForm::AddMessage(const std::string& text) {
    if (windows_.Messages)
        windows_.Messages->AddMessage(FromStd(text));
}

void TNdxMainForm::Progress(int percent) {
    if (windows_.Process)
        windows_.Process->Progress(percent);
}

// Wires each action, and the bottom panel's two calibration buttons, to its handler. The two
// buttons differ only in the confirmation entry and the job code they pass to Calibrate, for
// example 0 and 19 for the empty resonator.
void TNdxMainForm::ConnectActions() {
    TStationActions& a = *actions_;
    connect(a.AReceive, &QAction::triggered, this, [this] { ReceiveExecute(); });
    connect(a.AAnalyse, &QAction::triggered, this, [this] { AnalyseExecute(); });
    connect(a.FastBtn, &QAction::triggered, this, [this] { FastSpectrumExecute(); });
    connect(panel_->EmptyButton(), &QAbstractButton::clicked, this,
            [this] { Calibrate(kEmptyConfirmation, kEmptyCalibrationJob); });
    connect(panel_->CalibrButton(), &QAbstractButton::clicked, this,
            [this] { Calibrate(kDryConfirmation, kDryCalibrationJob); });
    // Only the setting changes here; the next ShowMeasurement uses it.
    connect(a.APrecision, &QAction::toggled, this, [this](bool on) { cfg_.Precision = on; });
    connect(a.AToolBar, &QAction::triggered, this, [this](bool on) { ToolBarExecute(on); });
    connect(a.AMessageView, &QAction::triggered, this, [this](bool on) { MessageViewExecute(on); });
    connect(a.AExecViewer, &QAction::triggered, this, [this] { files_->ExecViewer(); });
    connect(a.AOpenFile, &QAction::triggered, this, [this] { files_->OpenFile(); });
    connect(a.ASaveFileAs, &QAction::triggered, this, [this] { files_->SaveFileAs(); });
    connect(a.ACloseSpectr, &QAction::triggered, this, [this] { files_->CloseSpectrum(); });
    connect(a.ALoadCfg, &QAction::triggered, this, [this] { files_->LoadConfigToMeter(); });
    connect(a.ASaveFormAsPicture, &QAction::triggered, this, [this] { SaveFormAsPicture(); });
    // Exit goes through close, so closeEvent runs just as it does for the title bar's close.
    connect(a.AExit, &QAction::triggered, this, &QWidget::close);
    connect(a.AAbout, &QAction::triggered, this, [this] { AboutExecute(); });
    connect(a.AGlissSpectr, &QAction::triggered, this, [this] { GlissExecute(); });
    connect(a.ARestore, &QAction::triggered, this, [this] { RestoreExecute(); });
    connect(a.ATables, &QAction::triggered, this, [this] { TablesExecute(); });
    // Each pointer is read when the action fires, and ShowSettingsWindow ignores null. The actions
    // of missing windows are also disabled by BindSettingsWindows.
    connect(a.ACalibr, &QAction::triggered, this, [this] { ShowSettingsWindow(windows_.SetClb); });
    connect(a.AFBounds, &QAction::triggered, this, [this] { ShowSettingsWindow(windows_.Bounds); });
    connect(a.ACurrSetup, &QAction::triggered, this, [this] { ShowSettingsWindow(windows_.CurrSetup); });
    connect(a.ASetupParams, &QAction::triggered, this, [this] { ShowSettingsWindow(windows_.SetParams); });
    connect(a.AHardware, &QAction::triggered, this, [this] { ShowSettingsWindow(windows_.Hardware); });
    connect(a.ASetupComm, &QAction::triggered, this, [this] { ShowSettingsWindow(windows_.Connection); });
    connect(a.AColorSetup, &QAction::triggered, this, [this] { ColourSetupExecute(); });
    connect(a.AGraph, &QAction::triggered, this, [this](bool shown) { GraphExecute(shown); });
    // LanguageItems must hold at least four actions; each passes its index, 0 to 3, to
    // LanguageExecute.
    for (int language = 0; language < 4; ++language)
        connect(a.LanguageItems[language], &QAction::triggered, this,
                [this, language] { LanguageExecute(language); });
}

// Returns to receive mode. It resets the caption, opens the port through SetMode(true), restores
// the view range and resumes graph sampling. It then unchecks and disables the autoscan and
// autoredraw items and stops the scan timer, which only a fast spectrum uses.
void TNdxMainForm::ReceiveExecute() {
    SetCaption(kCaption);
    SetMode(true);
    view_->ApplyViewRange();
    SetGraphSampling(true);
    actions_->AutoScanItem->setChecked(false);
    actions_->AutoRedrawItem->setChecked(false);
    actions_->AutoScanItem->setEnabled(false);
    actions_->AutoRedrawItem->setEnabled(false);
    scanTimer_->SetEnabled(false);
}

// Tears down the fast-spectrum controls as ReceiveExecute does, stops graph sampling, and switches
// to analyse mode last.
void TNdxMainForm::AnalyseExecute() {
    actions_->AutoScanItem->setChecked(false);
    actions_->AutoRedrawItem->setChecked(false);
    actions_->AutoScanItem->setEnabled(false);
    actions_->AutoRedrawItem->setEnabled(false);
    scanTimer_->SetEnabled(false);
    SetGraphSampling(false);
    SetMode(false);
}

// Starts the stream and sends its first command. AReceive is unchecked, the autoscan and
// autoredraw items become usable, and the scan timer is started to drive ScanTimerTick.
void TNdxMainForm::FastSpectrumExecute() {
    fastStream_ = true;
    comm_->StartFastStream();
    comm_->SendStreamCommand();
    // The stream leaves the meter image as it was: the graph would draw the same value on.
    SetGraphSampling(false);
    actions_->AReceive->setChecked(false);
    actions_->AutoScanItem->setEnabled(true);
    actions_->AutoRedrawItem->setEnabled(true);
    view_->ResetPreviousPoint();
    scanTimer_->SetEnabled(true);
}

// With autoscan unchecked a tick does nothing, though the timer keeps running. Otherwise the view
// is redrawn first if autoredraw is checked, then the previous point is reset and another stream
// command is sent.
void TNdxMainForm::ScanTimerTick() {
    if (!actions_->AutoScanItem->isChecked())
        return;
    if (actions_->AutoRedrawItem->isChecked())
        view_->Redraw();
    view_->ResetPreviousPoint();
    comm_->SendStreamCommand();
}

// The fastStream_ guard means StopFastStream is sent only once for each FastSpectrumExecute;
// further calls return at once.
void TNdxMainForm::EndFastSpectrum() {
    if (!fastStream_)
        return;
    fastStream_ = false;
    comm_->StopFastStream();
}

// The protocol object is asked first whether a job may start. A refusal is shown as a warning and
// nothing is sent. Otherwise the user confirms with the given T2 entry, and only a Yes answer
// starts the job.
void TNdxMainForm::Calibrate(int confirmation, int job) {
    const meter1::JobRefusal refusal = comm_->JobStartRefusal();
    if (refusal != meter1::JobRefusal::None) {
        context_.Dialogs.Message(T1(kWarningTitle, cfg_.Language),
                                 meter1::JobRefusalText(refusal, cfg_.Language),
                                 platform::MessageKind::Warning, platform::MessageButtons::Ok);
        return;
    }
    const platform::MessageAnswer answer =
        context_.Dialogs.Message(T1(kWarningTitle, cfg_.Language), T2(confirmation, cfg_.Language),
                                 platform::MessageKind::Warning, platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes)
        comm_->StartJob(static_cast<uint8_t>(job));
}

// A work directory that no longer exists is replaced by the current directory, and that
// replacement stays in cfg_. The format follows the chosen name: "a.BMP" gives BMP, and any other
// name gives PNG. grab captures this window only.
void TNdxMainForm::SaveFormAsPicture() {
    if (!platform::DirectoryExists(cfg_.WorkDir))
        cfg_.WorkDir = platform::CurrentDirectory();
    const std::optional<std::string> path =
        context_.Dialogs.SaveFile(actions_->ASaveFormAsPicture->text().toStdString(), cfg_.WorkDir,
                                  "*.png (*.png);;*.bmp (*.bmp)", "png");
    if (!path)
        return;
    const QString name = FromStd(*path);
    const char* format = name.endsWith(".bmp", Qt::CaseInsensitive) ? "BMP" : "PNG";
    QSaveFile file(name);
    // Written beside and renamed into place, so a failed save never leaves half a picture.
    if (!file.open(QIODevice::WriteOnly) || !grab().save(&file, format) || !file.commit())
        context_.Dialogs.ShowError(
            kCaption, "Cannot write the picture " + *path + ": " + file.errorString().toStdString());
}

// Stored in cfg_ as well as applied, so the setting outlives the session along with the other
// settings.
void TNdxMainForm::ToolBarExecute(bool shown) {
    cfg_.ToolBar = shown;
    actions_->MainBar->setVisible(shown);
}

void TNdxMainForm::MessageViewExecute(bool shown) {
    cfg_.MsgPlacement.Visible = shown;
    if (windows_.Messages)
        windows_.Messages->setVisible(shown);
}

void TNdxMainForm::LanguageExecute(int language) {
    ApplyLanguage(language);
}

void TNdxMainForm::AboutExecute() {
    if (windows_.About)
        windows_.About->exec();
}

// The dialog edits a copy of the smoothing parameters, so a cancel leaves cfg_ unchanged. Accepted
// parameters are stored even when smoothing then fails, and the reason for the failure goes to the
// message window. On success the live spectrum is smoothed and ARestore is enabled so that
// RestoreExecute can bring back the backup.
void TNdxMainForm::GlissExecute() {
    if (!windows_.Gliss)
        return;
    TSmoothingParams params = SmoothingParamsOf(cfg_);
    if (!windows_.Gliss->Execute(params))
        return;
    StoreSmoothingParams(params, cfg_);
    const TSmoothingResult result =
        SmoothSpectrum(comm_->MeterImage, params, comm_->LiveSpectrum, comm_->BackupSpectrum);
    if (!result.Smoothed()) {
        AddMessage(result.Reason(cfg_.Language));
        return;
    }
    view_->Redraw();
    actions_->ARestore->setEnabled(true);
}

// ARestore is disabled first, so each smoothing can be undone only once.
void TNdxMainForm::RestoreExecute() {
    actions_->ARestore->setEnabled(false);
    RestoreSmoothing(comm_->LiveSpectrum, comm_->BackupSpectrum);
    view_->Redraw();
}

}  // namespace zid::korvel
