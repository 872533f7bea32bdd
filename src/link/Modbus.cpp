/*
 * Drives MODBUS requests through the port. Each request is built into the port's FrameBuffer and
 * sent through the answer receiver with a completeness rule fixed to its expected length. The
 * receiver's single OnAnswer is checked by CheckAnswer and turned into one notification. Function
 * code, start, count and expected length stay in members from the send until the answer, so a new
 * request overwrites them, and the write list shares startAddress_ and registerCount_ with reads.
 * ApplySettings and Close extend the port's versions to pass on the answer time and to cancel the
 * wait.
 */
#include "link/Modbus.h"

#include <algorithm>

namespace zid::link {

namespace {
/// The answer time until settings are applied.
constexpr int kInitialAnswerTime = 100;
}  // namespace

TMODBUS::TMODBUS(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                 uint8_t capacity, platform::InputWatchService* watches)
    : TCOMPort(std::move(device)),
      capacity_(capacity),
      registers_(capacity, 0),
      receiver_(*this, timers, watches) {
    receiver_.SetAnswerTime(kInitialAnswerTime);
    receiver_.OnAnswer = [this] { AnswerReceived(); };
    // SlaveAddress is 1 in a default record already (the current settings after construction).
}

TMODBUS::TMODBUS(platform::SerialDeviceFactory& devices, platform::TimerService& timers, uint8_t capacity,
                 platform::InputWatchService* watches)
    : TMODBUS(devices.CreateDevice(), timers, capacity, watches) {}

TMODBUS::~TMODBUS() {
    // Cleared before Cancel so that no answer can reach AnswerReceived once destruction has begun.
    receiver_.OnAnswer = nullptr;
    receiver_.Cancel();
}

void TMODBUS::ApplySettings(const TPortSettings& settings) {
    TCOMPort::ApplySettings(settings);
    // When the inherited step throws RangeError, these lines are skipped and the answer time and
    // take-when-complete setting stay as they were.
    receiver_.SetAnswerTime(settings.TimeOut);
    receiver_.SetTakeWhenComplete(settings.AnswerWhenComplete);
}

void TMODBUS::Close() {
    // An answer that can no longer come must not be reported as silence later.
    receiver_.Cancel();
    TCOMPort::Close();
}

int TMODBUS::AnswerTimeout() const {
    return receiver_.AnswerTime();
}

void TMODBUS::ReadRegisters(uint16_t start, uint16_t count) {
    functionCode_ = 3;
    startAddress_ = start;
    registerCount_ = count;
    const size_t length = BuildReadRequest(FrameBuffer(), Settings().SlaveAddress, start, count);
    // Example: 10 registers give 2*10+5 = 25 bytes: address, function, byte count, 20 data bytes
    // and the CRC.
    expectedLength_ = ReadAnswerLength(count);
    SendRequest(length);
}

void TMODBUS::ClearWriteList() {
    startAddress_ = 0;
    registerCount_ = 0;
}

void TMODBUS::AddRegister(uint16_t index, uint16_t value) {
    if (registerCount_ >= capacity_)
        return;
    // The first register added fixes the start, and later ones must fall within capacity_
    // registers of it. With capacity 48 and start 100, index 147 is kept, while 148 and 99 are
    // dropped.
    const uint16_t start = registerCount_ == 0 ? index : startAddress_;
    if (index < start || index - start >= capacity_)
        return;
    startAddress_ = start;
    registers_[index - start] = value;
    ++registerCount_;
}

void TMODBUS::WriteRegisters() {
    functionCode_ = 16;
    const size_t count = std::min<size_t>(registerCount_, registers_.size());
    const size_t length = BuildWriteRequest(FrameBuffer(), Settings().SlaveAddress, startAddress_,
                                            std::span<const uint16_t>(registers_.data(), count));
    // The function 16 answer holds address, function, start, count and CRC: 8 bytes.
    expectedLength_ = 8;
    SendRequest(length);
}

void TMODBUS::SendRequest(size_t length) {
    // Copied into the lambda so the rule keeps this request's length, whatever later happens to
    // the member.
    const uint16_t expected = expectedLength_;
    receiver_.Send(FrameBuffer().data(), length, [expected](const uint8_t* frame, size_t received) {
        return CompleteAnswerLength(expected, frame, received);
    });
}

uint16_t TMODBUS::GetRegister(uint16_t index) const {
    // Bounded by the buffer size, not by the last count, so an index inside the buffer but past
    // the last read returns whatever was stored there earlier.
    if (index < startAddress_ || static_cast<size_t>(index - startAddress_) >= registers_.size())
        return 0;
    return registers_[index - startAddress_];
}

void TMODBUS::StopAnswerTimer() {
    receiver_.Cancel();
}

void TMODBUS::AnswerReceived() {
    const TFrameBuffer& frame = FrameBuffer();
    const size_t length = receiver_.Received();
    const AnswerResult result = CheckAnswer(functionCode_, expectedLength_, frame.data(), length);
    switch (result.kind) {
        case AnswerResult::Kind::RegistersRead:
            // A count the buffer cannot hold stores what fits; GetRegister guards the rest.
            CopyAnswerRegisters(
                frame.data(), length,
                std::span<uint16_t>(registers_.data(), std::min<size_t>(registerCount_, capacity_)));
            DoRegistersRead(startAddress_, registerCount_);
            break;
        case AnswerResult::Kind::RegistersWritten:
            DoRegistersWritten(startAddress_, registerCount_);
            break;
        case AnswerResult::Kind::Error:
            DoError(functionCode_, result.resultCode);
            break;
    }
}

void TMODBUS::DoError(uint8_t functionCode, uint8_t resultCode) {
    if (OnError)
        OnError(functionCode, resultCode);
}

void TMODBUS::DoDiagnostics() {
    if (OnDiagnostics)
        OnDiagnostics();
}

void TMODBUS::DoRegistersRead(uint16_t start, uint16_t count) {
    if (OnRegistersRead)
        OnRegistersRead(start, count);
}

void TMODBUS::DoRegistersWritten(uint16_t start, uint16_t count) {
    if (OnRegistersWritten)
        OnRegistersWritten(start, count);
}

void TMODBUS::DoCoilsRead(uint16_t start, uint16_t count) {
    if (OnCoilsRead)
        OnCoilsRead(start, count);
}

}  // namespace zid::link
