// The "answer as soon as complete" setting on the second-generation protocol: the in-memory line
// carries every byte at 115200 baud in virtual time and tells the input watch when bytes land.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ReplyFrames.h"
#include "link/PortSettings.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter2::test {
namespace {

constexpr int64_t kTurnaroundMicroseconds = 2000;

struct TLogged {
    int64_t ms;
    std::string event;
    bool operator==(const TLogged&) const = default;
};

class CompleteReply : public ::testing::Test {
protected:
    void Connect(bool whenComplete) {
        line.SetWireTiming(timers, kTurnaroundMicroseconds);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.BaudRate = 11;  // 115200
        settings.TimeOut = 200;
        settings.AnswerWhenComplete = whenComplete;
        comm.SetSettings(settings);
        comm.OnError = [this](uint8_t f, uint8_t c) {
            Log("error " + std::to_string(f) + " " + std::to_string(c));
        };
        comm.OnRegistersRead = [this](uint16_t s, uint16_t) { Log("read " + std::to_string(s)); };
        comm.OnSpectrumChunk = [this](uint16_t, uint16_t, uint8_t n) { Log("chunk " + std::to_string(n)); };
        comm.Start();
    }
    void Log(const std::string& event) { events.push_back({timers.Now(), event}); }

    platform::VirtualTimers timers;
    std::deque<Bytes> script;
    testsupport::MemoryLine line{[this](const Bytes&) {
        if (script.empty())
            return Bytes{};
        Bytes answer = script.front();
        script.pop_front();
        return answer;
    }};
    TZidurivaComm2 comm{line, timers, &line};
    std::vector<TLogged> events;
};

TEST_F(CompleteReply, OffKeepsThePollsAndTicks) {
    Connect(false);
    EXPECT_FALSE(comm.AnswersWhenComplete());
    script = {ReadReply(44), ReadReply(59)};
    comm.ReadMeasurements();
    comm.ReadSetup();
    timers.Advance(400);
    EXPECT_EQ(events, (std::vector<TLogged>{{130, "read 0"}, {260, "read 256"}}));
}

TEST_F(CompleteReply, OnTakesTheReplyAtItsEndAndSendsTheNextAtOnce) {
    Connect(true);
    EXPECT_TRUE(comm.AnswersWhenComplete());
    script = {ReadReply(44), ReadReply(59), ChunkReply(0, 100, 41)};
    comm.ReadMeasurements();
    comm.ReadSetup();
    comm.RequestSpectrumChunk();
    timers.Advance(400);
    ASSERT_EQ(events.size(), 3u);
    // Sent at once, not at the queue tick: 8 + 93 bytes of 10 bits, the turnaround, the 1.75 ms gap.
    const int64_t first = (line.WireMicroseconds(8 + 93) + kTurnaroundMicroseconds + 1750) / 1000;
    EXPECT_GE(events[0].ms, first);
    EXPECT_LE(events[0].ms, first + 2);
    EXPECT_EQ(events[0].event, "read 0");
    // No tick between them: each next request follows its reply's wire time.
    const int64_t second = (line.WireMicroseconds(8 + 123) + kTurnaroundMicroseconds + 1750) / 1000;
    EXPECT_LE(events[1].ms - events[0].ms, second + 2);
    const int64_t third = (line.WireMicroseconds(8 + 255) + kTurnaroundMicroseconds + 1750) / 1000;
    EXPECT_LE(events[2].ms - events[1].ms, third + 2);
    EXPECT_EQ(events[2].event, "chunk 41");
}

TEST_F(CompleteReply, AReplyThatNeverCompletesWaitsTheTimeout) {
    Connect(true);
    // The chunk announces 9 points and carries 8: only the timeout ends it.
    script = {ChunkReply(0, 100, 9, 8), ChunkReply(0, 100, 8), ReadReply(45)};
    comm.RequestSpectrumChunk();
    comm.ReadMeasurements();
    timers.Advance(400);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event, "error 71 252");
    EXPECT_GE(events[0].ms, 200);
    EXPECT_EQ(events[1].event, "chunk 8");
    EXPECT_LE(events[1].ms - events[0].ms, 10) << "the retry went out at once";
    EXPECT_EQ(events[2].event, "error 3 252") << "a read of 44 answered with 45 registers";
}

TEST_F(CompleteReply, AReplyLongerThanTheBufferCounts252) {
    Connect(true);
    script = {Bytes(300, 0x55), ReadReply(44), ReadReply(44)};
    comm.ReadMeasurements();
    timers.Advance(600);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].event, "error 3 252");
    // The tail of the long reply may still spoil the next try; the third gets through.
    EXPECT_EQ(events.back().event, "read 0");
}

TEST_F(CompleteReply, AClosedPortDrainsTheQueueWithoutRecursion) {
    Connect(true);
    comm.Close();
    for (int i = 0; i < 200; ++i)
        comm.ReadMeasurements();
    timers.Advance(2000);
    EXPECT_EQ(events.size(), 600u);
    EXPECT_EQ(comm.QueueCount(), 0u);
}

}  // namespace
}  // namespace zid::meter2::test
