// The event loop of the command-line tool. Only orders and outcomes are checked, never durations.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/PollTimers.h"

using namespace zid::platform;

// The timers are created in the order late, early, middle, so the log shows whether firing follows
// due time rather than creation order.
TEST(PollTimers, FiresOneShotTimersInDueOrderAndStopsWhenDone) {
    PollTimers timers;
    std::string log;
    auto late = timers.CreateTimer();
    auto early = timers.CreateTimer();
    auto middle = timers.CreateTimer();
    // Each handler disables its own timer, making it fire once; the lambda captures the unique_ptr
    // by reference, so it must outlive the run.
    const auto oneShot = [&](std::unique_ptr<Timer>& timer, int ms, char name) {
        timer->SetInterval(ms);
        timer->SetOnTimer([&log, &timer, name] {
            log += name;
            timer->SetEnabled(false);
        });
        timer->SetEnabled(true);
    };
    oneShot(late, 30, 'l');
    oneShot(early, 5, 'e');
    oneShot(middle, 15, 'm');
    EXPECT_TRUE(timers.RunUntil([&] { return log.size() == 3; }, 5000));
    EXPECT_EQ(log, "eml");
    // With the predicate already true, RunUntil reports success even with a limit of 0.
    EXPECT_TRUE(timers.RunUntil([] { return true; }, 0)) << "done before waiting";
}

TEST(PollTimers, RepeatsWhileEnabledAndSurvivesDeletionInItsHandlerAndTheServiceGoingFirst) {
    auto timers = std::make_unique<PollTimers>();
    int ticks = 0;
    auto repeating = timers->CreateTimer();
    repeating->SetInterval(1);
    repeating->SetOnTimer([&] {
        // The third tick destroys the timer from inside its own handler, which the loop must
        // tolerate.
        if (++ticks == 3)
            repeating.reset();
    });
    repeating->SetEnabled(true);
    EXPECT_TRUE(timers->RunUntil([&] { return !repeating; }, 5000));
    EXPECT_EQ(ticks, 3);
    auto orphan = timers->CreateTimer();
    // The service goes first while the timer still exists; enabling and destroying the orphan
    // afterwards must do nothing harmful.
    timers.reset();
    orphan->SetEnabled(true);  // nothing to fire it, nothing to crash
    orphan.reset();
}

TEST(PollTimers, WakeEndsAWaitWithoutTimersAndWithoutLimit) {
    PollTimers timers;
    std::atomic<bool> stop = false;
    std::thread waker([&] {
        stop = true;
        timers.Wake();
    });
    // A limit of -1 waits with no bound, so only Wake from the other thread makes the loop check
    // the predicate again.
    EXPECT_TRUE(timers.RunUntil([&] { return stop.load(); }, -1));
    waker.join();
    EXPECT_FALSE(timers.RunUntil([] { return false; }, 0)) << "a time of 0 ends at once";
}
