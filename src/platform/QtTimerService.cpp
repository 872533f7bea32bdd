/*
 * Adapts QTimer to Timer: a repeating precise timer, one second by default, whose timeout calls
 * Fire() on the Qt event loop.
 */
#include "platform/QtTimerService.h"

#include <QTimer>

namespace zid::platform {
namespace {

class QtTimer : public Timer {
public:
    QtTimer() {
        timer_.setInterval(1000);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(); });
    }
    void SetInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
    int Interval() const override { return timer_.interval(); }
    void SetEnabled(bool enabled) override {
        // Only a stopped timer is started, because QTimer::start on a running timer restarts its
        // interval.
        if (enabled && !timer_.isActive())
            timer_.start();
        if (!enabled)
            timer_.stop();
    }
    bool Enabled() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<Timer> QtTimerService::CreateTimer() {
    return std::make_unique<QtTimer>();
}

}  // namespace zid::platform
