/*
 * Exercises the register master in virtual time: each read (function 3) or write (function 16)
 * request is written to an in-memory line whose peer replies with fixed bytes. The master then
 * waits the whole answer time on the virtual timers before it judges the answer by its length,
 * exception bit and CRC. It reports the result through OnError, OnRegistersRead or
 * OnRegistersWritten, which the fixture logs as text. SetSettings must come first: it sets the
 * answer time and opens the port, and a master without it fails every request as silence.
 */
#include "link/Modbus.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "Frames.h"
#include "link/ModbusResult.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::link {
namespace {

using test::Bytes;
using testsupport::MemoryLine;

// Applied as the settings' TimeOut, so it becomes the master's AnswerTimeout and the step by which
// the tests advance the timers.
constexpr int kAnswerTime = 200;

// Consecutive register values, e.g. Values(9, 100) gives 100, 101, ..., 108.
std::vector<uint16_t> Values(size_t count, uint16_t first) {
    std::vector<uint16_t> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

/// Our master in virtual time over the in-memory line; every notification is logged as text.
class MasterTest : public ::testing::Test {
protected:
    // Every master here holds a buffer of 48 registers.
    MasterTest() : master(line, timers, 48) {
        master.OnError = [this](uint8_t function, uint8_t result) {
            events.push_back("error " + std::to_string(function) + " " + std::to_string(result));
        };
        master.OnRegistersRead = [this](uint16_t start, uint16_t count) {
            events.push_back("read " + std::to_string(start) + " " + std::to_string(count));
        };
        master.OnRegistersWritten = [this](uint16_t start, uint16_t count) {
            events.push_back("written " + std::to_string(start) + " " + std::to_string(count));
        };
        TPortSettings s;
        s.PortName = "ttyUSB0";
        s.TimeOut = kAnswerTime;
        // Without this the port stays closed and every request ends as error 251, as
        // RequestOnAClosedPortFailsAsSilence shows.
        master.SetSettings(s);
    }

    void Answer(Bytes answer) {
        // The peer ignores the request and replies with the same bytes to every frame written, so
        // one Answer serves repeated requests.
        line.SetPeer([answer](const Bytes&) { return answer; });
    }
    /// A good read of 9 registers from 10 that fills the buffer with 100..108.
    void GoodRead() {
        Answer(test::ReadAnswer(1, Values(9, 100)));
        master.ReadRegisters(10, 9);
        // The answer is judged only after the full answer time, so the read event appears here and
        // not at the request.
        timers.Advance(kAnswerTime);
        ASSERT_EQ(events, std::vector<std::string>{"read 10 9"});
        events.clear();
    }

    platform::VirtualTimers timers;
    MemoryLine line;
    TMODBUS master;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(MasterTest, CreatedWithItsDefaults) {
    MemoryLine otherLine;
    platform::VirtualTimers otherTimers;
    TMODBUS fresh(otherLine, otherTimers, 48);
    EXPECT_EQ(fresh.Capacity(), 48);
    EXPECT_EQ(fresh.Registers().size(), 48u);
    // Before any settings are applied the answer time is 100.
    EXPECT_EQ(fresh.AnswerTimeout(), 100);
    EXPECT_EQ(fresh.Settings().SlaveAddress, 1);
    EXPECT_EQ(fresh.StartAddress(), 0);
    EXPECT_FALSE(fresh.OnError);
    EXPECT_FALSE(fresh.OnRegistersRead);
    EXPECT_FALSE(fresh.OnDiagnostics);
    EXPECT_FALSE(fresh.OnCoilsRead);
}

TEST_F(MasterTest, ApplySettingsSetsTheAnswerTime) {
    EXPECT_EQ(master.AnswerTimeout(), kAnswerTime);
    TPortSettings s = master.Settings();
    s.TimeOut = 10;
    master.SetSettings(s);
    EXPECT_EQ(master.AnswerTimeout(), 10);
}

TEST_F(MasterTest, ReadRequestFrameAndAnswerAfterTheAnswerTime) {
    TPortSettings s = master.Settings();
    s.SlaveAddress = 7;
    master.SetSettings(s);
    Answer(test::ReadAnswer(7, Values(9, 100)));
    master.ReadRegisters(0x0102, 9);

    ASSERT_EQ(line.WrittenFrames().size(), 1u);
    EXPECT_EQ(line.WrittenFrames()[0], test::ReadRequest(7, 0x0102, 9));
    EXPECT_EQ(master.FunctionCode(), 3);
    EXPECT_EQ(master.StartAddress(), 0x0102);
    EXPECT_EQ(master.RegisterCount(), 9);
    // 23 bytes = address, function and byte count (3), 9 registers of 2 bytes (18), CRC (2).
    EXPECT_EQ(master.ExpectedLength(), 23);

    timers.Advance(kAnswerTime - 1);
    // The answer is already queued at the request, yet nothing is reported one tick before the
    // deadline.
    EXPECT_TRUE(events.empty());  // the whole answer time is waited, even when the answer is there
    timers.Advance(1);
    // 0x0102 prints as 258.
    EXPECT_EQ(events, Events{"read 258 9"});
    for (uint16_t i = 0; i < 9; ++i)
        EXPECT_EQ(master.GetRegister(0x0102 + i), 100 + i);
    timers.Advance(10 * kAnswerTime);
    EXPECT_EQ(events.size(), 1u);  // one-shot
}

TEST_F(MasterTest, AnswerOf22Or24BytesForNineRegistersIsWrongLengthAndKeepsRegisters) {
    GoodRead();
    // One byte short of or past the expected 23: truncation cuts the CRC, and growth pads with
    // 0x55. Both are rejected on length alone with 252, and the buffer keeps 100..108 from
    // GoodRead.
    for (size_t length : {22u, 24u}) {
        Bytes answer = test::ReadAnswer(1, Values(9, 500));
        answer.resize(length, 0x55);
        Answer(answer);
        master.ReadRegisters(10, 9);
        timers.Advance(kAnswerTime);
        EXPECT_EQ(events, Events{"error 3 252"}) << length;
        events.clear();
        for (uint16_t i = 0; i < 9; ++i)
            EXPECT_EQ(master.GetRegister(10 + i), 100 + i) << length;
    }
}

TEST_F(MasterTest, ExceptionAnswerGivesItsCode) {
    // A 5-byte exception answer: address, function 3 with the high bit set (0x83), exception code
    // 2, CRC. The code is reported as the result, with function 3.
    Answer(test::WithCrc({0x01, 0x83, 0x02}));
    master.ReadRegisters(0, 9);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 2"});
}

TEST_F(MasterTest, ExceptionAnswerWithBadCrcIsCrcError) {
    Bytes answer = test::WithCrc({0x01, 0x83, 0x02});
    // Index 4 is the second CRC byte; flipping it makes the CRC check fail, reported as 253
    // instead of the exception code.
    answer[4] ^= 0xFF;
    Answer(answer);
    master.ReadRegisters(0, 9);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 253"});
}

TEST_F(MasterTest, FiveBytesWithoutTheExceptionBitAreWrongLength) {
    // Same 5 bytes but function 0x03 without the high bit: only 23 bytes fit a 9-register read, so
    // 252.
    Answer(test::WithCrc({0x01, 0x03, 0x02}));
    master.ReadRegisters(0, 9);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 252"});
}

TEST_F(MasterTest, ExceptionToAWriteCarriesFunction16) {
    // 0x90 is function 16 with the exception bit; the error names the write function and code 3.
    Answer(test::WithCrc({0x01, 0x90, 0x03}));
    master.ClearWriteList();
    master.AddRegister(5, 1);
    master.WriteRegisters();
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 16 3"});
}

TEST_F(MasterTest, SilenceIsNoAnswerOneAnswerTimeLater) {
    line.SetSilent(true);
    master.ReadRegisters(0, 9);
    timers.Advance(kAnswerTime - 1);
    EXPECT_TRUE(events.empty());
    timers.Advance(1);
    EXPECT_EQ(events, Events{"error 3 251"});
    // The no-answer error fires exactly when the answer time has passed, at virtual time 200.
    EXPECT_EQ(timers.Now(), kAnswerTime);
}

TEST_F(MasterTest, ShortAnswersAreWrongLength) {
    // Lengths 1 to 4 are shorter than even an exception answer, so each is 252.
    for (size_t length = 1; length <= 4; ++length) {
        Answer(Bytes(length, 0x01));
        master.ReadRegisters(0, 1);
        timers.Advance(kAnswerTime);
        EXPECT_EQ(events, Events{"error 3 252"}) << length;
        events.clear();
    }
}

TEST_F(MasterTest, GoodLengthWithBadCrcIsCrcErrorAndKeepsRegisters) {
    GoodRead();
    Answer(test::ReadAnswer(1, Values(9, 500)));
    // The answer keeps its 23-byte length but fails the CRC; register 12 still holds 102 from
    // GoodRead.
    line.CorruptNextAnswer(7);
    master.ReadRegisters(10, 9);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 253"});
    EXPECT_EQ(master.GetRegister(12), 102);
}

TEST_F(MasterTest, AddressAndByteCountOfTheAnswerAreNotChecked) {
    Bytes answer = test::ReadAnswer(1, Values(2, 40));
    // Only length and CRC are checked: a foreign address and a byte count of 77 still give a good
    // read of 40 and 41.
    answer[0] = 99;                                // another address
    answer[2] = 77;                                // a wrong byte count
    answer.erase(answer.end() - 2, answer.end());  // drop the CRC, added again below
    Answer(test::WithCrc(answer));
    master.ReadRegisters(0, 2);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"read 0 2"});
    EXPECT_EQ(master.GetRegister(1), 41);
}

TEST_F(MasterTest, LateAnswerCostsOneRequestAndIsCounted) {
    // Held bytes reach the master only when released, modelling a slow answer.
    line.HoldAnswers(true);
    Answer(test::ReadAnswer(1, Values(9, 100)));
    master.ReadRegisters(10, 9);
    // 10 of the 23 bytes arrive in time, so the first read fails on length; 13 bytes remain held.
    line.ReleaseHeld(10);  // only part of the answer is there when the time runs out
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 252"});

    line.ReleaseHeld();  // the rest arrives late; the next request throws it away first
    EXPECT_EQ(line.QueuedBytes(), 13u);
    master.ReadRegisters(10, 9);
    line.ReleaseHeld();
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, (Events{"error 3 252", "read 10 9"}));
    // The 13 stale bytes are dropped before the second request and counted, so the fresh 23-byte
    // answer reads cleanly.
    EXPECT_EQ(master.DiscardedBytes(), 13u);
}

TEST_F(MasterTest, AtMost255BytesAreRead) {
    // From 300 bytes only 255 are taken, which fails on length; the other 45 stay queued on the
    // line.
    Answer(Bytes(300, 0x11));
    master.ReadRegisters(0, 9);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 252"});
    EXPECT_EQ(line.QueuedBytes(), 45u);
}

TEST_F(MasterTest, RequestOnAClosedPortFailsAsSilence) {
    MemoryLine closedLine;
    TMODBUS closed(closedLine, timers, 48);
    Events closedEvents;
    closed.OnError = [&](uint8_t function, uint8_t result) {
        closedEvents.push_back("error " + std::to_string(function) + " " + std::to_string(result));
    };
    closed.ReadRegisters(0, 9);
    timers.Advance(closed.AnswerTimeout());
    closed.AddRegister(0, 1);
    closed.WriteRegisters();
    timers.Advance(closed.AnswerTimeout());
    // Both functions report 251 and nothing is written to a port that was never opened.
    EXPECT_EQ(closedEvents, (Events{"error 3 251", "error 16 251"}));
    EXPECT_TRUE(closedLine.WrittenFrames().empty());

    // Port closed after settings were applied: the same.
    master.Close();
    master.ReadRegisters(0, 9);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 251"});
}

TEST_F(MasterTest, ClosingThePortForgetsTheRequest) {
    line.SetSilent(true);
    master.ReadRegisters(0, 9);
    // Closing cancels the pending answer timer, so even 100 answer times later no error is
    // reported and the master is no longer waiting.
    master.Close();
    timers.Advance(100 * kAnswerTime);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(master.Waiting());

    // Reopening by settings forgets it too.
    master.ReadRegisters(0, 9);
    TPortSettings other = master.Settings();
    other.PortName = "ttyUSB1";
    // A new port name reopens the port and likewise drops the outstanding request.
    master.SetSettings(other);
    timers.Advance(100 * kAnswerTime);
    EXPECT_TRUE(events.empty());
}

TEST_F(MasterTest, WriteRequestFrame) {
    Answer(test::WriteAnswer(1, 21, 3));
    master.ClearWriteList();
    master.AddRegister(21, 0x1234);
    master.AddRegister(22, 0xABCD);
    master.AddRegister(23, 7);
    EXPECT_EQ(master.StartAddress(), 21);
    EXPECT_EQ(master.RegisterCount(), 3);
    master.WriteRegisters();
    ASSERT_EQ(line.WrittenFrames().size(), 1u);
    // Start 21 and count 3 as big-endian words, byte count 6, then the three values high byte
    // first.
    EXPECT_EQ(line.WrittenFrames()[0],
              test::WithCrc({1, 16, 0, 21, 0, 3, 6, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x07}));
    EXPECT_EQ(master.FunctionCode(), 16);
    // A write answer is 8 bytes: address, function, start, count, CRC.
    EXPECT_EQ(master.ExpectedLength(), 8);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"written 21 3"});
}

TEST_F(MasterTest, WriteAnswerEchoIsNotCompared) {
    // The echoed address 9, start 999 and count 77 are not compared; the event reports the list's
    // own start 21 and count 2.
    Answer(test::WriteAnswer(9, 999, 77));
    master.ClearWriteList();
    master.AddRegister(21, 1);
    master.AddRegister(22, 2);
    master.WriteRegisters();
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"written 21 2"});
}

TEST_F(MasterTest, WriteAnswerWithBadCrcIsCrcError) {
    Answer(test::WriteAnswer(1, 21, 1));
    // The 8-byte answer keeps its length but fails the CRC, so the write reports 253.
    line.CorruptNextAnswer(6);
    master.ClearWriteList();
    master.AddRegister(21, 1);
    master.WriteRegisters();
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 16 253"});
}

TEST_F(MasterTest, AddRegisterOnAFullListIsIgnored) {
    master.ClearWriteList();
    for (uint16_t i = 0; i < 48; ++i)
        master.AddRegister(100 + i, i);
    ASSERT_EQ(master.RegisterCount(), 48);
    // The 49th register exceeds the capacity of 48 and leaves count and start unchanged.
    master.AddRegister(148, 0xFFFF);
    EXPECT_EQ(master.RegisterCount(), 48);
    EXPECT_EQ(master.StartAddress(), 100);

    master.WriteRegisters();
    const Bytes& frame = line.WrittenFrames().back();
    // 9 bytes of framing (address, function, start, count, byte count, CRC) plus 48 × 2 data
    // bytes.
    ASSERT_EQ(frame.size(), 9u + 96u);
    EXPECT_EQ(test::Word(frame, 4), 48);
    EXPECT_EQ(frame[6], 96);
    // The last register sits at 7 + 2 × 47 and holds the value 47 given to it.
    EXPECT_EQ(test::Word(frame, 7 + 2 * 47), 47);
    // The CRC covers all bytes before it and goes on the wire low byte first.
    EXPECT_EQ(test::ReferenceCrc(frame.data(), frame.size() - 2), frame[frame.size() - 2] | frame.back()
                                                                                                << 8);
}

TEST_F(MasterTest, AddRegisterOutsideTheBufferIsIgnored) {
    master.ClearWriteList();
    master.AddRegister(10, 1);
    master.AddRegister(9, 2);   // below the start
    // 58 = 10 + 48 is one past the last slot a buffer starting at 10 can hold.
    master.AddRegister(58, 3);  // past 48 registers from the start
    EXPECT_EQ(master.RegisterCount(), 1);
}

TEST_F(MasterTest, ClearWriteListEmptiesTheList) {
    master.AddRegister(10, 1);
    master.ClearWriteList();
    // Clearing resets the start to 0 so the next added register sets a new start.
    EXPECT_EQ(master.StartAddress(), 0);
    EXPECT_EQ(master.RegisterCount(), 0);
    master.AddRegister(30, 5);
    EXPECT_EQ(master.StartAddress(), 30);
}

TEST_F(MasterTest, GetRegisterOutsideTheBufferIsZero) {
    GoodRead();
    EXPECT_EQ(master.GetRegister(9), 0);        // below StartAddress
    EXPECT_EQ(master.GetRegister(10 + 48), 0);  // past the buffer
    EXPECT_EQ(master.GetRegister(0xFFFF), 0);
    // 57 = 10 + 47 is the last slot; only 9 registers were read, so it is still 0.
    EXPECT_EQ(master.GetRegister(10 + 47), 0);  // inside the buffer, never read: still 0
}

TEST_F(MasterTest, ReadOfMoreThanCapacityStoresOnlyWhatFits) {
    Answer(test::ReadAnswer(1, Values(100, 1000)));
    // 100 registers arrive but only addresses 0..47 fit the 48-register buffer; the event still
    // reports the requested count of 100.
    master.ReadRegisters(0, 100);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"read 0 100"});
    EXPECT_EQ(master.GetRegister(47), 1047);
    EXPECT_EQ(master.GetRegister(48), 0);
}

TEST_F(MasterTest, HugeCountNeverMatchesAnAnswer) {
    Answer(test::WithCrc({1, 3, 0}));
    // 5 + 2 × 32768 does not fit in 16 bits; the expected length stays at 0xFFFF, which no answer
    // of at most 255 bytes can match.
    master.ReadRegisters(0, 0x8000);
    EXPECT_EQ(master.ExpectedLength(), 0xFFFF);
    timers.Advance(kAnswerTime);
    EXPECT_EQ(events, Events{"error 3 252"});
}

TEST_F(MasterTest, NotificationMaySendTheNextRequestAtOnce) {
    Answer(test::ReadAnswer(1, Values(1, 5)));
    int reads = 0;
    // Sending from inside the notification must work: each read starts the next request at once,
    // until three reads have been made.
    master.OnRegistersRead = [&](uint16_t, uint16_t) {
        if (++reads < 3)
            master.ReadRegisters(0, 1);
    };
    master.ReadRegisters(0, 1);
    timers.Advance(10 * kAnswerTime);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(line.WrittenFrames().size(), 3u);
}

TEST_F(MasterTest, EmptyCallbacksAreSkipped) {
    // Null callbacks must be skipped; the test passes if the silent read ends without a crash.
    master.OnError = nullptr;
    master.OnRegistersRead = nullptr;
    line.SetSilent(true);
    master.ReadRegisters(0, 1);
    timers.Advance(kAnswerTime);
    SUCCEED();
}

/// A subclass sees every notification through its override and passes it on.
class CountingMaster : public TMODBUS {
public:
    using TMODBUS::TMODBUS;
    int errors = 0;

protected:
    void DoError(uint8_t functionCode, uint8_t resultCode) override {
        ++errors;
        TMODBUS::DoError(functionCode, resultCode);
    }
};

TEST(ModbusMaster, OverridesCallTheInheritedNotification) {
    platform::VirtualTimers timers;
    MemoryLine line;
    line.SetSilent(true);
    CountingMaster master(line, timers, 48);
    TPortSettings s;
    s.PortName = "ttyUSB0";
    s.TimeOut = 50;
    master.SetSettings(s);
    uint8_t code = 0;
    master.OnError = [&](uint8_t, uint8_t result) { code = result; };
    master.ReadRegisters(0, 1);
    timers.Advance(50);
    EXPECT_EQ(master.errors, 1);
    // One silent read gives one override call and kNoAnswer through OnError, the same code the
    // fixture logs as 251.
    EXPECT_EQ(code, kNoAnswer);
}

}  // namespace
}  // namespace zid::link
