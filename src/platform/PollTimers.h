#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Timer.h"

namespace zid::platform {

/// Timers for a program without a window framework: RunUntil is the event loop. It fires due
/// timers in the order of their due time (ties in creation order) on the calling thread and
/// sleeps in poll() until the next one is due, or until Wake is called, which a signal handler
/// may do. The serial device needs no waiting of its own: the protocol objects look at it from
/// their timers.
class PollTimers : public TimerService {
public:
    using Clock = std::chrono::steady_clock;

    PollTimers();
    ~PollTimers() override;
    PollTimers(const PollTimers&) = delete;
    PollTimers& operator=(const PollTimers&) = delete;

    std::unique_ptr<Timer> CreateTimer() override;

    /// Runs until `done()` is true (checked before waiting and after every timer event and every
    /// wake) or `milliseconds` have passed; returns done(). A negative time runs without a limit.
    bool RunUntil(const std::function<bool()>& done, int milliseconds);
    void RunFor(int milliseconds);

    /// Interrupts the wait of RunUntil so that it checks done() again. Async-signal-safe.
    void Wake();

private:
    class PollTimer;
    friend class PollTimer;
    PollTimer* NextDue() const;
    void WaitUntil(Clock::time_point wake);
    void DrainWakes();

    std::vector<PollTimer*> timers_;
    uint64_t nextOrder_ = 0;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

}  // namespace zid::platform
