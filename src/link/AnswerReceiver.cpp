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
    : port_(port),
      answerTimer_(timers.CreateTimer()),
      gapTimer_(timers.CreateTimer()),
      restTimer_(timers.CreateTimer()) {
    answerTimer_->SetOnTimer([this] { AnswerTimeElapsed(); });
    gapTimer_->SetOnTimer([this] { GapElapsed(); });
    restTimer_->SetOnTimer([this] { RestElapsed(); });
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
    restTimer_->SetOnTimer(nullptr);
    if (watch_)
        watch_->SetOnReady(nullptr);
}

void TAnswerReceiver::Send(const uint8_t* request, size_t length, CompleteLength completeLength) {
    StopTimers();
    DiscardStaleInput();
    const bool written = port_.IsOpen() && port_.WriteBytes(request, length);
    completeLength_ = std::move(completeLength);
    received_ = 0;
    waiting_ = true;
    // The write returns while the bytes are still going out: the answer time starts after them.
    const int64_t transmission = written ? port_.TransmitRemainingMicroseconds() : 0;
    answerTimer_->SetInterval(std::max(answerTime_, 0) + CeilMilliseconds(transmission));
    answerTimer_->SetEnabled(true);
    // The watch stays on from one request to the next: each switch wakes the event loop once more.
    if (watch_)
        watch_->SetEnabled(written && takeWhenComplete_);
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
    if (!waiting_) {
        watch_->SetEnabled(false);  // a late byte between requests waits for the next one
        return;
    }
    // Nothing to read although the watch fired (a line that hung up): the watch would fire again
    // at once, so the answer time decides from here on.
    if (!ReadArrived()) {
        watch_->SetEnabled(false);
        return;
    }
    // No room left: nothing more is read, but an answer of exactly the buffer's size is complete.
    if (received_ >= kMaxAnswerRead)
        watch_->SetEnabled(false);
    if (Complete())
        StartGap();
    else if (received_ < kMaxAnswerRead && RestUntilNearlyComplete())
        watch_->SetEnabled(false);
}

bool TAnswerReceiver::RestUntilNearlyComplete() {
    // A byte at a time, a long answer would wake the program a hundred times; its length is known
    // from its second byte (an exception is shorter), so the watch sleeps through most of it. It
    // wakes before the last byte can have arrived, so the gap is still counted from that byte.
    if (received_ < 2 || !completeLength_)
        return false;
    const size_t wanted = completeLength_(port_.FrameBuffer().data(), received_);
    if (wanted <= received_ + 1)
        return false;
    const TPortSettings& settings = port_.Settings();
    const int64_t rest = WireMicroseconds(wanted - received_ - 1, BaudRateOf(settings),
                                          BitsPerCharacter(settings.Parity, settings.StopBits));
    const int64_t milliseconds = rest / 1000;
    if (milliseconds < 1)
        return false;
    restTimer_->SetInterval(static_cast<int>(milliseconds));
    restTimer_->SetEnabled(true);
    return true;
}

void TAnswerReceiver::RestElapsed() {
    restTimer_->SetEnabled(false);
    // The watch reports the bytes that wait already, and every later one.
    if (waiting_)
        watch_->SetEnabled(true);
}

void TAnswerReceiver::StartGap() {
    // Quiet is counted from the last byte: the gap starts again with every arrival.
    const TPortSettings& settings = port_.Settings();
    gapTimer_->SetInterval(CeilMilliseconds(InterFrameGapMicroseconds(BaudRateOf(settings))));
    gapTimer_->SetEnabled(false);
    gapTimer_->SetEnabled(true);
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

void TAnswerReceiver::StopTimers() {
    waiting_ = false;
    answerTimer_->SetEnabled(false);
    gapTimer_->SetEnabled(false);
    restTimer_->SetEnabled(false);
}

void TAnswerReceiver::StopWaiting() {
    StopTimers();
    if (watch_)
        watch_->SetEnabled(false);
}

void TAnswerReceiver::Finish() {
    StopTimers();
    if (OnAnswer)
        OnAnswer();
}

}  // namespace zid::link
