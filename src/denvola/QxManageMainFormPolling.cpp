// The polling cycle and the protocol object's events: what the manager asks the meter for, and
// how each block and chunk it reads is shown.
#include <QTimer>
#include <algorithm>

#include "common/DescriptMenager.h"
#include "denvola/ManagerActions.h"
#include "denvola/ManagerDialog.h"
#include "denvola/ManagerPanel.h"
#include "denvola/ManagerSpectrum.h"
#include "denvola/QxManageMainForm.h"
#include "denvola/QxStatusBar.h"
#include "meter2/ModeFlags.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using common::T1;

constexpr int kConnectionOk = 124;
constexpr int kNoConnection = 125;
constexpr int kWarningTitle = 245;
constexpr int kFirmwareWarning = 9;  // T2

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

std::span<const uint16_t> TQxManageMainForm::Image() const {
    return comm_->RegisterImage;
}

void TQxManageMainForm::BindMeterEvents() {
    comm_->OnRegistersRead = [this](uint16_t start, uint16_t count) { RegistersRead(start, count); };
    comm_->OnRegistersWritten = [this](uint16_t, uint16_t) { ShowLinkState(kConnectionOk); };
    comm_->OnError = [this](uint8_t function, uint8_t code) { ConnectionError(function, code); };
    comm_->OnSpectrumChunk = [this](uint16_t firstIndex, uint16_t step, uint8_t count) {
        SpectrumChunk(firstIndex, step, count);
    };
    comm_->OnTableReceived = [this](int table, const meter2::TTableImage& image) {
        ShowLinkState(kConnectionOk);
        for (TManagerDialog* dialog : dialogs_)
            dialog->TableReceived(table, image);
    };
}

void TQxManageMainForm::PollTick(TPollTimer timer) {
    if (!comm_->IsOpen())
        return;
    switch (timer) {
        case TimerSpectr:
            PollingCycle();
            break;
        case TimerMain:
            comm_->ReadMeasurements();
            break;
        case TimerReadSetup:
            comm_->ReadSetup();
            break;
        case TimerCalib:
            RequestTable();
            break;
        case TimerTabCrc:
            comm_->ReadTableChecksums();
            break;
        case TimerAddTables:
            comm_->ReadTableCorrections();
            break;
        case kPollTimers:
            break;
    }
}

void TQxManageMainForm::PollingCycle() {
    if (comm_->QueueCount() > kMaxWaiting)
        return;
    if (actions_->FastBtn->isChecked()) {
        pollTimers_[TimerMain]->SetEnabled(true);
        comm_->RequestSpectrumChunk();
        return;
    }
    pollTimers_[TimerMain]->SetEnabled(false);
    comm_->ReadMeasurements();
    comm_->ReadTableChecksums();
    comm_->ReadSetup();
    comm_->ReadTableCorrections();
    comm_->ReadMoistureShifts();
    RequestTable();
    comm_->RequestSpectrumChunk();
}

void TQxManageMainForm::RequestTable() {
    // A meter reports at most 56 tables; a counter past them would ask for a table it cannot hold.
    comm_->RequestTable(std::clamp(tableCounter_, 1, static_cast<int>(reg::kMaxTables)));
    tableCounter_ = NextTableCounter(tableCounter_, Image()[reg::TableCount]);
}

void TQxManageMainForm::ConnectionError(uint8_t, uint8_t) {
    ShowLinkState(kNoConnection);
    // The polling adds nothing while more than kMaxWaiting wait, so a busy dialog's queue cannot
    // grow without end; it ends its job itself when a request is dropped.
    const bool busy =
        std::any_of(dialogs_.begin(), dialogs_.end(), [](const TManagerDialog* d) { return d->Busy(); });
    if (comm_->QueueCount() > kClearOverflow && !busy)
        comm_->ClearQueue();
}

void TQxManageMainForm::RegistersRead(uint16_t start, uint16_t) {
    if (ending_)
        return;
    ShowLinkState(kConnectionOk);
    switch (start) {
        case reg::MeasurementBlock.first:
            MeasurementBlock();
            break;
        case reg::SetupBlock.first:
            SetupBlock();
            break;
        default:
            // The per-table blocks feed the table window; the status panels of the active table
            // follow the next measurement block.
            break;
    }
    if (ending_)
        return;
    for (TManagerDialog* dialog : dialogs_)
        dialog->BlockRead(start, Image());
}

void TQxManageMainForm::MeasurementBlock() {
    const std::span<const uint16_t> image = Image();
    const int language = cfg_.Language;
    status_->SetText(TQxStatusBar::VersionPanel, Q(VersionPanel(image, language)));
    status_->SetText(TQxStatusBar::SerialPanel, Q(SerialPanel(image)));
    status_->SetText(TQxStatusBar::ErrorPanel, Q(ErrorPanel(image, language)));
    status_->SetText(TQxStatusBar::AveragingPanel, Q(AveragingPanel(image, language)));
    status_->SetText(TQxStatusBar::CalibrationPanel, Q(CalibrationPanel(image, language)));
    status_->SetText(TQxStatusBar::ChecksumPanel, Q(ChecksumPanel(image)));
    uint16_t checksum = 0;
    status_->SetText(TQxStatusBar::DescriptionPanel, ActiveTableChecksum(image, checksum)
                                                         ? Q(descriptions_->TableDescription(checksum))
                                                         : QString());
    panel_->ShowMeasurement(MeasurementTexts(image, precision_, language));
    if (meter2::VersionNumber(image[reg::FirmwareVersion]) < meter2::kFirstVersion)
        RejectFirmware();
}

void TQxManageMainForm::RejectFirmware() {
    // Everything stops before the box: the box runs its own event loop, in which polling would
    // otherwise go on and raise the same warning again.
    ending_ = true;
    StopExecute();
    context_.Dialogs.Message(T1(kWarningTitle, cfg_.Language).toStdString(),
                             common::MessageText(common::MessageTable::T2, kFirmwareWarning, cfg_.Language),
                             platform::MessageKind::Warning, platform::MessageButtons::Ok);
    // This runs inside the protocol object's own notification: the window closes (and with it the
    // object) only after that has returned.
    QTimer::singleShot(0, this, [this] {
        close();
        if (context_.EndProgram)
            context_.EndProgram();
    });
}

void TQxManageMainForm::SetupBlock() {
    const std::span<const uint16_t> image = Image();
    panel_->ShowCalibrationFrequency(
        Q(meter2::FrequencyText(image[reg::CalibrationFreq], image[reg::CalibrationFreq + 1])));
    const uint16_t flags = image[reg::ModeFlags];
    precision_ = meter2::mode::MoisturePrecision(flags);
    panel_->ShowDensity(meter2::mode::DensitySource.Get(flags) != 0);
    status_->SetText(TQxStatusBar::CorrectionPanel, Q(CorrectionPanel(image, precision_, cfg_.Language)));
    const TScanRange scan = ScanRangeOf(image);
    if (scan == scan_)
        return;
    scan_ = scan;
    panel_->ShowScanRange(Q(meter2::KHzText(scan.BottomKHz())), Q(meter2::KHzText(scan.TopKHz())),
                          Q(meter2::KHzText(scan.Step)));
    // Points of another range would be drawn over as if they belonged to this one.
    chart_->Clear();
}

void TQxManageMainForm::SpectrumChunk(uint16_t firstIndex, uint16_t step, uint8_t count) {
    const int points = std::min<int>(count, meter2::kMaxChunkPoints);
    std::vector<uint16_t> values(static_cast<size_t>(points) * widgets::TSpectrumPoints::kChannels);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = comm_->ReplyRegister(static_cast<uint16_t>(i));
    chart_->ApplyChunk(scan_.BottomKHz(), firstIndex, step, points, values);
    ShowLinkState(kConnectionOk);
}

}  // namespace zid::denvola
