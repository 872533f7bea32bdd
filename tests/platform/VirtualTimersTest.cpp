/*
 * Checks virtual timers driven only by Advance: firing order by due time, repeating while enabled,
 * restarting when the interval is set again, and deletion from inside a handler.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/VirtualTimers.h"

using namespace zid::platform;

TEST(VirtualTimers, FireInDueOrderAndRepeatWhileEnabled) {
    VirtualTimers timers;
    std::string log;
    auto fast = timers.CreateTimer();
    auto slow = timers.CreateTimer();
    fast->SetInterval(40);
    slow->SetInterval(100);
    fast->SetOnTimer([&] { log += "f" + std::to_string(timers.Now()) + " "; });
    slow->SetOnTimer([&] {
        log += "s" + std::to_string(timers.Now()) + " ";
        slow->SetEnabled(false);  // one-shot, as the answer timer does
    });
    fast->SetEnabled(true);
    slow->SetEnabled(true);
    timers.Advance(250);
    // Fast is due every 40, at 40, 80, and so on up to 240; slow fires once at 100 and then
    // disables itself. The next fast tick, at 280, lies beyond 250.
    EXPECT_EQ(log, "f40 f80 s100 f120 f160 f200 f240 ");
    EXPECT_EQ(timers.Now(), 250);
}

TEST(VirtualTimers, RestartOnNewIntervalAndSurviveDeletionInHandler) {
    VirtualTimers timers;
    int fired = 0;
    auto timer = timers.CreateTimer();
    timer->SetInterval(100);
    timer->SetEnabled(true);
    timers.Advance(60);
    // Setting the interval again at time 60 restarts the count, so the timer is due at 60 + 100 =
    // 160.
    timer->SetInterval(100);  // restarts: due at 160, not 100
    timer->SetOnTimer([&] {
        ++fired;
        // The handler destroys its own timer; later advances must neither fire it again nor crash.
        timer.reset();
    });
    timers.Advance(99);
    EXPECT_EQ(fired, 0);
    timers.Advance(1);
    EXPECT_EQ(fired, 1);
    timers.Advance(1000);
    EXPECT_EQ(fired, 1);
}
