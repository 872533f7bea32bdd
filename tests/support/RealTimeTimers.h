#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Timer.h"

namespace zid::testsupport {

/// Timers in wall-clock time for tests against real devices (pseudo-terminals, libmodbus):
/// nothing fires until RunFor or RunUntil, which fire due timers on the calling thread in the
/// order of their due time and sleep in between, as an event loop would.
class RealTimeTimers : public platform::TimerService {
public:
    RealTimeTimers();
    ~RealTimeTimers() override;
    std::unique_ptr<platform::Timer> CreateTimer() override;

    void RunFor(int milliseconds);
    /// Runs until `done()` is true (checked after every timer event and every millisecond) or
    /// `milliseconds` have passed; returns done().
    bool RunUntil(const std::function<bool()>& done, int milliseconds);

private:
    class RealTimer;
    friend class RealTimer;
    using Clock = std::chrono::steady_clock;
    std::vector<RealTimer*> timers_;
};

}  // namespace zid::testsupport
