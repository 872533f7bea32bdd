/*
 * Timer service in wall-clock time. Each RealTimer adds itself to its owner's list when built and
 * removes itself when destroyed. RunUntil polls that list: it fires the earliest enabled timer
 * whose due time has passed, and otherwise sleeps until that due time, the deadline or one
 * millisecond, whichever comes first. Timers fire only inside RunFor and RunUntil, on the calling
 * thread. If the service is destroyed first, its destructor detaches every timer, so the timers'
 * own destructors no longer touch its list.
 */
#include "support/RealTimeTimers.h"

#include <algorithm>
#include <thread>

namespace zid::testsupport {

class RealTimeTimers::RealTimer : public platform::Timer {
public:
    explicit RealTimer(RealTimeTimers& owner) : owner_(&owner) { owner_->timers_.push_back(this); }
    ~RealTimer() override {
        if (owner_)
            std::erase(owner_->timers_, this);
    }
    void SetInterval(int milliseconds) override {
        // Negative intervals count as 0. Changing the interval of an enabled timer restarts its
        // count from now.
        interval_ = std::max(milliseconds, 0);
        if (enabled_)
            due_ = Clock::now() + std::chrono::milliseconds(interval_);
    }
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override {
        // Only a change from disabled to enabled resets the due time; enabling a timer that
        // already runs keeps its schedule.
        if (enabled && !enabled_)
            due_ = Clock::now() + std::chrono::milliseconds(interval_);
        enabled_ = enabled;
    }
    bool Enabled() const override { return enabled_; }

    Clock::time_point Due() const { return due_; }
    void Detach() { owner_ = nullptr; }
    void FireDue() {
        // The next tick counts from now, as a UI timer does after a slow handler.
        due_ = Clock::now() + std::chrono::milliseconds(std::max(interval_, 1));
        Fire();
    }

private:
    RealTimeTimers* owner_;
    int interval_ = 1000;
    bool enabled_ = false;
    Clock::time_point due_{};
};

RealTimeTimers::RealTimeTimers() = default;

RealTimeTimers::~RealTimeTimers() {
    for (RealTimer* timer : timers_)
        timer->Detach();
}

std::unique_ptr<platform::Timer> RealTimeTimers::CreateTimer() {
    return std::make_unique<RealTimer>(*this);
}

void RealTimeTimers::RunFor(int milliseconds) {
    RunUntil([] { return false; }, milliseconds);
}

bool RealTimeTimers::RunUntil(const std::function<bool()>& done, int milliseconds) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return false;
        RealTimer* next = nullptr;
        // Because the comparison is strict, timers due at the same moment fire in the order they
        // were created.
        for (RealTimer* timer : timers_)
            if (timer->Enabled() && (!next || timer->Due() < next->Due()))
                next = timer;
        if (next && next->Due() <= now) {
            next->FireDue();
            // Going back to the loop head checks done() after every single timer event.
            continue;
        }
        // Sleeping at most 1 ms keeps done() checked at least every millisecond, even when no
        // timer is enabled.
        Clock::time_point wake = std::min(end, now + std::chrono::milliseconds(1));
        if (next)
            wake = std::min(wake, next->Due());
        std::this_thread::sleep_until(wake);
    }
    return true;
}

}  // namespace zid::testsupport
