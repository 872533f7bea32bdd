#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Timer.h"

namespace zid::platform {

/// Timers in virtual time for tests: nothing fires until Advance, which fires every due timer in
/// the order of its due time (ties in creation order), so a test replays the same events each run.
/// Time runs in microseconds inside, so a simulated line can deliver a byte between two
/// milliseconds; timers keep their whole-millisecond intervals.
class VirtualTimers : public TimerService {
public:
    VirtualTimers();
    ~VirtualTimers() override;
    std::unique_ptr<Timer> CreateTimer() override;

    /// Moves virtual time on by `milliseconds`, firing due timers on the way.
    void Advance(int64_t milliseconds);
    void AdvanceMicroseconds(int64_t microseconds);
    int64_t Now() const { return now_ / 1000; }  ///< whole milliseconds
    int64_t NowMicroseconds() const { return now_; }

    /// Runs `action` once when virtual time reaches `microseconds` (now, if that has passed), in
    /// due order with the timers: a simulated device's event, such as a byte arriving.
    void At(int64_t microseconds, std::function<void()> action);

private:
    class VirtualTimer;
    friend class VirtualTimer;
    struct Event {
        int64_t due;
        uint64_t order;
        std::function<void()> action;
    };
    static uint64_t NextOrder();
    bool FireNext(int64_t end);

    int64_t now_ = 0;  ///< microseconds
    std::vector<VirtualTimer*> timers_;
    std::vector<Event> events_;
};

}  // namespace zid::platform
