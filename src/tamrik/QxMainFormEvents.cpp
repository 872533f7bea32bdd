// TQxMainForm: the protocol object's events and the buttons of the pages.
#include <QResizeEvent>
#include <QTimer>
#include <array>
#include <exception>

#include "common/LinkPanelHint.h"
#include "common/MessageTables.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "tables1/TableForm.h"
#include "tamrik/AverSheet.h"
#include "tamrik/CurrSheet.h"
#include "tamrik/DielSheet.h"
#include "tamrik/MainSheet.h"
#include "tamrik/QxMainForm.h"
#include "tamrik/QxReadouts.h"
#include "tamrik/QxStatusBar.h"
#include "widgets/GraphForm.h"
#include "widgets/ProcessForm.h"

namespace zid::tamrik {
namespace {

namespace reg = meter1::reg;

// Entry numbers in the message tables that common::MessageText resolves for the current language.
// The two job numbers go to StartJob unchanged.
constexpr int kError = 121;
constexpr int kWarningTitle = 245;       // "Warning!"
constexpr int kCalibrationQuestion = 1;  // T2.1, the device's calibration
constexpr int kFirmwareWarning = 8;      // T2.8, use the second-generation manager
constexpr uint8_t kCurrentOutputJob = 108;
constexpr uint8_t kSearchParametersJob = 111;

// Caption of the main sheet's expand button while the graph is docked (kGraphShown) and while it
// is hidden (kGraphHidden); ExpandGraph and GraphHidden switch between them.
constexpr char kGraphShown[] = "<<";
constexpr char kGraphHidden[] = ">>";

/// The search parameters the averaging job writes back as the meter has them: all but register 160.
constexpr std::array<int, 7> kKeptSearchParameters = {
    reg::NonHorizontality, reg::MinDepth,    reg::PeakWidth,  reg::SearchAlgorithm,
    reg::Amplification,    reg::AllowedJump, reg::RejectLimit};

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Text(common::MessageTable table, int entry, int language) {
    return common::MessageText(table, entry, language);
}

}  // namespace

// Routes every protocol-object callback to this window. The table, progress and failure callbacks
// check their TQxWindows pointer each time because those pointers start null and stay null until
// SetWindows fills them, so a callback that arrives earlier is dropped. The read, write and error
// callbacks ignore their arguments and only refresh the link panel.
void TQxMainForm::BindMeterEvents() {
    meter1::TZidurivaComm& comm = *comm_;
    comm.OnMeasurement = [this] { MeasurementUpdate(); };
    comm.OnScanBlock = [this] { ScanBlockUpdate(); };
    comm.OnAlgorithmBlock = [this] { AlgorithmUpdate(); };
    comm.OnConfigurationBlock = [this] { ConfigurationUpdate(); };
    comm.OnTable = [this](int table) {
        if (windows_.Tables)
            windows_.Tables->TableRead(table);
    };
    comm.OnProgress = [this](int percent) {
        if (windows_.Process)
            windows_.Process->Progress(percent);
    };
    comm.OnJobFailed = [this](const std::string& text) {
        if (windows_.Process)
            windows_.Process->Fail(QString::fromStdString(text));
    };
    // Every error code pair gives the same "No connection" text, whatever the two codes are.
    comm.OnError = [this](uint8_t, uint8_t) { ConnectionError(); };
    comm.OnRegistersRead = [this](uint16_t, uint16_t) { ConnectionOk(); };
    comm.OnRegistersWritten = [this](uint16_t, uint16_t) { ConnectionOk(); };
}

// ending_ is set by RejectFirmware. A measurement that still arrives before the window closes
// therefore neither redraws nor raises the firmware warning a second time. The check comes last,
// so the version panel already shows the version being rejected.
void TQxMainForm::MeasurementUpdate() {
    if (ending_)
        return;
    const auto& image = comm_->MeterImage;
    mainSheet_->ShowMeasurement();
    statusBar_->SetText(TQxStatusBar::VersionPanel, FromStd(VersionPanelText(image)));
    // The dielectric page gets the protocol object's coefficient and the raw ResonanceLevel
    // register of the meter image.
    dielSheet_->ShowParameters(comm_->CoefficientValue(), image[reg::ResonanceLevel]);
    if (FirmwareTooNew(image))
        RejectFirmware();
}

void TQxMainForm::RejectFirmware() {
    // Everything stops before the box: the box runs its own event loop, in which the cycle would
    // otherwise go on and raise the same warning again.
    ending_ = true;
    // A pending address or baud save would run ClosePort and ApplyPortSettings, which restart the
    // cycle. Stopping the timer keeps the port shut while the box is open.
    saveTimer_->SetEnabled(false);
    comm_->Close();
    context_.Dialogs.Message(Text(common::MessageTable::T1, kWarningTitle, cfg_.Language),
                             Text(common::MessageTable::T2, kFirmwareWarning, cfg_.Language),
                             platform::MessageKind::Warning, platform::MessageButtons::Ok);
    // This runs inside the protocol object's own notification: the window closes (and with it the
    // object) only after that has returned.
    QTimer::singleShot(0, this, [this] {
        close();
        // EndProgram is optional in the context; without it only the window closes.
        if (context_.EndProgram)
            context_.EndProgram();
    });
}

void TQxMainForm::ScanBlockUpdate() {
    // The second argument is true while the current-range page is not the visible tab.
    currSheet_->ShowRange(comm_->MeterImage, pages_->currentWidget() != currSheet_);
}

void TQxMainForm::AlgorithmUpdate() {
    // The same rule applies to the averaging page. The tables window refreshes its calibrations
    // after each algorithm block, if that window exists.
    averSheet_->ShowFactor(comm_->MeterImage[reg::FreqAveraging], pages_->currentWidget() != averSheet_);
    if (windows_.Tables)
        windows_.Tables->RefreshCalibrations();
}

void TQxMainForm::ConfigurationUpdate() {
    statusBar_->SetText(TQxStatusBar::SerialPanel, FromStd(SerialPanelText(comm_->MeterImage)));
}

void TQxMainForm::ConnectionOk() {
    ShowLink(kConnectionOkText);
}

void TQxMainForm::ConnectionError() {
    ShowLink(kNoConnectionText);
}

void TQxMainForm::ShowLink(const std::string& text) {
    // Late answers the link threw away tell of a line too slow for its answer time.
    statusBar_->SetText(TQxStatusBar::LinkPanel, FromStd(text),
                        FromStd(common::LinkPanelHint(text, comm_->DiscardedBytes(), cfg_.Language)));
}

// Parse errors from the page come first. They appear in an error box titled with T1.121 and the
// exception text, and neither the refusal check nor the target image is touched. Only after a job
// is allowed are the two codes written: codes[0] becomes the minimum and codes[1] the maximum
// moisture register.
void TQxMainForm::SetCurrBtnClick() {
    std::array<uint16_t, 2> codes{};
    try {
        codes = currSheet_->DesiredCodes(cfg_.Language);
    } catch (const std::exception& error) {
        context_.Dialogs.ShowError(Text(common::MessageTable::T1, kError, cfg_.Language), error.what());
        return;
    }
    if (RefuseJob())
        return;
    comm_->TargetImage[reg::CurrentMinMoisture] = codes[0];
    comm_->TargetImage[reg::CurrentMaxMoisture] = codes[1];
    comm_->StartJob(kCurrentOutputJob);
}

// The seven kept parameters are copied from MeterImage into TargetImage, so the job writes them
// back with the values the meter already has. Only FreqAveraging takes the page's new factor.
void TQxMainForm::SetAverBtnClick() {
    if (RefuseJob())
        return;
    for (const int index : kKeptSearchParameters)
        comm_->TargetImage[index] = comm_->MeterImage[index];
    comm_->TargetImage[reg::FreqAveraging] = static_cast<uint16_t>(averSheet_->NewFactor());
    comm_->StartJob(kSearchParametersJob);
}

// Refusal is checked before the Yes/No question, so the user is never asked to confirm a job that
// cannot start. Only Yes starts the job.
void TQxMainForm::Calibrate(int job) {
    if (RefuseJob())
        return;
    const platform::MessageAnswer answer =
        context_.Dialogs.Message(Text(common::MessageTable::T1, kWarningTitle, cfg_.Language),
                                 Text(common::MessageTable::T2, kCalibrationQuestion, cfg_.Language),
                                 platform::MessageKind::Warning, platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes)
        comm_->StartJob(static_cast<uint8_t>(job));
}

// Returns true after showing the protocol object's refusal reason in a warning box. Returns false,
// with no box, when the refusal is None.
bool TQxMainForm::RefuseJob() {
    const meter1::JobRefusal refusal = comm_->JobStartRefusal();
    if (refusal == meter1::JobRefusal::None)
        return false;
    context_.Dialogs.Message(Text(common::MessageTable::T1, kWarningTitle, cfg_.Language),
                             meter1::JobRefusalText(refusal, cfg_.Language), platform::MessageKind::Warning,
                             platform::MessageButtons::Ok);
    return true;
}

void TQxMainForm::TablesBtnClick() {
    if (windows_.Tables)
        windows_.Tables->Open();
}

// Toggles the graph. If it is visible, it is hidden and the window shifts right by half its width.
// Otherwise the window shifts left by half its width and the graph docks at its right edge.
// Example: width 800 at x=500 moves to x=100, and hiding moves it back to 500. Integer halving of
// an odd width (801 → 400) is the same both ways.
void TQxMainForm::ExpandGraph() {
    widgets::TGraphForm* graph = windows_.Graph;
    if (!graph)
        return;
    if (graph->isVisible()) {
        graph->hide();
        GraphHidden();
        return;
    }
    // showNormal restores a minimized or maximized graph before DockGraph sets its size and place.
    graph->showNormal();
    MoveBy(-width() / 2);
    DockGraph();
    mainSheet_->SetExpandText(kGraphShown);
}

void TQxMainForm::DockGraph() {
    widgets::TGraphForm* graph = windows_.Graph;
    // width() and height() are the client size, so the graph matches the window's inner area. It
    // sits one pixel past the frame's right edge, with its top at the window's frame top.
    graph->resize(width(), height());
    graph->move(frameGeometry().right() + 1, y());
}

// A size change with no valid old size (the first resize) is skipped. The graph follows only if it
// sat exactly one pixel past the old right edge, so a graph the user dragged elsewhere stays put.
// Example: the window grows from 800 to 860, grown=60, and the right edge goes to 1359, so
// oldRight=1299. A graph at x=1300 moves to 1360.
void TQxMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    widgets::TGraphForm* graph = windows_.Graph;
    if (!graph || !graph->isVisible() || !event->oldSize().isValid())
        return;
    const int grown = event->size().width() - event->oldSize().width();
    const int oldRight = frameGeometry().right() - grown;
    if (grown != 0 && graph->x() == oldRight + 1)
        graph->move(frameGeometry().right() + 1, graph->y());
}

void TQxMainForm::GraphHidden() {
    // Undoes ExpandGraph's leftward shift by the same half width.
    MoveBy(width() / 2);
    mainSheet_->SetExpandText(kGraphHidden);
}

void TQxMainForm::MoveBy(int dx) {
    move(x() + dx, y());
}

}  // namespace zid::tamrik
