// A window's read-outs shown paced, in virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/VirtualTimers.h"
#include "widgets/ReadoutPacer.h"

namespace zid::widgets {
namespace {

class ReadoutPacerTest : public ::testing::Test {
protected:
    ReadoutPacerTest() {
        for (int i = 0; i < 2; ++i)
            ids[i] = pacer.Add([this, i] { ++shown[i]; });
    }

    /// Requests the read-out every `everyMs` for `forMs`, the way the line's answers come.
    void RequestRepeatedly(int readout, int everyMs, int forMs) {
        for (int t = 0; t < forMs; t += everyMs) {
            pacer.Request(ids[readout]);
            timers.Advance(everyMs);
        }
    }

    platform::VirtualTimers timers;
    TReadoutPacer pacer{timers, 200};
    int ids[2] = {};
    int shown[2] = {};
};

TEST_F(ReadoutPacerTest, FirstChangeShowsAtOnceLaterOnesOncePerInterval) {
    pacer.Request(ids[0]);
    EXPECT_EQ(shown[0], 1);
    // Answers every 30 ms up to 1950 ms: the nine intervals ended so far each shown once at their end.
    RequestRepeatedly(0, 30, 1980);
    EXPECT_EQ(shown[0], 10);
    timers.Advance(20);
    EXPECT_EQ(shown[0], 11);  // the last change is not lost
    timers.Advance(1000);
    EXPECT_EQ(shown[0], 11);
    EXPECT_EQ(shown[1], 0);  // nor is a read-out shown that did not change
}

TEST_F(ReadoutPacerTest, QuietIntervalEndsThePacing) {
    pacer.Request(ids[0]);
    timers.Advance(200);
    timers.Advance(5000);
    ASSERT_EQ(shown[0], 1);
    pacer.Request(ids[0]);
    EXPECT_EQ(shown[0], 2);
    pacer.Request(ids[1]);  // within the interval: waits for its end
    EXPECT_EQ(shown[1], 0);
    timers.Advance(200);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[0], 2);
}

TEST_F(ReadoutPacerTest, ForgottenChangeIsNotShown) {
    pacer.Request(ids[0]);
    pacer.Request(ids[0]);
    pacer.Request(ids[1]);
    EXPECT_TRUE(pacer.Pending(ids[0]));
    pacer.Forget(ids[0]);
    EXPECT_FALSE(pacer.Pending(ids[0]));
    timers.Advance(1000);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 1);
    pacer.Request(99);  // an unknown read-out changes nothing
    pacer.Forget(-1);
    EXPECT_FALSE(pacer.Pending(99));
}

}  // namespace
}  // namespace zid::widgets
