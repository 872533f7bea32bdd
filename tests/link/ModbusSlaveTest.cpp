/*
 * Exercises the slave port, which shares the caller's register array and answers another master's
 * requests polled on virtual timer ticks. The test injects request bytes into the in-memory line.
 * One tick sees the bytes arrive, and the next tick finds the count unchanged and treats the frame
 * as complete. The slave then checks address, length, CRC, function and register range, and writes
 * an answer, echoes a diagnostics request, or reports through OnError. Start and Stop switch the
 * polling while the port stays open; SetSettings gives the port and the own address.
 */
#include "link/ModbusSlave.h"

#include <gtest/gtest.h>

#include <string>

#include "Frames.h"
#include "link/ModbusResult.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::link {
namespace {

using test::Bytes;
using testsupport::MemoryLine;
using Events = std::vector<std::string>;

// Two ticks let a request be answered: growth seen, then no growth.
constexpr int kTick = 40;

/// Our slave port in virtual time; the test plays the other master through the in-memory line.
class SlaveTest : public ::testing::Test {
protected:
    // Register i holds 0x0100 × i + 0x11, so register 0 is 0x0011 and register 1 is 0x0111.
    SlaveTest() : registers(234), slave(line, timers, registers, 234) {
        for (size_t i = 0; i < registers.size(); ++i)
            registers[i] = static_cast<uint16_t>(0x0100 * i + 0x11);
        slave.OnError = [this](uint8_t function, uint8_t result) {
            events.push_back("error " + std::to_string(function) + " " + std::to_string(result));
        };
        TPortSettings s;
        s.PortName = "ttyS1";
        s.TimeOut = 1;  // the slave port's on switch
        slave.SetSettings(s);
        slave.Start();
    }

    /// Sends a request and lets two ticks pass: the first sees it arrive, the second answers.
    void Request(const Bytes& request) {
        line.InjectBytes(request);
        timers.Advance(2 * kTick);
    }
    const std::vector<Bytes>& Written() const { return line.WrittenFrames(); }

    platform::VirtualTimers timers;
    MemoryLine line;
    TArrayOfRegisters registers;
    TMODBUSSlave slave;
    Events events;
};

TEST_F(SlaveTest, CreatedStoppedWithAddress1) {
    MemoryLine otherLine;
    TMODBUSSlave fresh(otherLine, timers, registers, 234);
    EXPECT_FALSE(fresh.Running());
    EXPECT_EQ(fresh.Settings().SlaveAddress, 1);
    EXPECT_EQ(fresh.LastCount(), 0u);
    EXPECT_EQ(fresh.RegisterCount(), 234u);
    EXPECT_EQ(&fresh.Registers(), &registers);  // shared, not copied
    EXPECT_FALSE(fresh.OnError);
}

TEST_F(SlaveTest, ReadOfTwoRegistersIsAnswered) {
    Request(test::ReadRequest(1, 0, 2));
    ASSERT_EQ(Written().size(), 1u);
    // Function 3, byte count 4, then registers 0 and 1 as 0x0011 and 0x0111.
    EXPECT_EQ(Written()[0], test::WithCrc({0x01, 0x03, 0x04, 0x00, 0x11, 0x01, 0x11}));
    EXPECT_TRUE(events.empty());
}

TEST_F(SlaveTest, AnswerComesOnTheSecondTickAfterTheRequest) {
    line.InjectBytes(test::ReadRequest(1, 0, 2));
    timers.Advance(kTick);
    EXPECT_TRUE(Written().empty());
    // The first tick only records the 8 bytes that arrived; the count is cleared once the answer
    // goes out.
    EXPECT_EQ(slave.LastCount(), 8u);
    timers.Advance(kTick);
    EXPECT_EQ(Written().size(), 1u);
    EXPECT_EQ(slave.LastCount(), 0u);
}

TEST_F(SlaveTest, RegistersAreReadAsTheyAreNow) {
    registers[5] = 0xBEEF;  // the owner updates its image; the slave shares it
    Request(test::ReadRequest(1, 5, 1));
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(test::Word(Written()[0], 3), 0xBEEF);
}

TEST_F(SlaveTest, RequestForAnotherAddressIsIgnored) {
    Request(test::ReadRequest(2, 0, 2));
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(SlaveTest, OwnAddressComesFromTheSettings) {
    TPortSettings s = slave.Settings();
    s.SlaveAddress = 2;
    slave.SetSettings(s);
    Request(test::ReadRequest(2, 0, 1));
    Request(test::ReadRequest(1, 0, 1));
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(Written()[0][0], 2);
}

TEST_F(SlaveTest, OnlyTheLowByteOfTheQuantityCounts) {
    // 0x0102 counts as 2 registers: 2 × 2 + 5 = 9 bytes with a byte count of 4.
    Request(test::ReadRequest(1, 0, 0x0102));
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(Written()[0].size(), 2u * 2 + 5);
    EXPECT_EQ(Written()[0][2], 4);
}

TEST_F(SlaveTest, DiagnosticsRequestIsEchoedByteForByte) {
    const Bytes request = test::WithCrc({0x01, 0x08, 0x00, 0x00, 0xA5, 0x37});
    Request(request);
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(Written()[0], request);
}

TEST_F(SlaveTest, OtherFunctionsAreNotAnswered) {
    Request(test::WithCrc({0x01, 0x06, 0x00, 0x01, 0x00, 0x03}));
    EXPECT_TRUE(Written().empty());
    // Function 6 is not served; the error carries function 0 and result 254.
    EXPECT_EQ(events, Events{"error 0 254"});
}

TEST_F(SlaveTest, FrameSplitOverTwoTicksIsAnsweredOnce) {
    const Bytes request = test::ReadRequest(1, 3, 4);
    line.InjectBytes(Bytes(request.begin(), request.begin() + 4));
    // Each tick compares the byte count with the last one; growth from 4 to 8 means the frame is
    // still arriving.
    timers.Advance(kTick);  // 4 bytes: still arriving
    line.InjectBytes(Bytes(request.begin() + 4, request.end()));
    timers.Advance(kTick);  // 8 bytes: grew, still arriving
    EXPECT_TRUE(Written().empty());
    timers.Advance(kTick);  // no growth: complete
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(test::Word(Written()[0], 3), registers[3]);
    timers.Advance(10 * kTick);
    EXPECT_EQ(Written().size(), 1u);
    EXPECT_TRUE(events.empty());
}

TEST_F(SlaveTest, ShortFrameAndCrcErrorAreReported) {
    // A 5-byte frame is too short for a read request and gives 252; a flipped CRC byte gives 253.
    // Neither is answered.
    Request({0x01, 0x03, 0x00, 0x00, 0x00});
    EXPECT_EQ(events, Events{"error 0 252"});
    Bytes bad = test::ReadRequest(1, 0, 2);
    bad[7] ^= 0x40;
    Request(bad);
    EXPECT_EQ(events, (Events{"error 0 252", "error 0 253"}));
    EXPECT_TRUE(Written().empty());
}

TEST_F(SlaveTest, MendReadPastTheArrayIsNeverAnswered) {
    // 230 + 5 = 235 passes the 234 registers, reported as function 3 with code 2; start 0xFFFF
    // fails the same way.
    Request(test::ReadRequest(1, 230, 5));  // 230 + 5 > 234
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(events, Events{"error 3 2"});
    Request(test::ReadRequest(1, 0xFFFF, 1));
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(events.size(), 2u);

    Request(test::ReadRequest(1, 230, 4));  // exactly to the end
    ASSERT_EQ(Written().size(), 1u);
    // 230 + 4 = 234 reaches the last register exactly; register 233 sits at offset 3 + 2 × 3.
    EXPECT_EQ(test::Word(Written()[0], 3 + 2 * 3), registers[233]);
}

TEST_F(SlaveTest, MendCountAbove125IsNeverAnswered) {
    TArrayOfRegisters big(1000, 0x4242);
    MemoryLine bigLine;
    TMODBUSSlave denvola(bigLine, timers, big, 1000);
    Events bigEvents;
    denvola.OnError = [&](uint8_t f, uint8_t r) {
        bigEvents.push_back(std::to_string(f) + " " + std::to_string(r));
    };
    TPortSettings s;
    s.PortName = "ttyS2";
    denvola.SetSettings(s);
    denvola.Start();

    bigLine.InjectBytes(test::ReadRequest(1, 0, 126));
    timers.Advance(2 * kTick);
    EXPECT_TRUE(bigLine.WrittenFrames().empty());
    EXPECT_EQ(bigEvents, Events{"3 2"});

    bigLine.InjectBytes(test::ReadRequest(1, 0, 125));
    timers.Advance(2 * kTick);
    ASSERT_EQ(bigLine.WrittenFrames().size(), 1u);
    // 125 registers make 5 + 250 = 255 bytes; 126 is rejected with code 2.
    EXPECT_EQ(bigLine.WrittenFrames()[0].size(), 255u);
    EXPECT_EQ(bigLine.WrittenFrames()[0], test::ReadAnswer(1, std::vector<uint16_t>(125, 0x4242)));
}

TEST_F(SlaveTest, RequestsReachOnlyTheGivenRegisterCount) {
    MemoryLine smallLine;
    TMODBUSSlave small(smallLine, timers, registers, 10);
    int errors = 0;
    small.OnError = [&](uint8_t, uint8_t) { ++errors; };
    TPortSettings s;
    s.PortName = "ttyS3";
    small.SetSettings(s);
    small.Start();
    // 8 + 3 = 11 passes the 10 registers given to this slave, though the shared array holds 234.
    smallLine.InjectBytes(test::ReadRequest(1, 8, 3));
    timers.Advance(2 * kTick);
    EXPECT_TRUE(smallLine.WrittenFrames().empty());
    EXPECT_EQ(errors, 1);
}

TEST_F(SlaveTest, A256ByteHeapIsDiscarded) {
    // 256 bytes are dropped from the line without an answer or error, and the next request is
    // served normally.
    line.InjectBytes(Bytes(256, 0x01));
    timers.Advance(2 * kTick);
    EXPECT_EQ(line.QueuedBytes(), 0u);
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(events.empty());
    Request(test::ReadRequest(1, 0, 1));
    EXPECT_EQ(Written().size(), 1u);
}

TEST_F(SlaveTest, StopEndsPollingAndKeepsThePortOpen) {
    slave.Stop();
    EXPECT_FALSE(slave.Running());
    // Stop only halts polling; the port stays open and injected requests go unanswered.
    EXPECT_TRUE(slave.IsOpen());
    Request(test::ReadRequest(1, 0, 1));
    EXPECT_TRUE(Written().empty());
}

TEST_F(SlaveTest, StartDiscardsWhatWasQueued) {
    slave.Stop();
    // Bytes queued while stopped are thrown away by Start, so they cannot prefix the next request.
    line.InjectBytes({0x01, 0x03, 0x00});
    slave.Start();
    EXPECT_TRUE(slave.Running());
    EXPECT_EQ(line.QueuedBytes(), 0u);
    Request(test::ReadRequest(1, 0, 1));
    EXPECT_EQ(Written().size(), 1u);
}

TEST_F(SlaveTest, RestartForgetsAFrameThatWasArriving) {
    line.InjectBytes(Bytes(20, 0x00));
    timers.Advance(kTick);
    ASSERT_EQ(slave.LastCount(), 20u);
    // Restarting resets the recorded count of 20, so the 5 bytes that follow are seen as still
    // arriving rather than as a short frame.
    slave.Stop();
    slave.Start();
    const Bytes request = test::ReadRequest(1, 0, 1);
    line.InjectBytes(Bytes(request.begin(), request.begin() + 5));
    timers.Advance(kTick);  // 5 bytes: arriving, not a short frame
    line.InjectBytes(Bytes(request.begin() + 5, request.end()));
    timers.Advance(2 * kTick);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Written().size(), 1u);
}

TEST_F(SlaveTest, ClosedPortAnswersNothing) {
    slave.Close();
    line.InjectBytes(test::ReadRequest(1, 0, 1));
    // With the port closed even four ticks produce no answer and no error.
    timers.Advance(4 * kTick);
    EXPECT_TRUE(Written().empty());
    EXPECT_TRUE(events.empty());
}

TEST(ModbusFrame, SlaveAnswersInPlace) {
    std::array<uint8_t, kRtuFrameSize> frame{};
    const Bytes request = test::ReadRequest(1, 1, 2);
    std::copy(request.begin(), request.end(), frame.begin());
    const TArrayOfRegisters registers = {0x0001, 0x0203, 0x0405};
    // ProcessRequest writes the reply into the same frame array and returns its length; from
    // registers 1 and 2 it answers 0x0203 and 0x0405.
    const SlaveAction action = ProcessRequest(frame, request.size(), 1, registers);
    ASSERT_EQ(action.kind, SlaveAction::Kind::Reply);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + static_cast<long>(action.replyLength)),
              test::WithCrc({1, 3, 4, 0x02, 0x03, 0x04, 0x05}));
}

}  // namespace
}  // namespace zid::link
