/*
 * Runs timers and serial input watches on one thread over poll(). Each timer and watch adds itself
 * to its owner's vector when constructed and erases itself when destroyed. The loop's destructor
 * detaches any survivors, so they never touch a destroyed loop. RunUntil fires the earliest due
 * enabled timer. When none is due, WaitUntil polls the wake pipe and the handles of enabled
 * watches until the next due time, at most one second per poll. Wake writes to a self-pipe so that
 * a signal handler can end a wait.
 */
#include "platform/EventLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zid::platform {

class EventLoop::LoopTimer : public Timer {
public:
    // order_ comes from the loop's nextOrder_ counter and breaks ties between timers due at the
    // same instant, the older timer first.
    LoopTimer(EventLoop& owner, uint64_t order) : owner_(&owner), order_(order) {
        owner_->timers_.push_back(this);
    }
    ~LoopTimer() override {
        if (owner_)
            std::erase(owner_->timers_, this);
    }
    void SetInterval(int milliseconds) override {
        interval_ = std::max(milliseconds, 0);
        // Changing the interval of a running timer restarts its count from now. A disabled timer
        // gets its due time only when enabled.
        if (enabled_)
            due_ = Clock::now() + std::chrono::milliseconds(interval_);
    }
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override {
        // Enabling a timer that is already enabled keeps its due time. Enabling it after a disable
        // restarts the count.
        if (enabled && !enabled_)
            due_ = Clock::now() + std::chrono::milliseconds(interval_);
        enabled_ = enabled;
    }
    bool Enabled() const override { return enabled_; }

    bool Before(const LoopTimer& other) const {
        return due_ != other.due_ ? due_ < other.due_ : order_ < other.order_;
    }
    Clock::time_point Due() const { return due_; }
    void Detach() { owner_ = nullptr; }
    void FireDue() {
        // The next tick counts from now, as a window timer's does after a slow handler; a zero
        // interval still yields to the others.
        due_ = Clock::now() + std::chrono::milliseconds(std::max(interval_, 1));
        // due_ is set before Fire, so a SetInterval or SetEnabled made by the handler overrides
        // this default next due time instead of being overwritten.
        Fire();
    }

private:
    EventLoop* owner_;
    uint64_t order_;
    int interval_ = 1000;
    bool enabled_ = false;
    Clock::time_point due_{};
};

class EventLoop::LoopWatch : public InputWatch {
public:
    LoopWatch(EventLoop& owner, SerialDevice& device) : owner_(&owner), device_(device) {
        owner_->watches_.push_back(this);
    }
    ~LoopWatch() override {
        if (owner_)
            std::erase(owner_->watches_, this);
    }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }

    /// The descriptor to watch now: the device's, which changes when it is reopened.
    int Handle() const { return enabled_ ? device_.Handle() : -1; }
    void Detach() { owner_ = nullptr; }
    void Tell() { Ready(); }

private:
    EventLoop* owner_;
    SerialDevice& device_;
    bool enabled_ = false;
};

EventLoop::EventLoop() {
    int fds[2];
    // The non-blocking ends keep Wake from blocking inside a signal handler and let DrainWakes
    // stop once the pipe is empty. If pipe2 fails, both ends stay -1: Wake does nothing and poll
    // ignores the negative descriptor.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
}

EventLoop::~EventLoop() {
    // Detaching keeps a timer or watch that outlives the loop from erasing itself from destroyed
    // vectors.
    for (LoopTimer* timer : timers_)
        timer->Detach();
    for (LoopWatch* watch : watches_)
        watch->Detach();
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
}

std::unique_ptr<Timer> EventLoop::CreateTimer() {
    return std::make_unique<LoopTimer>(*this, nextOrder_++);
}

std::unique_ptr<InputWatch> EventLoop::CreateWatch(SerialDevice& device) {
    return std::make_unique<LoopWatch>(*this, device);
}

void EventLoop::Wake() {
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakeWrite_, &byte, 1);  // a full pipe wakes anyway
    }
}

EventLoop::LoopTimer* EventLoop::NextDue() const {
    LoopTimer* next = nullptr;
    for (LoopTimer* timer : timers_)
        if (timer->Enabled() && (!next || timer->Before(*next)))
            next = timer;
    return next;
}

void EventLoop::DrainWakes() {
    char buffer[64];
    while (wakeRead_ >= 0 && read(wakeRead_, buffer, sizeof buffer) > 0) {
    }
}

void EventLoop::WaitUntil(Clock::time_point wake) {
    std::vector<pollfd> fds{{wakeRead_, POLLIN, 0}};
    std::vector<LoopWatch*> polled;
    for (LoopWatch* watch : watches_) {
        if (const int handle = watch->Handle(); handle >= 0) {
            fds.push_back({handle, POLLIN, 0});
            polled.push_back(watch);
        }
    }
    // Rounding up keeps poll from returning just before the due time. Example: 0.3 ms left becomes
    // 1 ms, not 0. The clamp turns a past time into 0 and caps each sleep at one second.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
    // A signal that arrives during poll() ends it with EINTR: the caller looks at done() again.
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(std::clamp<int64_t>(left, 0, 1000)));
    // Wake bytes are drained whatever poll returned, so the next wait does not end at once.
    DrainWakes();
    if (ready <= 0)
        return;
    for (size_t i = 0; i < polled.size(); ++i) {
        // fds[0] is the wake pipe, so the watch polled[i] sits at i + 1.
        const short events = fds[i + 1].revents;
        // The watch may have been disabled or destroyed by a handler told before it.
        if (std::find(watches_.begin(), watches_.end(), polled[i]) == watches_.end() || !polled[i]->Enabled())
            continue;
        if (events & POLLNVAL)
            polled[i]->SetEnabled(false);  // closed under us; the owner enables it after reopening
        else if (events & (POLLIN | POLLHUP | POLLERR))
            polled[i]->Tell();  // a hang-up too: the reader finds nothing and stops watching
    }
}

bool EventLoop::RunUntil(const std::function<bool()>& done, int milliseconds) {
    const bool limited = milliseconds >= 0;
    // For a negative time, end is computed from 0 but is never checked.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (limited && now >= end)
            return false;
        LoopTimer* next = NextDue();
        // One timer fires per pass, and done() is checked again before the next. A timer that
        // meets the condition therefore stops the loop before any other timer that is also due.
        if (next && next->Due() <= now) {
            next->FireDue();
            continue;
        }
        // With no enabled timer, the loop still checks done() at least once a second.
        Clock::time_point wake = next ? next->Due() : now + std::chrono::seconds(1);
        if (limited)
            wake = std::min(wake, end);
        WaitUntil(wake);
    }
    return true;
}

void EventLoop::RunFor(int milliseconds) {
    // done never becomes true, so this runs for the whole time; a negative time runs forever.
    RunUntil([] { return false; }, milliseconds);
}

}  // namespace zid::platform
