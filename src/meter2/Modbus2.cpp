/*
 * Runs MODBUS requests over a serial port and receives replies one of two ways: with
 * AnswerWhenComplete a receiver sends the request and calls back with the whole reply, otherwise
 * the request is written directly and a poll timer watches the byte count until it stops growing
 * or the timeout passes. Both paths check the reply with CheckReply and pass it to HandleReply,
 * which fills replyBuffer_ and fires the matching On event; every failure goes through DoError.
 * The read window set before a request is shared state that HandleReply and ReplyRegister depend
 * on.
 */
#include "meter2/Modbus2.h"

#include <algorithm>

#include "link/ModbusResult.h"
#include "meter2/Modbus2Frame.h"

namespace zid::meter2 {

TMODBUS2::TMODBUS2(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                   uint8_t capacity, platform::InputWatchService* watches)
    : TCOMPort(std::move(device)),
      replyBuffer_(capacity, 0),
      pollTimer_(timers.CreateTimer()),
      receiver_(*this, timers, watches),
      hasWatch_(watches != nullptr) {
    // The timer stays off until SendRequest starts polling for a reply.
    pollTimer_->SetEnabled(false);
    pollTimer_->SetInterval(kPollInterval);
    pollTimer_->SetOnTimer([this] { PollTick(); });
    receiver_.OnAnswer = [this] { ReceiverAnswered(); };
    slaveAddress_ = Settings().SlaveAddress;
}

TMODBUS2::TMODBUS2(platform::SerialDeviceFactory& devices, platform::TimerService& timers, uint8_t capacity,
                   platform::InputWatchService* watches)
    : TMODBUS2(devices.CreateDevice(), timers, capacity, watches) {}

TMODBUS2::~TMODBUS2() {
    // No tick and no answer may reach a half-destroyed object.
    pollTimer_->SetEnabled(false);
    pollTimer_->SetOnTimer(nullptr);
    receiver_.OnAnswer = nullptr;
    receiver_.Cancel();
}

void TMODBUS2::ApplySettings(const link::TPortSettings& settings) {
    TCOMPort::ApplySettings(settings);
    slaveAddress_ = settings.SlaveAddress;
    answerWhenComplete_ = settings.AnswerWhenComplete;
    receiver_.SetTakeWhenComplete(settings.AnswerWhenComplete);
    // The timeout is stored as a count of polls, so it must be recomputed whenever settings
    // change.
    SetTimeout(settings.TimeOut);
}

void TMODBUS2::SetTimeout(int milliseconds) {
    // Integer division rounds down and the floor is one poll: were the interval 10 ms, 95 ms would
    // give 9 polls and 5 ms would give 1.
    timeoutPolls_ = std::max(milliseconds / kPollInterval, 1);
    emptyPolls_ = 0;
}

void TMODBUS2::ReadHoldingRegisters(uint16_t start, uint16_t count) {
    SetReadWindow(start, count);
    SendRequest(3, link::BuildReadRequest(FrameBuffer(), slaveAddress_, start, count));
}

void TMODBUS2::WriteMultipleRegisters(uint16_t start, uint16_t count, const TArrayOfRegisters& values) {
    TArrayOfRegisters sent(count, 0);
    // Exactly count registers are sent: missing values go out as zero and extra values are
    // ignored.
    std::copy_n(values.begin(), std::min<size_t>(count, values.size()), sent.begin());
    SendRequest(16, link::BuildWriteRequest(FrameBuffer(), slaveAddress_, start, sent));
}

void TMODBUS2::ClearReadWindow() {
    SetReadWindow(0, 0);
}

void TMODBUS2::SetReadWindow(uint16_t start, uint16_t count) {
    windowStart_ = start;
    windowCount_ = count;
}

uint16_t TMODBUS2::ReplyRegister(uint16_t reg) const {
    // A register outside the buffer reads as 0 instead of indexing past it.
    if (reg < windowStart_ || static_cast<size_t>(reg - windowStart_) >= replyBuffer_.size())
        return 0;
    return replyBuffer_[reg - windowStart_];
}

bool TMODBUS2::Polling() const {
    return pollTimer_->Enabled() || receiver_.Waiting();
}

void TMODBUS2::SendRequest(uint8_t function, size_t length) {
    functionCode_ = function;
    // Both counters restart so each request gets its own full timeout and growth check.
    emptyPolls_ = 0;
    previousBytes_ = 0;
    if (!IsOpen()) {
        DoError(function, link::kNoAnswer);
        return;
    }
    if (AnswersWhenComplete()) {
        // The same timeout as the polls would count; the receiver starts it after the request.
        receiver_.SetAnswerTime(timeoutPolls_ * kPollInterval);
        receiver_.Send(FrameBuffer().data(), length, [this](const uint8_t* frame, size_t received) {
            return ExpectedReplyLength(functionCode_, windowCount_, frame, received);
        });
        return;
    }
    if (!WriteBytes(FrameBuffer().data(), length)) {
        DoError(function, link::kNoAnswer);
        return;
    }
    pollTimer_->SetEnabled(true);
}

void TMODBUS2::ReceiverAnswered() {
    const size_t received = receiver_.Received();
    // Zero bytes means the receiver's answer time ran out with nothing received.
    if (received == 0) {
        DoError(functionCode_, link::kNoAnswer);
        return;
    }
    // The receiver keeps at most 255 bytes and discards the rest before the next request.
    if (received >= kMaxReplyLength && BytesAvailable() > 0) {
        DoError(functionCode_, link::kWrongAnswerLength);
        return;
    }
    const TReplyCheck check = CheckReply(functionCode_, windowCount_, FrameBuffer().data(), received);
    if (check.kind == TReplyCheck::Kind::Error) {
        DoError(functionCode_, check.code);
        return;
    }
    HandleReply(received);
}

void TMODBUS2::PollTick() {
    const size_t waiting = BytesAvailable();
    if (waiting == 0) {
        // Empty polls count up from the request; once they reach timeoutPolls_ the timer stops and
        // the request fails.
        if (++emptyPolls_ >= timeoutPolls_) {
            pollTimer_->SetEnabled(false);
            DoError(functionCode_, link::kNoAnswer);
        }
        return;
    }
    // A reply counts as complete only once a poll sees no growth over the previous count.
    if (waiting > previousBytes_) {
        previousBytes_ = waiting;  // still arriving
        return;
    }
    pollTimer_->SetEnabled(false);
    FinishReply(waiting);
}

void TMODBUS2::FinishReply(size_t waiting) {
    link::TFrameBuffer& frame = FrameBuffer();
    const size_t kept = std::min(waiting, kMaxReplyLength);
    ReadBytes(frame.data(), kept);
    // A reply too long for the buffer is read to its end, so it cannot spoil the next one.
    for (size_t rest = waiting - kept; rest > 0;) {
        uint8_t scratch[link::kFrameBufferSize];
        const size_t part = std::min(rest, sizeof scratch);
        if (!ReadBytes(scratch, part))
            break;
        rest -= part;
    }
    // The check gets the full received length, not just the bytes kept in the frame buffer.
    const TReplyCheck check = CheckReply(functionCode_, windowCount_, frame.data(), waiting);
    if (check.kind == TReplyCheck::Kind::Error) {
        DoError(functionCode_, check.code);
        return;
    }
    HandleReply(waiting);
}

void TMODBUS2::HandleReply(size_t length) {
    const uint8_t* frame = FrameBuffer().data();
    switch (functionCode_) {
        case 3: {
            // At most windowCount_ registers are copied, and never more than replyBuffer_ holds.
            const size_t count = std::min<size_t>(windowCount_, replyBuffer_.size());
            link::CopyAnswerRegisters(frame, length, std::span<uint16_t>(replyBuffer_.data(), count));
            DoRegistersRead(windowStart_, windowCount_);
            break;
        }
        case 16:
            DoRegistersWritten(windowStart_, windowCount_);
            break;
        case 8:
            DoDiagnostics();
            break;
        case 1: {
            // Coil bits, least significant first, from byte 3 on.
            const size_t bits = std::min<size_t>({windowCount_, replyBuffer_.size(), 8 * (length - 5)});
            for (size_t bit = 0; bit < bits; ++bit)
                replyBuffer_[bit] = (frame[3 + bit / 8] >> (bit % 8)) & 1;
            DoCoilsRead(windowStart_, windowCount_);
            break;
        }
        default:
            break;
    }
}

// Each Do helper fires its event only when one is set.
void TMODBUS2::DoError(uint8_t function, uint8_t code) {
    if (OnError)
        OnError(function, code);
}

void TMODBUS2::DoDiagnostics() {
    if (OnDiagnostics)
        OnDiagnostics();
}

void TMODBUS2::DoRegistersRead(uint16_t start, uint16_t count) {
    if (OnRegistersRead)
        OnRegistersRead(start, count);
}

void TMODBUS2::DoRegistersWritten(uint16_t start, uint16_t count) {
    if (OnRegistersWritten)
        OnRegistersWritten(start, count);
}

void TMODBUS2::DoCoilsRead(uint16_t start, uint16_t count) {
    if (OnCoilsRead)
        OnCoilsRead(start, count);
}

}  // namespace zid::meter2
