/*
 * A MODBUS RTU slave port driven by a polling timer. Each tick compares the queued byte count with
 * the previous tick's count, and a request counts as complete once the count stops growing. The
 * complete request is read into the port's frame buffer, checked with CheckRequest, and answered
 * in place with AnswerRequest. Start purges the queues and arms the timer, and Stop disarms it.
 * The register array is only referenced, and every problem goes through DoError to OnError.
 */
#include "link/ModbusSlave.h"

#include <algorithm>

namespace zid::link {

namespace {
// Tick period passed to SetInterval. The last byte of a request is followed by one tick that sees
// growth and one that sees none, so a request is taken 40 to 80 ms after it ends.
constexpr int kPollInterval = 40;
}  // namespace

// AnswerRequest takes the frame buffer as a fixed-extent span of kRtuFrameSize bytes, so the
// buffer must have exactly that size for the conversion to compile.
static_assert(kFrameBufferSize == kRtuFrameSize);

TMODBUSSlave::TMODBUSSlave(std::unique_ptr<platform::SerialDevice> device, platform::TimerService& timers,
                           const TArrayOfRegisters& registers, size_t registerCount)
    : TCOMPort(std::move(device)),
      registers_(registers),
      registerCount_(registerCount),
      pollTimer_(timers.CreateTimer()) {
    // The timer starts disabled, so no tick runs before Start.
    pollTimer_->SetEnabled(false);
    pollTimer_->SetInterval(kPollInterval);
    pollTimer_->SetOnTimer([this] { PollTick(); });
}

TMODBUSSlave::TMODBUSSlave(platform::SerialDeviceFactory& devices, platform::TimerService& timers,
                           const TArrayOfRegisters& registers, size_t registerCount)
    : TMODBUSSlave(devices.CreateDevice(), timers, registers, registerCount) {}

// The timer callback captures this, so it is disabled and cleared before the members go away.
TMODBUSSlave::~TMODBUSSlave() {
    pollTimer_->SetEnabled(false);
    pollTimer_->SetOnTimer(nullptr);
}

void TMODBUSSlave::Start() {
    Purge();
    // After the purge nothing is queued: a count left from before would make the first tick
    // take a request that is still arriving for a complete one.
    lastCount_ = 0;
    pollTimer_->SetEnabled(true);
    running_ = true;
}

void TMODBUSSlave::Stop() {
    pollTimer_->SetEnabled(false);
    running_ = false;
}

// Example: an 8-byte request arrives over two ticks. The first tick sees 3 bytes and stores 3, the
// second sees 8 and stores 8, and the third sees 8 again, resets the count and handles the 8
// bytes.
void TMODBUSSlave::PollTick() {
    const size_t count = BytesAvailable();
    if (count == 0)
        return;
    if (count > lastCount_) {
        lastCount_ = count;  // still arriving
        return;
    }
    lastCount_ = 0;
    // 256 or more queued bytes cannot fit the frame buffer, so they are all discarded without any
    // report.
    if (count >= kFrameBufferSize) {
        Purge();
        return;
    }
    TFrameBuffer& frame = FrameBuffer();
    ReadBytes(frame.data(), count);
    // For Ignore the bytes have already been read, so a frame for another address is simply
    // dropped.
    const SlaveAction checked = CheckRequest(frame.data(), count, Settings().SlaveAddress);
    if (checked.kind == SlaveAction::Kind::Error)
        DoError(checked.functionCode, checked.resultCode);
    else if (checked.kind == SlaveAction::Kind::Handle)
        HandleRequest();
}

void TMODBUSSlave::HandleRequest() {
    // The span is the smaller of registerCount_ and the array size: a count of 234 over a
    // 200-element array exposes 200.
    const std::span<const uint16_t> shared(registers_.data(), std::min(registerCount_, registers_.size()));
    const SlaveAction action = AnswerRequest(FrameBuffer(), shared);
    if (action.kind == SlaveAction::Kind::Reply)
        WriteBytes(FrameBuffer().data(), action.replyLength);
    else if (action.kind == SlaveAction::Kind::Error)
        DoError(action.functionCode, action.resultCode);
}

void TMODBUSSlave::DoError(uint8_t functionCode, uint8_t resultCode) {
    if (OnError)
        OnError(functionCode, resultCode);
}

}  // namespace zid::link
