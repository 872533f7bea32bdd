#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/InputWatch.h"
#include "platform/Timer.h"

namespace zid::platform {

/// The event loop of a program without a window framework: timers and serial input watches on
/// one thread, over poll(). RunUntil fires due timers in the order of their due time (ties in
/// creation order) and tells watches whose device has bytes waiting (or hung up), and sleeps in
/// poll() in between. Wake, which a signal handler may call, ends a wait early so that the caller's
/// condition is looked at again.
class EventLoop : public TimerService, public InputWatchService {
public:
    using Clock = std::chrono::steady_clock;

    EventLoop();
    ~EventLoop() override;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    std::unique_ptr<Timer> CreateTimer() override;
    std::unique_ptr<InputWatch> CreateWatch(SerialDevice& device) override;

    /// Runs until `done()` is true (checked before waiting and after every event and every wake)
    /// or `milliseconds` have passed; returns done(). A negative time runs without a limit.
    bool RunUntil(const std::function<bool()>& done, int milliseconds);
    void RunFor(int milliseconds);

    /// Interrupts the wait of RunUntil. Async-signal-safe.
    void Wake();

private:
    class LoopTimer;
    class LoopWatch;
    friend class LoopTimer;
    friend class LoopWatch;
    LoopTimer* NextDue() const;
    /// Waits in poll() until `wake` at the latest; tells the watches that became ready.
    void WaitUntil(Clock::time_point wake);
    void DrainWakes();

    std::vector<LoopTimer*> timers_;
    std::vector<LoopWatch*> watches_;
    uint64_t nextOrder_ = 0;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

}  // namespace zid::platform
