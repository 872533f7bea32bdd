/*
 * Runs timers on one thread: each PollTimer adds a raw pointer to its owner's timers_, and
 * RunUntil keeps choosing the earliest enabled timer, fires it when due and otherwise sleeps in
 * poll() on a pipe that Wake writes to. Service and timers may be destroyed in either order: the
 * service detaches the timers still listed, and an attached timer removes itself from the list.
 */
#include "platform/PollTimers.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zid::platform {

class PollTimers::PollTimer : public Timer {
public:
    PollTimer(PollTimers& owner, uint64_t order) : owner_(&owner), order_(order) {
        owner_->timers_.push_back(this);
    }
    ~PollTimer() override {
        if (owner_)
            std::erase(owner_->timers_, this);
    }
    // Negative intervals become 0; an enabled timer restarts from now, a disabled one is armed
    // only when enabled.
    void SetInterval(int milliseconds) override {
        interval_ = std::max(milliseconds, 0);
        if (enabled_)
            due_ = Clock::now() + std::chrono::milliseconds(interval_);
    }
    int Interval() const override { return interval_; }
    // Enabling an enabled timer keeps its due time; only the change from disabled to enabled
    // restarts it.
    void SetEnabled(bool enabled) override {
        if (enabled && !enabled_)
            due_ = Clock::now() + std::chrono::milliseconds(interval_);
        enabled_ = enabled;
    }
    bool Enabled() const override { return enabled_; }

    // Equal due times fall back to creation order, so ties fire in the order the timers were made.
    bool Before(const PollTimer& other) const {
        return due_ != other.due_ ? due_ < other.due_ : order_ < other.order_;
    }
    Clock::time_point Due() const { return due_; }
    void Detach() { owner_ = nullptr; }
    void FireDue() {
        // The next tick counts from now, as a window timer's does after a slow handler; a zero
        // interval still yields to the others.
        due_ = Clock::now() + std::chrono::milliseconds(std::max(interval_, 1));
        Fire();
    }

private:
    PollTimers* owner_;
    uint64_t order_;
    int interval_ = 1000;
    bool enabled_ = false;
    Clock::time_point due_{};
};

PollTimers::PollTimers() {
    int fds[2];
    // If pipe2 fails both descriptors stay -1: Wake does nothing and WaitUntil polls no
    // descriptor, only sleeping out the timeout.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
}

PollTimers::~PollTimers() {
    for (PollTimer* timer : timers_)
        timer->Detach();
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
}

std::unique_ptr<Timer> PollTimers::CreateTimer() {
    return std::make_unique<PollTimer>(*this, nextOrder_++);
}

void PollTimers::Wake() {
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);  // a full pipe wakes anyway
    }
}

PollTimers::PollTimer* PollTimers::NextDue() const {
    PollTimer* next = nullptr;
    for (PollTimer* timer : timers_)
        if (timer->Enabled() && (!next || timer->Before(*next)))
            next = timer;
    return next;
}

// The read end is nonblocking, so this empties every pending wake byte and stops when none are
// left, letting the next poll sleep again.
void PollTimers::DrainWakes() {
    char buffer[64];
    while (wakeRead_ >= 0 && read(wakeRead_, buffer, sizeof buffer) > 0) {
    }
}

void PollTimers::WaitUntil(Clock::time_point wake) {
    // Rounding up keeps poll from returning just before the due time and looping: 2.3 ms left
    // waits 3 ms. A past time waits 0 ms, and no wait is longer than 1000 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
    pollfd wakeFd{wakeRead_, POLLIN, 0};
    // A signal that arrives during poll() ends it with EINTR: the caller looks at done() again.
    poll(&wakeFd, wakeRead_ >= 0 ? 1 : 0, static_cast<int>(std::clamp<int64_t>(left, 0, 1000)));
    DrainWakes();
}

bool PollTimers::RunUntil(const std::function<bool()>& done, int milliseconds) {
    const bool limited = milliseconds >= 0;
    // With a negative time end is now, but limited is false so end is never checked.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (limited && now >= end)
            return false;
        PollTimer* next = NextDue();
        if (next && next->Due() <= now) {
            // done() is checked again before the next timer; FireDue moves the due time at least 1
            // ms ahead, so a zero interval cannot starve other timers.
            next->FireDue();
            continue;
        }
        // Without an enabled timer the loop still wakes once a second to check done().
        Clock::time_point wake = next ? next->Due() : now + std::chrono::seconds(1);
        if (limited)
            wake = std::min(wake, end);
        WaitUntil(wake);
    }
    return true;
}

void PollTimers::RunFor(int milliseconds) {
    // done() is never true, so this returns after the time; a negative time never returns.
    RunUntil([] { return false; }, milliseconds);
}

}  // namespace zid::platform
