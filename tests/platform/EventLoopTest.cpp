// The event loop of the command-line tool. Only orders and outcomes are checked, never durations.
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/EventLoop.h"

using namespace zid::platform;

// The timers are created late, early, middle but must fire by due time: e, then m, then l. Each
// handler disables its own timer, which makes it one-shot. The handler captures the unique_ptr by
// reference, which holds because the pointers outlive RunUntil.
TEST(EventLoop, FiresOneShotTimersInDueOrderAndStopsWhenDone) {
    EventLoop timers;
    std::string log;
    auto late = timers.CreateTimer();
    auto early = timers.CreateTimer();
    auto middle = timers.CreateTimer();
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
    // A predicate that already holds returns true even with a limit of 0.
    EXPECT_TRUE(timers.RunUntil([] { return true; }, 0)) << "done before waiting";
}

// The handler resets its own timer's unique_ptr on the third tick, so the loop must cope with a
// timer destroyed inside its callback. Afterwards, a timer that outlives its loop must still
// accept calls.
TEST(EventLoop, RepeatsWhileEnabledAndSurvivesDeletionInItsHandlerAndTheServiceGoingFirst) {
    auto timers = std::make_unique<EventLoop>();
    int ticks = 0;
    auto repeating = timers->CreateTimer();
    repeating->SetInterval(1);
    repeating->SetOnTimer([&] {
        if (++ticks == 3)
            repeating.reset();
    });
    repeating->SetEnabled(true);
    EXPECT_TRUE(timers->RunUntil([&] { return !repeating; }, 5000));
    EXPECT_EQ(ticks, 3);
    auto orphan = timers->CreateTimer();
    timers.reset();
    orphan->SetEnabled(true);  // nothing to fire it, nothing to crash
    orphan.reset();
}

// A limit of -1 waits without end. Wake from the other thread breaks the wait so the predicate is
// checked again.
TEST(EventLoop, WakeEndsAWaitWithoutTimersAndWithoutLimit) {
    EventLoop timers;
    std::atomic<bool> stop = false;
    std::thread waker([&] {
        stop = true;
        timers.Wake();
    });
    EXPECT_TRUE(timers.RunUntil([&] { return stop.load(); }, -1));
    waker.join();
    EXPECT_FALSE(timers.RunUntil([] { return false; }, 0)) << "a time of 0 ends at once";
}

namespace {

/// A device that is only a descriptor: the read end of a pipe.
class PipeDevice : public SerialDevice {
public:
    // Only Handle matters to the loop here; every other member is a stub. Close marks the device
    // closed by setting fd_ to -1.
    explicit PipeDevice(int fd) : fd_(fd) {}
    bool Open(const std::string&) override { return true; }
    void Close() override { fd_ = -1; }
    bool IsOpen() const override { return fd_ >= 0; }
    bool Configure(const SerialLineSettings&) override { return true; }
    bool Write(const uint8_t*, size_t) override { return false; }
    size_t BytesAvailable(uint32_t& errorFlags) override {
        errorFlags = 0;
        return 0;
    }
    bool Read(uint8_t*, size_t) override { return false; }
    void Purge() override {}
    std::string LastError() const override { return {}; }
    int Handle() const override { return fd_; }

private:
    int fd_;
};

}  // namespace

TEST(EventLoop, TellsAnEnabledWatchWhenBytesWaitAndForgetsAClosedDescriptor) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    PipeDevice device(fds[0]);
    EventLoop loop;
    auto watch = loop.CreateWatch(device);
    int told = 0;
    // Each call takes one byte, so the two waiting bytes cause exactly two calls.
    watch->SetOnReady([&] {
        char byte;
        ASSERT_EQ(read(fds[0], &byte, 1), 1);  // level-triggered: the reader takes the bytes
        ++told;
    });
    ASSERT_EQ(write(fds[1], "ab", 2), 2);
    EXPECT_FALSE(loop.RunUntil([&] { return told > 0; }, 20)) << "a disabled watch is not told";
    watch->SetEnabled(true);
    EXPECT_TRUE(loop.RunUntil([&] { return told == 2; }, 5000)) << "told while bytes wait";
    EXPECT_FALSE(loop.RunUntil([&] { return told > 2; }, 20)) << "nothing left, nothing told";

    close(fds[0]);  // the device's descriptor is gone while the watch is enabled
    // The loop disables a watch whose descriptor has been closed instead of reporting it again.
    loop.RunFor(20);
    EXPECT_FALSE(watch->Enabled());
    close(fds[1]);
}
