/*
 * Runs the MODBUS exchange cycle. Each answer (read, write or error) moves cycleStep_ to the next
 * row of kCycle and sends that row's request, so one request is outstanding at a time. Reads are
 * copied into MeterImage and raise the block callbacks. Step 1 writes a pending command's data and
 * step 2 its code. Steps 6 to 9 request, poll and release a spectrum chunk while chunkStart_ and
 * chunkChannel_ sweep the scan range, and step 11 reads the calibration tables in turn. The job
 * machine's waitStep_ is cleared here once the awaited block has been read.
 */
#include "meter1/ZidurivaComm.h"

#include <algorithm>

#include "meter1/MeterCommands.h"
#include "meter1/MeterData.h"
#include "meter1/RegisterMap.h"

namespace zid::meter1 {
namespace {

// SendStep turns each kind into a request; only Read and ReadTable use the row's register range.
enum class Request : uint8_t { CommandData, CommandCode, Read, RequestChunk, ReleaseChunk, ReadTable };
enum class Block : uint8_t { None, Measurement, Scan, Algorithm, SpectrumWindow, Configuration, Table };

// Rows are indexed by cycle step minus 1.
struct CycleRow {
    Request request;
    uint16_t start;  ///< first register of a plain read
    uint16_t count;
    Block block;  ///< what a read of this step delivers
};

// clang-format off
/// The exchange cycle, one request per step.
constexpr std::array<CycleRow, TZidurivaComm::kCycleSteps> kCycle{{
    //  request                first register                count                          block read
    {Request::CommandData,  reg::MeasurementBlockStart,   reg::MeasurementBlockCount,   Block::Measurement},     // 1
    {Request::CommandCode,  0,                            0,                            Block::None},            // 2
    {Request::Read,         reg::ScanBlockStart,          reg::ScanBlockCount,          Block::Scan},            // 3
    {Request::Read,         reg::AlgorithmBlockStart,     reg::AlgorithmBlockCount,     Block::Algorithm},       // 4
    {Request::Read,         reg::MeasurementBlockStart,   reg::MeasurementBlockCount,   Block::Measurement},     // 5
    {Request::RequestChunk, 0,                            0,                            Block::None},            // 6
    {Request::Read,         reg::MeasurementBlockStart,   reg::MeasurementBlockCount,   Block::Measurement},     // 7
    {Request::Read,         reg::SpectrumWindowStart,     reg::SpectrumWindowCount,     Block::SpectrumWindow},  // 8
    {Request::ReleaseChunk, 0,                            0,                            Block::None},            // 9
    {Request::Read,         reg::ConfigurationBlockStart, reg::ConfigurationBlockCount, Block::Configuration},   // 10
    {Request::ReadTable,    0,                            reg::TableWords,              Block::Table},           // 11
}};
// clang-format on

constexpr int kRequestChunkStep = 6;
constexpr int kReleaseChunkStep = 9;
// At this step the scan registers are compared with the image before StoreRead overwrites it.
constexpr int kScanBlockStep = 3;
/// The meter answers a spectrum request with 80 + channel in register 167 once the data are ready.
constexpr uint16_t kChunkReadyBase = 80;
/// An answer whose chunk starts here or above is not stored (its 45 points reach the image end).
constexpr int kLastChunkStart = kSpectrumPoints - 46;
// A change in any of these from one read to the next restarts the spectrum sweep.
constexpr int kScanRegisters[] = {reg::ScanStart, reg::ScanEnd, reg::ScanStep};

// Steps are 1-based: step 1 is kCycle[0], so `step` must lie in 1..kCycleSteps.
const CycleRow& RowOf(int step) {
    return kCycle[static_cast<size_t>(step - 1)];
}

}  // namespace

TZidurivaComm::TZidurivaComm(platform::SerialDeviceFactory& devices, platform::TimerService& timers,
                             platform::InputWatchService* watches)
    : TZidurivaComm(devices.CreateDevice(), timers, watches) {}

// Both images start as kRegisterCount zeros. The cycle stays idle (step 0) until RestartCycle.
TZidurivaComm::TZidurivaComm(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                             platform::InputWatchService* watches)
    : link::TMODBUS(std::move(device), timers, kCapacity, watches),
      MeterImage(reg::kRegisterCount, 0),
      TargetImage(reg::kRegisterCount, 0),
      jobTimer_(timers.CreateTimer()),
      streamTimer_(timers.CreateTimer()) {
    // The job machine ticks from construction on. The stream timer gets only its handler here and
    // is left disabled.
    jobTimer_->SetInterval(kJobIntervalMs);
    jobTimer_->SetOnTimer([this] { JobTick(); });
    jobTimer_->SetEnabled(true);
    streamTimer_->SetOnTimer([this] { StreamTick(); });
}

TZidurivaComm::~TZidurivaComm() {
    // No tick may reach a half-destroyed object.
    for (auto* timer : {jobTimer_.get(), streamTimer_.get()}) {
        timer->SetEnabled(false);
        timer->SetOnTimer(nullptr);
    }
}

double TZidurivaComm::CoefficientValue() const {
    return meter1::CoefficientValue(MeterImage);
}
double TZidurivaComm::MinCoefficientValue() const {
    return meter1::MinCoefficientValue(MeterImage);
}
double TZidurivaComm::TemperatureValue() const {
    return meter1::TemperatureValue(MeterImage);
}
std::string TZidurivaComm::FirmwareVersionText() const {
    return meter1::FirmwareVersionText(MeterImage);
}

void TZidurivaComm::ClearSpectrum() {
    LiveSpectrum.Clear();
}
void TZidurivaComm::SaveBackup() {
    BackupSpectrum = LiveSpectrum;
}
void TZidurivaComm::RestoreBackup() {
    LiveSpectrum = BackupSpectrum;
}

void TZidurivaComm::RestartCycle() {
    // The answer of a request sent before must not be taken for the new one's.
    StopAnswerTimer();
    Purge();
    cycleStep_ = 1;
    SendStep();
}

// Wraps round: step 11 gives 11 % 11 + 1 = 1. Step 6 is skipped while a chunk is requested or
// received, and step 9 is skipped until one is received. The request therefore goes out once, step
// 8 polls until the answer arrives, and only then is the chunk released.
void TZidurivaComm::NextStep() {
    cycleStep_ = cycleStep_ % kCycleSteps + 1;
    if (cycleStep_ == kRequestChunkStep && spectrumRequest_ != 0)
        cycleStep_ = kRequestChunkStep + 1;
    if (cycleStep_ == kReleaseChunkStep && spectrumRequest_ != 2)
        cycleStep_ = kReleaseChunkStep + 1;
    SendStep();
}

void TZidurivaComm::SendStep() {
    const CycleRow& row = RowOf(cycleStep_);
    switch (row.request) {
        case Request::CommandData:
            SendCommandData();
            break;
        case Request::CommandCode:
            SendCommandCode();
            break;
        case Request::Read:
            ReadRegisters(row.start, row.count);
            break;
        case Request::RequestChunk: {
            spectrumRequest_ = 1;
            // Channel and chunk start go into two consecutive registers starting at
            // SpectrumChannel.
            const uint16_t chunk[] = {chunkChannel_, static_cast<uint16_t>(chunkStart_)};
            WriteBlock(reg::SpectrumChannel, chunk);
            break;
        }
        case Request::ReleaseChunk: {
            spectrumRequest_ = 0;
            const uint16_t release[] = {0};
            WriteBlock(reg::SpectrumChannel, release);
            break;
        }
        case Request::ReadTable:
            ReadRegisters(static_cast<uint16_t>(reg::TableStart(tableIndex_)), row.count);
            break;
    }
}

// When no command is pending, or the command has no data registers, step 1 reads the measurement
// block instead.
void TZidurivaComm::SendCommandData() {
    // Only the command pending now belongs to this round; one recorded later waits for the next.
    carriedSerial_ = command_.kind != 0 ? command_.serial : 0;
    if (carriedSerial_ != 0 && command_.dataStart >= 0) {
        WriteBlock(static_cast<uint16_t>(command_.dataStart), command_.params);
    } else {
        ReadRegisters(reg::MeasurementBlockStart, reg::MeasurementBlockCount);
    }
}

// If the command was replaced after step 1, the serials differ and only the access code is
// written. The new command's code is never sent without its data.
void TZidurivaComm::SendCommandCode() {
    if (CarriesPendingCommand()) {
        const uint16_t code[] = {command_.codeValue};
        WriteBlock(command_.codeRegister, code);
    } else {
        const uint16_t access[] = {kAccessCode};
        WriteBlock(reg::AccessRegister, access);
    }
}

// True only while the command carried at step 1 is still the pending one; Record gives every new
// command a fresh serial.
bool TZidurivaComm::CarriesPendingCommand() const {
    return carriedSerial_ != 0 && command_.kind != 0 && command_.serial == carriedSerial_;
}

// Values go to consecutive registers: start 24 with three values writes 24, 25 and 26.
void TZidurivaComm::WriteBlock(uint16_t start, std::span<const uint16_t> values) {
    ClearWriteList();
    for (size_t i = 0; i < values.size(); ++i)
        AddRegister(static_cast<uint16_t>(start + i), values[i]);
    WriteRegisters();
}

// Answers that arrive before RestartCycle are passed to the link but do not drive the cycle.
void TZidurivaComm::DoRegistersRead(uint16_t start, uint16_t count) {
    linkOk_ = true;
    link::TMODBUS::DoRegistersRead(start, count);
    if (cycleStep_ == 0)
        return;
    if (cycleStep_ == kScanBlockStep)
        RestartSweepIfScanChanged();
    StoreRead(start, count);
    HandleBlockRead();
    NextStep();
}

// The code write at step 2 completed the carried command, so it is cleared. JobTick waits while a
// command is pending and can then go on.
void TZidurivaComm::DoRegistersWritten(uint16_t start, uint16_t count) {
    linkOk_ = true;
    link::TMODBUS::DoRegistersWritten(start, count);
    if (cycleStep_ == 0)
        return;
    if (cycleStep_ == 2 && CarriesPendingCommand())
        command_ = TPendingCommand{};
    NextStep();
}

// A failed request still advances the cycle; its step comes round again in the next round.
void TZidurivaComm::DoError(uint8_t functionCode, uint8_t resultCode) {
    linkOk_ = false;
    link::TMODBUS::DoError(functionCode, resultCode);
    if (cycleStep_ == 0)
        return;
    // A spectrum request the meter may never have seen is asked again, or the sweep would wait
    // for its answer for ever.
    if (cycleStep_ == kRequestChunkStep)
        spectrumRequest_ = 0;
    NextStep();
}

// Registers beyond the image are not stored.
void TZidurivaComm::StoreRead(uint16_t start, uint16_t count) {
    for (int i = 0; i < count && start + i < reg::kRegisterCount; ++i)
        MeterImage[static_cast<size_t>(start + i)] = GetRegister(static_cast<uint16_t>(start + i));
}

// A new scan range starts the sweep again at its start, on channel 1, with the last-chunk flag
// cleared.
void TZidurivaComm::RestartSweepIfScanChanged() {
    const bool changed = std::any_of(std::begin(kScanRegisters), std::end(kScanRegisters), [this](int index) {
        return GetRegister(static_cast<uint16_t>(index)) != MeterImage[static_cast<size_t>(index)];
    });
    if (!changed)
        return;
    chunkStart_ = GetRegister(reg::ScanStart);
    chunkChannel_ = 1;
    lastChunk_ = false;
}

// Measurement, scan, algorithm and configuration reads release a job waiting for this step. The
// spectrum window and tables return early because they are handled separately.
void TZidurivaComm::HandleBlockRead() {
    switch (RowOf(cycleStep_).block) {
        case Block::Measurement:
            tablePoints_ = static_cast<uint8_t>(TablePointsOf(MeterImage));
            Raise(OnMeasurement);
            break;
        case Block::Scan:
            Raise(OnScanBlock);
            break;
        case Block::Algorithm:
            Raise(OnAlgorithmBlock);
            break;
        case Block::Configuration:
            Raise(OnConfigurationBlock);
            break;
        case Block::SpectrumWindow:
            HandleSpectrumWindow();
            return;
        case Block::Table:
            HandleTableRead();
            return;
        case Block::None:
            return;
    }
    ReleaseWait(cycleStep_);
}

// A wait ends only after the command has been delivered and cleared. A read that came before step
// 2 wrote the code proves nothing.
void TZidurivaComm::ReleaseWait(int step) {
    if (waitStep_ == step && command_.kind == 0)
        waitStep_ = 0;
}

// Tables 1 to 4 release wait steps 12 to 15, and the index cycles 1, 2, 3, 4, 1.
void TZidurivaComm::HandleTableRead() {
    const int table = tableIndex_;
    if (OnTable)
        OnTable(table);
    ReleaseWait(table + 11);
    tableIndex_ = static_cast<uint8_t>(table % 4 + 1);
}

// Setting spectrumRequest_ to 2 lets NextStep run step 9, which releases the chunk.
void TZidurivaComm::HandleSpectrumWindow() {
    const uint16_t answer = MeterImage[reg::SpectrumChannel];
    if (answer <= kChunkReadyBase)
        return;  // not ready: step 8 polls again next round
    spectrumRequest_ = 2;
    // The chunk start is taken from the meter's answer, not from chunkStart_.
    const int start = MeterImage[reg::SpectrumStart];
    const int step = MeterImage[reg::ScanStep];
    if (start < kLastChunkStart)
        StoreChunk(answer, start, step);
    AdvanceChunk(step);
}

// The channel is the answer minus 80, so 82 gives channel 2. Points lie at start, start + step and
// so on. A point that LiveSpectrum refuses raises no callback.
void TZidurivaComm::StoreChunk(uint16_t answerCode, int start, int step) {
    const int channel = answerCode - kChunkReadyBase;
    if (channel < 1 || channel > 3)
        return;
    for (int i = 0; i < reg::SpectrumChunk; ++i) {
        const int code = start + i * step;
        if (!LiveSpectrum.Store(code, static_cast<SpectrumChannel>(channel),
                                MeterImage[reg::SpectrumValues + i]))
            continue;
        if (OnSpectrumPoint)
            OnSpectrumPoint(answerCode, code);
    }
}

// With scan 100 to 1000 and step 10, a chunk spans 450. Starts then go 100, 550 and 1000; since
// 1000 + 450 > 1000, the start is set back to 550 and marked last. The next advance returns to 100
// on the next channel.
void TZidurivaComm::AdvanceChunk(int step) {
    const int scanStart = MeterImage[reg::ScanStart];
    const int scanEnd = MeterImage[reg::ScanEnd];
    const int span = reg::SpectrumChunk * step;
    chunkStart_ += span;
    if (lastChunk_) {
        chunkStart_ = scanStart;
        // Channels cycle 1, 2, 3, 1.
        chunkChannel_ = static_cast<uint8_t>(chunkChannel_ % 3 + 1);
        lastChunk_ = false;
    }
    if (chunkStart_ + span > scanEnd) {
        // The last chunk of a pass ends one step below the scan end and overlaps the one before;
        // a range narrower than a chunk starts at 0 rather than at a code that wraps round.
        chunkStart_ = std::max(0, scanEnd - span);
        lastChunk_ = true;
    }
}

// Callbacks are empty until bound, so each one is tested before it is called.
void TZidurivaComm::Raise(const std::function<void()>& callback) const {
    if (callback)
        callback();
}

}  // namespace zid::meter1
