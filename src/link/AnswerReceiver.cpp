#include "link/AnswerReceiver.h"

#include <algorithm>
#include <array>

#include "link/LineTiming.h"

namespace zid::link {

namespace {
/// Bytes taken per answer; more stay queued in the driver (and are discarded before the next
/// request).
constexpr size_t kMaxAnswerRead = 255;

uint32_t BaudRateOf(const TPortSettings& settings) {
    return settings.BaudRate < BaudRates.size() ? BaudRates[settings.BaudRate] : BaudRates[5];
}
}  // namespace

TAnswerReceiver::TAnswerReceiver(TCOMPort& port, platform::TimerService& timers,
                                 platform::InputWatchService* watches)
    : port_(port), answerTimer_(timers.CreateTimer()), gapTimer_(timers.CreateTimer()) {
    answerTimer_->SetOnTimer([this] { AnswerTimeElapsed(); });
    gapTimer_->SetOnTimer([this] { GapElapsed(); });
    if (watches) {
        watch_ = port_.CreateInputWatch(*watches);
        watch_->SetOnReady([this] { InputReady(); });
    }
}

TAnswerReceiver::~TAnswerReceiver() {
    // No tick and no watch may reach a half-destroyed object.
    StopWaiting();
    answerTimer_->SetOnTimer(nullptr);
    gapTimer_->SetOnTimer(nullptr);
    if (watch_)
        watch_->SetOnReady(nullptr);
}

void TAnswerReceiver::Send(const uint8_t* request, size_t length, CompleteLength completeLength) {
    StopWaiting();
    DiscardStaleInput();
    const bool written = port_.IsOpen() && port_.WriteBytes(request, length);
    completeLength_ = std::move(completeLength);
    received_ = 0;
    waiting_ = true;
    // The write returns while the bytes are still going out: the answer time starts after them.
    const int64_t transmission = written ? port_.TransmitRemainingMicroseconds() : 0;
    answerTimer_->SetInterval(std::max(answerTime_, 0) + CeilMilliseconds(transmission));
    answerTimer_->SetEnabled(true);
    if (written && takeWhenComplete_ && watch_)
        watch_->SetEnabled(true);
}

void TAnswerReceiver::Cancel() {
    StopWaiting();
}

void TAnswerReceiver::DiscardStaleInput() {
    size_t stale = port_.BytesAvailable();
    std::array<uint8_t, kFrameBufferSize> scratch{};
    while (stale > 0) {
        const size_t chunk = std::min(stale, scratch.size());
        if (!port_.ReadBytes(scratch.data(), chunk))
            break;
        discarded_ += chunk;
        stale -= chunk;
    }
}

bool TAnswerReceiver::ReadArrived() {
    const size_t available = port_.BytesAvailable();
    const size_t take = std::min(available, kMaxAnswerRead - received_);
    if (take == 0)
        return false;
    if (!port_.ReadBytes(port_.FrameBuffer().data() + received_, take))
        return false;
    received_ += take;
    return true;
}

void TAnswerReceiver::InputReady() {
    if (!waiting_)
        return;
    // Nothing to read although the watch fired (a line that hung up): the watch would fire again
    // at once, so the answer time decides from here on.
    if (!ReadArrived()) {
        watch_->SetEnabled(false);
        return;
    }
    // No room left: nothing more is read, but an answer of exactly the buffer's size is complete.
    if (received_ >= kMaxAnswerRead)
        watch_->SetEnabled(false);
    if (Complete()) {
        // Quiet is counted from the last byte: the gap starts again with every arrival.
        const TPortSettings& settings = port_.Settings();
        gapTimer_->SetInterval(CeilMilliseconds(InterFrameGapMicroseconds(BaudRateOf(settings))));
        gapTimer_->SetEnabled(false);
        gapTimer_->SetEnabled(true);
    }
}

bool TAnswerReceiver::Complete() const {
    if (received_ == 0)
        return false;
    const size_t wanted = completeLength_ ? completeLength_(port_.FrameBuffer().data(), received_) : 0;
    return received_ >= wanted;
}

void TAnswerReceiver::GapElapsed() {
    gapTimer_->SetEnabled(false);
    // Bytes the watch has not reported yet mean the line was not quiet after all.
    if (received_ < kMaxAnswerRead && ReadArrived()) {
        gapTimer_->SetEnabled(true);
        return;
    }
    Finish();
}

void TAnswerReceiver::AnswerTimeElapsed() {
    if (received_ < kMaxAnswerRead)
        ReadArrived();
    Finish();
}

void TAnswerReceiver::StopWaiting() {
    waiting_ = false;
    answerTimer_->SetEnabled(false);
    gapTimer_->SetEnabled(false);
    if (watch_)
        watch_->SetEnabled(false);
}

void TAnswerReceiver::Finish() {
    StopWaiting();
    if (OnAnswer)
        OnAnswer();
}

}  // namespace zid::link
