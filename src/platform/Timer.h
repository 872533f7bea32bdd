#pragma once
#include <functional>
#include <memory>

namespace zid::platform {

/// A timer on the one UI thread. It repeats every interval while enabled; owners that need a
/// one-shot timer disable it in the handler. Enabling an enabled timer changes nothing; a new
/// interval restarts an enabled timer.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual int Interval() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;

    void SetOnTimer(std::function<void()> handler) { onTimer_ = std::move(handler); }

protected:
    void Fire() {
        if (onTimer_)
            onTimer_();
    }

private:
    std::function<void()> onTimer_;
};

class TimerService {
public:
    virtual ~TimerService() = default;
    /// A new timer, disabled, with an interval of 1000 ms.
    virtual std::unique_ptr<Timer> CreateTimer() = 0;
};

}  // namespace zid::platform
