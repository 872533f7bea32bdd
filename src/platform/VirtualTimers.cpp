#include "platform/VirtualTimers.h"

#include <algorithm>
#include <limits>

namespace zid::platform {

class VirtualTimers::VirtualTimer : public Timer {
public:
    VirtualTimer(VirtualTimers& owner, uint64_t order) : owner_(&owner), order_(order) {
        owner_->timers_.push_back(this);
    }
    ~VirtualTimer() override {
        if (owner_)
            std::erase(owner_->timers_, this);
    }
    void SetInterval(int milliseconds) override {
        interval_ = std::max(milliseconds, 0);
        if (enabled_)
            due_ = Now() + interval_;
    }
    int Interval() const override { return interval_; }
    void SetEnabled(bool enabled) override {
        if (enabled && !enabled_)
            due_ = Now() + interval_;
        enabled_ = enabled;
    }
    bool Enabled() const override { return enabled_; }

    int64_t Due() const { return due_; }
    uint64_t Order() const { return order_; }
    void Detach() { owner_ = nullptr; }
    void FireDue() {
        // A zero interval must still move time on, or Advance would loop for ever.
        due_ += std::max(interval_, 1);
        Fire();
    }

private:
    int64_t Now() const { return owner_ ? owner_->now_ : 0; }
    VirtualTimers* owner_;
    uint64_t order_;
    int interval_ = 1000;
    bool enabled_ = false;
    int64_t due_ = 0;
};

VirtualTimers::VirtualTimers() = default;

VirtualTimers::~VirtualTimers() {
    for (VirtualTimer* timer : timers_)
        timer->Detach();
}

std::unique_ptr<Timer> VirtualTimers::CreateTimer() {
    static uint64_t nextOrder = 0;
    return std::make_unique<VirtualTimer>(*this, nextOrder++);
}

void VirtualTimers::Advance(int64_t milliseconds) {
    const int64_t end = now_ + std::max<int64_t>(milliseconds, 0);
    for (;;) {
        VirtualTimer* next = nullptr;
        for (VirtualTimer* timer : timers_) {
            if (!timer->Enabled() || timer->Due() > end)
                continue;
            if (!next || timer->Due() < next->Due() ||
                (timer->Due() == next->Due() && timer->Order() < next->Order()))
                next = timer;
        }
        if (!next)
            break;
        now_ = std::max(now_, next->Due());
        next->FireDue();
    }
    now_ = end;
}

}  // namespace zid::platform
