#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "link/ComPort.h"
#include "platform/InputWatch.h"
#include "platform/Timer.h"

namespace zid::link {

/// Sends one request on a port and collects its answer in the port's FrameBuffer, for a master
/// of either meter generation. The answer time is the longest wait, counted from the computed end
/// of the request's transmission (the write itself never waits for the line). With an input watch
/// and "take when complete" on, the answer is taken as soon as it is complete and the line has
/// then been quiet for the inter-frame gap; otherwise when the answer time ends, as a meter that
/// needs its pauses expects. Every Send ends in exactly one OnAnswer, unless Cancel comes first.
class TAnswerReceiver {
public:
    /// The length a complete answer has, judged from its first `received` bytes; 0 when only the
    /// line's silence can tell (CompleteAnswerLength of ModbusFrame.h for MODBUS answers).
    using CompleteLength = std::function<size_t(const uint8_t* frame, size_t received)>;

    /// Timers come from `timers`; `watches` may be null (then every answer waits the answer time).
    /// Both must outlive this object, and so must `port`.
    TAnswerReceiver(TCOMPort& port, platform::TimerService& timers, platform::InputWatchService* watches);
    ~TAnswerReceiver();
    TAnswerReceiver(const TAnswerReceiver&) = delete;
    TAnswerReceiver& operator=(const TAnswerReceiver&) = delete;

    void SetAnswerTime(int milliseconds) { answerTime_ = milliseconds; }
    int AnswerTime() const { return answerTime_; }
    void SetTakeWhenComplete(bool on) { takeWhenComplete_ = on; }
    bool TakeWhenComplete() const { return takeWhenComplete_; }

    /// Discards what waits in the input (a late answer to an earlier request, counted in
    /// DiscardedBytes), writes the request and starts waiting. On a closed port, or when the write
    /// fails, nothing arrives: the wait ends at the answer time as silence does.
    void Send(const uint8_t* request, size_t length, CompleteLength completeLength);
    /// Forgets the request: no OnAnswer follows for it.
    void Cancel();
    bool Waiting() const { return waiting_; }

    /// Bytes of the answer, at the start of the port's FrameBuffer (at most 255; more stay queued).
    size_t Received() const { return received_; }
    /// Bytes thrown away before requests since construction.
    uint64_t DiscardedBytes() const { return discarded_; }

    /// The answer is complete, or the answer time has run out. A handler may Send at once.
    std::function<void()> OnAnswer;

private:
    void DiscardStaleInput();
    bool ReadArrived();
    void InputReady();
    bool RestUntilNearlyComplete();
    void RestElapsed();
    void StartGap();
    void GapElapsed();
    void AnswerTimeElapsed();
    bool Complete() const;
    void StopTimers();
    void StopWaiting();
    void Finish();

    TCOMPort& port_;
    std::unique_ptr<platform::Timer> answerTimer_;
    std::unique_ptr<platform::Timer> gapTimer_;
    /// Wakes the watch again shortly before the rest of a long answer can have arrived.
    std::unique_ptr<platform::Timer> restTimer_;
    std::unique_ptr<platform::InputWatch> watch_;
    CompleteLength completeLength_;
    int answerTime_ = 100;
    bool takeWhenComplete_ = true;
    bool waiting_ = false;
    size_t received_ = 0;
    uint64_t discarded_ = 0;
};

}  // namespace zid::link
