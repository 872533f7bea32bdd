#include "meter2/ZidurivaComm2.h"

#include <algorithm>
#include <string>

#include "meter2/Modbus2Frame.h"
#include "meter2/ValueText.h"
#include "platform/Errors.h"

namespace zid::meter2 {

namespace {

// Refuses 0 as well as numbers above reg::kMaxTables, so RequestTable and WriteTable throw before
// Enqueue and leave the queue unchanged.
void CheckTable(int table) {
    if (table < 1 || table > reg::kMaxTables)
        throw platform::RangeError("Table " + std::to_string(table) + " is outside 1.." +
                                   std::to_string(reg::kMaxTables));
}

}  // namespace

// The register image starts as reg::kRegisterCount zeros. Both timers start disabled, so nothing
// is sent before Start.
TZidurivaComm2::TZidurivaComm2(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                               platform::InputWatchService* watches)
    : TMODBUS2(std::move(device), timers, kReplyCapacity, watches),
      RegisterImage(reg::kRegisterCount, 0),
      queueTimer_(timers.CreateTimer()),
      nextTimer_(timers.CreateTimer()) {
    queueTimer_->SetEnabled(false);
    queueTimer_->SetInterval(kQueueInterval);
    queueTimer_->SetOnTimer([this] { QueueTick(); });
    nextTimer_->SetEnabled(false);
    // Interval 0 makes this a next-turn timer; NextAtOnce disables it again each time it fires.
    nextTimer_->SetInterval(0);
    nextTimer_->SetOnTimer([this] { NextAtOnce(); });
}

TZidurivaComm2::TZidurivaComm2(platform::SerialDeviceFactory& devices, platform::TimerService& timers,
                               platform::InputWatchService* watches)
    : TZidurivaComm2(devices.CreateDevice(), timers, watches) {}

// The timer handlers capture this, so they are disabled and removed while the object is still
// whole.
TZidurivaComm2::~TZidurivaComm2() {
    queueTimer_->SetEnabled(false);
    queueTimer_->SetOnTimer(nullptr);
    nextTimer_->SetEnabled(false);
    nextTimer_->SetOnTimer(nullptr);
}

void TZidurivaComm2::Start() {
    Purge();
    // Set before the timer is enabled: ResumeQueue and NextAtOnce do nothing while running_ is
    // false.
    running_ = true;
    // With a request still in flight its completion resumes the queue: one request at a time.
    if (!inFlight_)
        queueTimer_->SetEnabled(true);
}

// The request in flight is left alone. When it finishes, ResumeQueue sees running_ false and keeps
// the queue tick off.
void TZidurivaComm2::Stop() {
    running_ = false;
    queueTimer_->SetEnabled(false);
    nextTimer_->SetEnabled(false);
}

// Example: with A in flight and B, C waiting, B and C get OnFailed(0) and the queue is empty. A is
// no longer at the front, so its reply pops nothing, and an error gives it up at once.
void TZidurivaComm2::ClearQueue() {
    // Taken out first: a handler may queue again.
    std::deque<std::shared_ptr<TRequest>> forgotten;
    // Swapping first means a request queued from an OnFailed handler lands in the new, empty
    // queue_. It survives and does not disturb this loop.
    forgotten.swap(queue_);
    for (const std::shared_ptr<TRequest>& request : forgotten) {
        // The one in flight still ends with its reply or its error.
        if (request != inFlight_ && request->OnFailed)
            request->OnFailed(0);
    }
}

void TZidurivaComm2::Enqueue(uint8_t kind, uint16_t start, uint16_t count, TArrayOfRegisters values,
                             TDoneEvent onDone, TFailEvent onFailed) {
    auto request = std::make_shared<TRequest>();
    request->Kind = kind;
    request->Start = start;
    request->Count = count;
    request->Values = std::move(values);
    request->OnDone = std::move(onDone);
    request->OnFailed = std::move(onFailed);
    // DoError decrements this on each failure; at 0 the request is given up.
    request->Tries = kTries;
    queue_.push_back(std::move(request));
    // An idle queue need not wait for its tick when replies are taken as soon as complete.
    if (running_ && AnswersWhenComplete() && !inFlight_)
        nextTimer_->SetEnabled(true);
}

void TZidurivaComm2::WriteBlock(uint16_t start, std::initializer_list<uint16_t> values, TDoneEvent onDone,
                                TFailEvent onFailed) {
    // The count is the list's length, so `start` and the registers after it are written in list
    // order in one function-16 request.
    Enqueue(16, start, static_cast<uint16_t>(values.size()), TArrayOfRegisters(values), std::move(onDone),
            std::move(onFailed));
}

void TZidurivaComm2::ReadMeasurements() {
    // Reads carry no events. Their data reaches RegisterImage in DoRegistersRead, and a failure is
    // only seen through the owner's DoError path.
    Enqueue(3, reg::MeasurementBlock.first, reg::MeasurementBlock.count, {}, {});
}

void TZidurivaComm2::ReadSetup() {
    Enqueue(3, reg::SetupBlock.first, reg::SetupBlock.count, {}, {});
}

void TZidurivaComm2::ReadTableCorrections() {
    Enqueue(3, reg::TableCorrectionsBlock.first, reg::TableCorrectionsBlock.count, {}, {});
}

void TZidurivaComm2::ReadMoistureShifts() {
    Enqueue(3, reg::MoistureShiftBlock.first, reg::MoistureShiftBlock.count, {}, {});
}

void TZidurivaComm2::ReadTableChecksums() {
    Enqueue(3, reg::TableChecksumBlock.first, reg::TableChecksumBlock.count, {}, {});
}

void TZidurivaComm2::RequestSpectrumChunk() {
    // Start and Count are unused: Send's default branch frames every kind that is not 3, 16, a
    // table write or a table read as a spectrum request.
    Enqueue(kSpectrumChunkFunction, 0, 0, {}, {});
}

void TZidurivaComm2::RequestTable(int table) {
    CheckTable(table);
    // The table number travels in Start and is narrowed to a byte in Send.
    Enqueue(kReadTableFunction, static_cast<uint16_t>(table), 0, {}, {});
}

void TZidurivaComm2::WriteTable(int table, const TTableImage& image, TDoneEvent onDone, TFailEvent onFailed) {
    CheckTable(table);
    Enqueue(kWriteTableFunction, static_cast<uint16_t>(table), 0, ImageWords(image), std::move(onDone),
            std::move(onFailed));
}

void TZidurivaComm2::WriteCalibrationFrequency(uint32_t kiloHertz, TDoneEvent onDone, TFailEvent onFailed) {
    // High word first. Example: 433920 kHz is 0x00069F00, written as {6, 40704} to CalibrationFreq
    // and the register after it.
    WriteBlock(reg::CalibrationFreq, {PairHigh(kiloHertz), PairLow(kiloHertz)}, std::move(onDone),
               std::move(onFailed));
}

void TZidurivaComm2::WriteScanRange(uint16_t startIndex, uint16_t stepCount, uint16_t step, TDoneEvent onDone,
                                    TFailEvent onFailed) {
    WriteBlock(reg::ScanStartIndex, {startIndex, stepCount, step}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteHardware(uint16_t delay, uint16_t amplification, uint16_t power,
                                   uint16_t normalization, TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::DigitizeDelay, {delay, amplification, power, normalization}, std::move(onDone),
               std::move(onFailed));
}

void TZidurivaComm2::WriteAlgorithm(uint16_t algorithm, uint16_t nonHorizontality, uint16_t depth,
                                    int16_t peakWidth, TDoneEvent onDone, TFailEvent onFailed) {
    // A negative width is sent in two's complement, so -3 is written as 65533.
    WriteBlock(reg::SearchAlgorithm, {algorithm, nonHorizontality, depth, static_cast<uint16_t>(peakWidth)},
               std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteAveraging(uint16_t count, uint16_t jump, uint16_t outliers, TDoneEvent onDone,
                                    TFailEvent onFailed) {
    WriteBlock(reg::AverageCount, {count, jump, outliers}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteTemperatureInput(uint16_t tempMin, uint16_t adcMin, uint16_t tempMax,
                                           uint16_t adcMax, TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::TempAtAdcMin, {tempMin, adcMin, tempMax, adcMax}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteCurrentInput1(uint16_t minValue, uint16_t minCode, uint16_t maxValue,
                                        uint16_t maxCode, TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::In1MinValue, {minValue, minCode, maxValue, maxCode}, std::move(onDone),
               std::move(onFailed));
}

void TZidurivaComm2::WriteCurrentInput2(uint16_t minValue, uint16_t minCode, uint16_t maxValue,
                                        uint16_t maxCode, TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::In2MinValue, {minValue, minCode, maxValue, maxCode}, std::move(onDone),
               std::move(onFailed));
}

void TZidurivaComm2::WriteCurrentOutput1(uint16_t mode, uint16_t fixedCode, uint16_t min, uint16_t max,
                                         TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::Out1Mode, {mode, fixedCode, min, max}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteCurrentOutput2(uint16_t mode, uint16_t fixedCode, uint16_t min, uint16_t max,
                                         TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::Out2Mode, {mode, fixedCode, min, max}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteDigitalOutput1(uint16_t mode, uint16_t level1, uint16_t level2, uint16_t hysteresis,
                                         TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::Dig1Mode, {mode, level1, level2, hysteresis}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteDigitalOutput2(uint16_t mode, uint16_t level1, uint16_t level2, uint16_t hysteresis,
                                         TDoneEvent onDone, TFailEvent onFailed) {
    WriteBlock(reg::Dig2Mode, {mode, level1, level2, hysteresis}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteRegister(uint16_t index, uint16_t value, TDoneEvent onDone, TFailEvent onFailed) {
    if (index >= reg::kRegisterCount)
        throw platform::RangeError("Register " + std::to_string(index) + " is outside the meter's 0..960");
    WriteBlock(index, {value}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::WriteRegisterRange(const TArrayOfRegisters& source, uint16_t first, uint16_t last,
                                        TDoneEvent onDone, TFailEvent onFailed) {
    // first > last is tested first, so last - first + 1 cannot wrap. Example: first 10, last 12
    // writes source[10..12] as a count of 3. The words are copied here, so later changes to
    // `source` do not reach the request.
    if (first > last || last >= reg::kRegisterCount || last >= source.size() ||
        last - first + 1u > link::kMaxWriteCount) {
        throw platform::RangeError("Registers " + std::to_string(first) + ".." + std::to_string(last) +
                                   " cannot be written in one request");
    }
    const auto count = static_cast<uint16_t>(last - first + 1);
    Enqueue(16, first, count, TArrayOfRegisters(source.begin() + first, source.begin() + last + 1),
            std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::SendCommand(uint16_t code, uint16_t arg1, uint16_t arg2, TDoneEvent onDone,
                                 TFailEvent onFailed) {
    // The code and both arguments go to CommandCode and the two registers after it in a single
    // write.
    WriteBlock(reg::CommandCode, {code, arg1, arg2}, std::move(onDone), std::move(onFailed));
}

void TZidurivaComm2::QueueTick() {
    // An empty queue leaves the timer running, so the next tick looks again.
    if (queue_.empty())
        return;
    // The request stays in queue_ while in flight, which is why QueueCount includes it.
    // FinishRequest or DoError removes it.
    inFlight_ = queue_.front();
    // Off until ResumeQueue, so a tick cannot send a second request before this one ends.
    queueTimer_->SetEnabled(false);
    Send(*inFlight_);
}

void TZidurivaComm2::Send(const TRequest& request) {
    link::RtuFrame frame = FrameBuffer();
    switch (request.Kind) {
        case 3:
            ReadHoldingRegisters(request.Start, request.Count);
            break;
        case 16:
            ClearReadWindow();
            WriteMultipleRegisters(request.Start, request.Count, request.Values);
            break;
        case kWriteTableFunction: {
            // The copy is padded with zeros to kTableImageWords. The fixed-extent span then always
            // covers the vector, even if Values is shorter.
            TArrayOfRegisters words = request.Values;
            words.resize(kTableImageWords, 0);
            const TTableImage image =
                ImageOfWords(std::span<const uint16_t, kTableImageWords>(words.data(), kTableImageWords));
            SendRequest(request.Kind, BuildTableWriteRequest(frame, SlaveAddress(),
                                                             static_cast<uint8_t>(request.Start), image));
            break;
        }
        case kReadTableFunction:
            SendRequest(request.Kind,
                        BuildTableReadRequest(frame, SlaveAddress(), static_cast<uint8_t>(request.Start)));
            break;
        default:
            SendRequest(request.Kind, BuildSpectrumRequest(frame, SlaveAddress()));
            break;
    }
}

void TZidurivaComm2::FinishRequest() {
    // Pops only when the front is this request. After ClearQueue the front may be a newly queued
    // one, which must stay.
    if (!queue_.empty() && queue_.front() == inFlight_)
        queue_.pop_front();
    inFlight_.reset();
}

void TZidurivaComm2::ResumeQueue() {
    if (!running_)
        return;
    // Re-enabled even with an empty queue, so requests queued later are found on the next tick.
    queueTimer_->SetEnabled(true);
    // The next request goes out on the event loop's next turn, once every handler of this reply
    // has returned: sending from inside them would reuse the frame buffer they still read, and a
    // closed port would recurse through the whole queue.
    if (AnswersWhenComplete() && !queue_.empty())
        nextTimer_->SetEnabled(true);
}

void TZidurivaComm2::NextAtOnce() {
    // One-shot: it disables itself. inFlight_ is checked because a queue tick may already have
    // sent the next request.
    nextTimer_->SetEnabled(false);
    if (running_ && !inFlight_)
        QueueTick();
}

void TZidurivaComm2::HandleReply(size_t length) {
    const uint8_t function = FunctionCode();
    TMODBUS2::HandleReply(length);
    const uint8_t* frame = FrameBuffer().data();
    // The table and spectrum functions are finished here, after the base class has handled the
    // reply. Other function codes need nothing more.
    switch (function) {
        case kWriteTableFunction:
            TableWritten(frame);
            break;
        case kReadTableFunction:
            TableRead(frame);
            break;
        case kSpectrumChunkFunction:
            ChunkArrived(frame);
            break;
        default:
            break;
    }
}

void TZidurivaComm2::TableWritten(const uint8_t* frame) {
    // Kept before FinishRequest resets inFlight_, so OnDone can still be called with the table
    // number (frame[3]) and the word after it.
    const std::shared_ptr<TRequest> request = inFlight_;
    FinishRequest();
    if (request && request->OnDone)
        request->OnDone(frame[3], WordAt(frame + 4));
    ResumeQueue();
}

void TZidurivaComm2::TableRead(const uint8_t* frame) {
    // CheckReply let only tables 0..56 through.
    const int table = frame[3];
    // Slot 0 always receives the image first, then it is copied into the table's own slot. The
    // event is given slot 0.
    std::copy_n(frame + 4, kTableImageSize, TableStore[0].begin());
    TableStore[static_cast<size_t>(table)] = TableStore[0];
    FinishRequest();
    if (OnTableReceived)
        OnTableReceived(table, TableStore[0]);
    ResumeQueue();
}

void TZidurivaComm2::ChunkArrived(const uint8_t* frame) {
    // CheckReply let at most 41 points through: 123 registers fit the reply buffer.
    const TChunkHeader header = ChunkHeader(frame);
    // Three words per point. Example: 41 points give 123 words, read from frame + 7 onwards at two
    // bytes each.
    const size_t count = 3u * header.count;
    // The window starts at 0, so ReplyRegister(3 × v + channel) reads point v of this chunk.
    SetReadWindow(0, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i)
        ReplyBuffer()[i] = WordAt(frame + 7 + 2 * i);
    FinishRequest();
    if (OnSpectrumChunk)
        OnSpectrumChunk(header.firstIndex, header.step, header.count);
    ResumeQueue();
}

void TZidurivaComm2::DoRegistersRead(uint16_t start, uint16_t count) {
    // Registers beyond the image's end are skipped instead of stored.
    for (size_t i = 0; i < count && start + i < RegisterImage.size(); ++i)
        RegisterImage[start + i] = ReplyRegister(static_cast<uint16_t>(start + i));
    // Finished before the base class's event, so that event sees the queue without this request.
    FinishRequest();
    TMODBUS2::DoRegistersRead(start, count);
    ResumeQueue();
}

void TZidurivaComm2::DoRegistersWritten(uint16_t start, uint16_t count) {
    const std::shared_ptr<TRequest> request = inFlight_;
    FinishRequest();
    if (request && request->OnDone)
        request->OnDone(start, count);
    TMODBUS2::DoRegistersWritten(start, count);
    ResumeQueue();
}

void TZidurivaComm2::DoError(uint8_t function, uint8_t code) {
    // A failed request with tries left stays first and goes out again at the next tick, unless
    // ClearQueue has forgotten it meanwhile.
    const std::shared_ptr<TRequest> request = inFlight_;
    const bool queued = request && !queue_.empty() && queue_.front() == request;
    // --Tries runs whenever there is a request, so a forgotten one is given up even with tries
    // left. Example: 3 tries means errors leave 2, then 1, then 0; the third error gives the
    // request up.
    const bool givenUp = request && (--request->Tries == 0 || !queued);
    if (givenUp)
        FinishRequest();
    // Also cleared when the request is kept, so the next tick's QueueTick sends the same front
    // request again.
    inFlight_.reset();
    TMODBUS2::DoError(function, code);
    // After the owner's OnError: the job that queued the request has the last word on the queue.
    if (givenUp && request->OnFailed)
        request->OnFailed(code);
    ResumeQueue();
}

}  // namespace zid::meter2
