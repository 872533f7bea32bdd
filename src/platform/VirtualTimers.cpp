/*
 * Drives test timers and scheduled actions from a virtual clock, held in microseconds, that moves
 * only when Advance or AdvanceMicroseconds is called. Each VirtualTimer adds itself to its owner's
 * timers_ list when built and removes itself when destroyed; if the owner goes first, it detaches
 * the timers that remain. At queues one-shot events. Timers and events take tie-break numbers from
 * one counter, so items with equal due times fire in the order they were made. An advance picks
 * the single earliest due item up to the end time, moves the clock to it and runs it, then scans
 * again, so items a handler adds can still fire within the same advance.
 */
#include "platform/VirtualTimers.h"

#include <algorithm>
#include <limits>

namespace zid::platform {

namespace {
constexpr int64_t kMicrosecondsPerMs = 1000;
}

class VirtualTimers::VirtualTimer : public Timer {
public:
    VirtualTimer(VirtualTimers& owner, uint64_t order) : owner_(&owner), order_(order) {
        owner_->timers_.push_back(this);
    }
    // A detached timer has outlived its VirtualTimers and must not touch the destroyed list.
    ~VirtualTimer() override {
        if (owner_)
            std::erase(owner_->timers_, this);
    }
    // A negative interval clamps to 0. An enabled timer restarts one interval after the present
    // virtual time: at 2500 µs, an interval of 20 ms makes it due at 22500 µs.
    void SetInterval(int milliseconds) override {
        interval_ = std::max(milliseconds, 0);
        if (enabled_)
            due_ = Now() + interval_ * kMicrosecondsPerMs;
    }
    int Interval() const override { return interval_; }
    // Only the step from disabled to enabled sets the due time, so enabling again keeps the
    // running schedule.
    void SetEnabled(bool enabled) override {
        if (enabled && !enabled_)
            due_ = Now() + interval_ * kMicrosecondsPerMs;
        enabled_ = enabled;
    }
    bool Enabled() const override { return enabled_; }

    int64_t Due() const { return due_; }
    uint64_t Order() const { return order_; }
    void Detach() { owner_ = nullptr; }
    // due_ moves on before the handler runs, so a handler that restarts the timer through
    // SetInterval or a disable and enable decides the due time.
    void FireDue() {
        // A zero interval must still move time on, or Advance would loop for ever.
        due_ += std::max(interval_, 1) * kMicrosecondsPerMs;
        Fire();
    }

private:
    // A detached timer reads time 0.
    int64_t Now() const { return owner_ ? owner_->now_ : 0; }
    VirtualTimers* owner_;
    uint64_t order_;
    int interval_ = 1000;
    bool enabled_ = false;
    int64_t due_ = 0;
};

VirtualTimers::VirtualTimers() = default;

VirtualTimers::~VirtualTimers() {
    // Timers may outlive the service; detaching stops them from reaching back into it.
    for (VirtualTimer* timer : timers_)
        timer->Detach();
}

uint64_t VirtualTimers::NextOrder() {
    // One counter serves every VirtualTimers instance and both timers and events, giving a single
    // creation order for tie-breaks.
    static uint64_t nextOrder = 0;
    return nextOrder++;
}

std::unique_ptr<Timer> VirtualTimers::CreateTimer() {
    return std::make_unique<VirtualTimer>(*this, NextOrder());
}

void VirtualTimers::At(int64_t microseconds, std::function<void()> action) {
    // A time already past is moved to now, so the event fires on the next advance, even
    // Advance(0).
    events_.push_back({std::max(microseconds, now_), NextOrder(), std::move(action)});
}

void VirtualTimers::Advance(int64_t milliseconds) {
    AdvanceMicroseconds(std::max<int64_t>(milliseconds, 0) * kMicrosecondsPerMs);
}

void VirtualTimers::AdvanceMicroseconds(int64_t microseconds) {
    const int64_t end = now_ + std::max<int64_t>(microseconds, 0);
    // Each FireNext runs one item; the loop ends when no enabled timer or queued event is due by
    // end.
    while (FireNext(end)) {
    }
    // Time lands on end even when the last item fired earlier.
    now_ = end;
}

bool VirtualTimers::FireNext(int64_t end) {
    VirtualTimer* timer = nullptr;
    // Finds the earliest enabled timer due by end, ties going to the lower order.
    for (VirtualTimer* candidate : timers_) {
        if (!candidate->Enabled() || candidate->Due() > end)
            continue;
        if (!timer || candidate->Due() < timer->Due() ||
            (candidate->Due() == timer->Due() && candidate->Order() < timer->Order()))
            timer = candidate;
    }
    auto event = events_.end();
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (it->due <= end && (event == events_.end() || it->due < event->due ||
                               (it->due == event->due && it->order < event->order)))
            event = it;
    }
    // An event runs first only when it is strictly earlier, or equally due with a lower order.
    const bool eventFirst =
        event != events_.end() && (!timer || event->due < timer->Due() ||
                                   (event->due == timer->Due() && event->order < timer->Order()));
    if (eventFirst) {
        now_ = std::max(now_, event->due);
        // The action may schedule further events, so it leaves the list before it runs.
        std::function<void()> action = std::move(event->action);
        events_.erase(event);
        action();
        return true;
    }
    if (!timer)
        return false;
    // max keeps the clock from going back.
    now_ = std::max(now_, timer->Due());
    timer->FireDue();
    return true;
}

}  // namespace zid::platform
