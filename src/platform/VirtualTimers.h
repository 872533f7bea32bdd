#pragma once
#include <cstdint>
#include <vector>

#include "platform/Timer.h"

namespace zid::platform {

/// Timers in virtual time for tests: nothing fires until Advance, which fires every due timer in
/// the order of its due time (ties in creation order), so a test replays the same events each run.
class VirtualTimers : public TimerService {
public:
    VirtualTimers();
    ~VirtualTimers() override;
    std::unique_ptr<Timer> CreateTimer() override;

    /// Moves virtual time on by `milliseconds`, firing due timers on the way.
    void Advance(int64_t milliseconds);
    int64_t Now() const { return now_; }

private:
    class VirtualTimer;
    friend class VirtualTimer;
    int64_t now_ = 0;
    std::vector<VirtualTimer*> timers_;
};

}  // namespace zid::platform
