#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "Frames.h"
#include "link/LineTiming.h"
#include "link/Modbus.h"
#include "link/ModbusFrame.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::link {
namespace {

using test::Bytes;
using testsupport::MemoryLine;

TEST(LineTiming, WireTimeAndGapAtTheRates) {
    struct Case {
        uint32_t baud;
        uint32_t bits;
        size_t bytes;
        int64_t wire;
        int64_t gap;
    };
    const Case cases[] = {
        {9600, 10, 1, 1042, 4011},       // 3.5 characters of 11 bits
        {9600, 11, 99, 113438, 4011},    // the spectrum answer with two stop bits
        {19200, 10, 8, 4167, 2006},      // the last rate with a timed gap
        {38400, 10, 8, 2084, 1750},      // above 19200 the gap is fixed
        {115200, 10, 99, 8594, 1750},    // the spectrum answer at the demo's rate
        {300, 11, 71, 2603334, 128334},  // a table write at the slowest rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        EXPECT_EQ(WireMicroseconds(c.bytes, c.baud, c.bits), c.wire);
        EXPECT_EQ(InterFrameGapMicroseconds(c.baud), c.gap);
    }
    EXPECT_EQ(BitsPerCharacter(0, 0), 10u);
    EXPECT_EQ(BitsPerCharacter(2, 0), 11u);
    EXPECT_EQ(BitsPerCharacter(0, 2), 11u);
    EXPECT_EQ(BitsPerCharacter(1, 1), 12u);
    EXPECT_EQ(CeilMilliseconds(1750), 2);
    EXPECT_EQ(CeilMilliseconds(2000), 2);
    EXPECT_EQ(CeilMilliseconds(-5), 0);
    EXPECT_GT(WireMicroseconds(1, 0, 10), 0);  // no division by a rate of 0
}

TEST(LineTiming, CompleteAndExpectedAnswerLengths) {
    const Bytes exception = test::WithCrc({1, 0x83, 2});
    const Bytes answer = test::ReadAnswer(1, {1, 2, 3});
    EXPECT_EQ(CompleteAnswerLength(11, answer.data(), 0), 11u);
    EXPECT_EQ(CompleteAnswerLength(11, answer.data(), 2), 11u);
    EXPECT_EQ(CompleteAnswerLength(11, exception.data(), 1), 11u);  // the function byte is not in yet
    EXPECT_EQ(CompleteAnswerLength(11, exception.data(), 2), 5u);

    const Bytes read = test::ReadRequest(1, 167, 47);
    const Bytes write = test::WithCrc({1, 16, 0, 20, 0, 1, 2, 0, 1});
    const Bytes echo = test::WithCrc({1, 8, 0, 0, 0x12, 0x34});
    const Bytes vendor = test::WithCrc({1, 0x41, 5});
    EXPECT_EQ(ExpectedAnswerLength(read.data(), read.size()), 99);
    EXPECT_EQ(ExpectedAnswerLength(write.data(), write.size()), 8);
    EXPECT_EQ(ExpectedAnswerLength(echo.data(), echo.size()), 8);
    EXPECT_EQ(ExpectedAnswerLength(vendor.data(), vendor.size()), 0);
    EXPECT_EQ(ExpectedAnswerLength(read.data(), 1), 0);
    EXPECT_EQ(ExpectedAnswerLength(read.data(), 4), 0);
}

constexpr int kAnswerTime = 50;

/// The line's input watches, counting how often they wake the reader and how often they are
/// switched on or off (in a program each switch wakes the event loop once more).
class CountingWatches : public platform::InputWatchService {
public:
    explicit CountingWatches(platform::InputWatchService& inner) : inner_(inner) {}
    std::unique_ptr<platform::InputWatch> CreateWatch(platform::SerialDevice& device) override {
        return std::make_unique<Watch>(inner_.CreateWatch(device), *this);
    }
    int wakes = 0;
    int switches = 0;

private:
    class Watch : public platform::InputWatch {
    public:
        Watch(std::unique_ptr<platform::InputWatch> inner, CountingWatches& counts)
            : inner_(std::move(inner)), counts_(counts) {
            inner_->SetOnReady([this] {
                ++counts_.wakes;
                Ready();
            });
        }
        void SetEnabled(bool enabled) override {
            if (enabled != inner_->Enabled())
                ++counts_.switches;
            inner_->SetEnabled(enabled);
        }
        bool Enabled() const override { return inner_->Enabled(); }

    private:
        std::unique_ptr<platform::InputWatch> inner_;
        CountingWatches& counts_;
    };
    platform::InputWatchService& inner_;
};

/// Our master with an input watch over a line that carries bytes at 115200 baud in virtual time;
/// every notification is logged with the virtual time it came at.
class AnswerTimingTest : public ::testing::Test {
protected:
    AnswerTimingTest() : master(line, timers, 48, &watches) {
        line.SetWireTiming(timers);
        master.OnError = [this](uint8_t function, uint8_t result) {
            Log("error " + std::to_string(function) + " " + std::to_string(result));
        };
        master.OnRegistersRead = [this](uint16_t start, uint16_t count) {
            Log("read " + std::to_string(start) + " " + std::to_string(count));
        };
        master.OnRegistersWritten = [this](uint16_t start, uint16_t) {
            Log("written " + std::to_string(start));
        };
        Apply(true);
    }
    void Apply(bool answerWhenComplete) {
        TPortSettings s;
        s.PortName = "ttyUSB0";
        s.BaudRate = 11;  // 115200
        s.TimeOut = kAnswerTime;
        s.AnswerWhenComplete = answerWhenComplete;
        master.SetSettings(s);
    }
    void Log(const std::string& what) {
        events.push_back(what);
        times.push_back(timers.NowMicroseconds() - start);
    }
    void Answer(Bytes answer) {
        line.SetPeer([answer](const Bytes&) { return answer; });
    }
    void Read(uint16_t count) {
        start = timers.NowMicroseconds();
        master.ReadRegisters(0, count);
    }
    /// Request and answer on the wire, then the quiet gap that tells the answer is over.
    int64_t Taken(size_t requestBytes, size_t answerBytes) const {
        return line.WireMicroseconds(requestBytes) + line.WireMicroseconds(answerBytes) + 2000;
    }

    platform::VirtualTimers timers;
    MemoryLine line;
    CountingWatches watches{line};
    TMODBUS master;
    std::vector<std::string> events;
    std::vector<int64_t> times;
    int64_t start = 0;
};

using Events = std::vector<std::string>;

TEST_F(AnswerTimingTest, CompleteAnswersAreTakenAfterTheGapNotTheAnswerTime) {
    struct Case {
        const char* name;
        Bytes answer;
        uint16_t count;
        const char* event;
    };
    std::vector<uint16_t> values(47);
    std::iota(values.begin(), values.end(), 1);
    const Case cases[] = {
        {"spectrum window", test::ReadAnswer(1, values), 47, "read 0 47"},
        {"exception", test::WithCrc({1, 0x83, 2}), 47, "error 3 2"},
        {"one register", test::ReadAnswer(1, {7}), 1, "read 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        times.clear();
        Answer(c.answer);
        Read(c.count);
        timers.Advance(kAnswerTime * 2);
        ASSERT_EQ(events, Events{c.event});
        EXPECT_EQ(times[0], Taken(8, c.answer.size()));
    }
}

TEST_F(AnswerTimingTest, ALongAnswerWakesTheReaderAFewTimesNotForEveryByte) {
    std::vector<uint16_t> values(47);
    Answer(test::ReadAnswer(1, values));
    Read(47);
    timers.Advance(kAnswerTime * 2);
    ASSERT_EQ(events, Events{"read 0 47"});
    EXPECT_EQ(times[0], Taken(8, 99));  // still taken the gap after its last byte
    EXPECT_LE(watches.wakes, 99 / 10);
}

TEST_F(AnswerTimingTest, SettingOffWaitsTheAnswerTimeFromTheEndOfTheRequest) {
    Apply(false);
    Answer(test::ReadAnswer(1, {7}));
    Read(1);
    timers.Advance(kAnswerTime * 2);
    ASSERT_EQ(events, Events{"read 0 1"});
    EXPECT_EQ(times[0], kAnswerTime * 1000 + 1000);  // the 8 request bytes take 0.7 ms
}

TEST_F(AnswerTimingTest, SilenceAndShortAnswersWaitTheAnswerTime) {
    Answer({});
    Read(9);
    timers.Advance(kAnswerTime * 2);
    Answer(Bytes{1, 3, 18});  // stops short of its length
    Read(9);
    timers.Advance(kAnswerTime * 2);
    EXPECT_EQ(events, (Events{"error 3 251", "error 3 252"}));
    EXPECT_EQ(times, (std::vector<int64_t>{kAnswerTime * 1000 + 1000, kAnswerTime * 1000 + 1000}));
}

TEST_F(AnswerTimingTest, TooLongAnAnswerIsWrongLengthOnceTheLineIsQuiet) {
    Bytes answer = test::ReadAnswer(1, {7, 8});
    answer.push_back(0);
    Answer(answer);
    Read(2);
    timers.Advance(kAnswerTime * 2);
    ASSERT_EQ(events, Events{"error 3 252"});
    EXPECT_EQ(times[0], Taken(8, answer.size()));
    EXPECT_EQ(line.QueuedBytes(), 0u);
}

TEST_F(AnswerTimingTest, AnAnswerInPartsWaitsForItsLastPart) {
    // The meter pauses longer than the gap in mid-answer: the answer is not complete yet.
    const Bytes answer = test::ReadAnswer(1, {7, 8, 9});
    line.HoldAnswers(true);
    Answer(answer);
    Read(3);
    line.ReleaseHeld(4);
    timers.Advance(20);
    EXPECT_TRUE(events.empty());
    line.ReleaseHeld();
    timers.Advance(1);
    EXPECT_TRUE(events.empty());  // the gap has not passed yet
    timers.Advance(1);
    EXPECT_EQ(events, Events{"read 0 3"});
}

TEST_F(AnswerTimingTest, ABytePastTheGapIsDiscardedBeforeTheNextRequest) {
    Answer(test::ReadAnswer(1, {7}));
    Read(1);
    timers.Advance(kAnswerTime);
    line.InjectBytes({0x55, 0x66});  // a stray answer, too late for anybody
    Read(1);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, (Events{"read 0 1", "read 0 1"}));
    EXPECT_EQ(master.DiscardedBytes(), 2u);
}

TEST_F(AnswerTimingTest, ANotificationMaySendTheNextRequestAtOnce) {
    Answer(test::ReadAnswer(1, {7}));
    int reads = 0;
    master.OnRegistersRead = [&](uint16_t, uint16_t) {
        if (++reads < 3)
            master.ReadRegisters(0, 1);
    };
    master.ReadRegisters(0, 1);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(line.WrittenFrames().size(), 3u);
    EXPECT_EQ(watches.switches, 1);  // on for the first request, and on from one to the next
}

}  // namespace
}  // namespace zid::link
