#pragma once
#include "platform/Timer.h"

namespace zid::platform {

/// Timers on Qt's event loop of the UI thread.
class QtTimerService : public TimerService {
public:
    std::unique_ptr<Timer> CreateTimer() override;
};

}  // namespace zid::platform
