/*
 * Drives the request queue through scripted replies in virtual time. As the timelines show, a
 * request goes out on a 50 ms queue tick and the line is polled every 40 ms. A reply is complete
 * at the first poll that sees no new bytes. Silence for the timeout's polls, a bad reply or a
 * closed port uses up one of three tries. The last try reports OnError, followed by the job's
 * failure callback.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "QueueFixture.h"
#include "platform/Errors.h"

namespace zid::meter2::test {
namespace {

using Events = std::vector<std::string>;

class Queue : public QueueFixture {};

// The poll count is the timeout divided by 40 ms, rounded down, with a minimum of one: 79 ms gives
// 1, 80 ms gives 2 and 65535 ms gives 1638.
TEST_F(Queue, TimeoutIsCountedInPolls) {
    const struct {
        int milliseconds;
        int polls;
    } cases[] = {{30, 1}, {0, 1}, {40, 1}, {79, 1}, {80, 2}, {2000, 50}, {65535, 1638}};
    for (const auto& c : cases) {
        comm.SetTimeout(c.milliseconds);
        EXPECT_EQ(comm.TimeoutPolls(), c.polls) << c.milliseconds;
    }
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    TZidurivaComm2 fresh(line, timers);
    EXPECT_EQ(fresh.TimeoutPolls(), 50) << "2000 ms until settings are applied";
}

TEST_F(Queue, OneRequestAtATimeOnTheTicksAndPolls) {
    Answer({ReadReply(44), WriteReply(273, 3), ChunkReply(0, 100, 2)});
    comm.ReadMeasurements();
    comm.WriteAveraging(8, 200, 3, Done("done"));
    comm.RequestSpectrumChunk();
    EXPECT_EQ(comm.QueueCount(), 3u);
    EXPECT_TRUE(requests.empty()) << "queueing sends nothing";
    comm.Start();
    // For the write, the job's done callback is logged before OnRegistersWritten for the same
    // reply.
    timers.Advance(1000);
    // Sent at 50; the reply is seen at the poll of 90 and found complete at 130; the next request
    // goes out at the queue tick 50 ms later.
    EXPECT_EQ(events, (Events{"130 read 0 44", "260 done 0 0", "260 written 0 0", "390 chunk 0 100 2"}));
    // The scripted read reply carries 100 plus the offset in each register, so registers 0 and 43
    // read 100 and 143.
    EXPECT_EQ(comm.RegisterImage[0], 100);
    EXPECT_EQ(comm.RegisterImage[43], 143);
    // Spectrum values are addressed three to a point, so point 1, channel 2 is reply register
    // 3·1+2 = 5.
    EXPECT_EQ(comm.ReplyRegister(0), 1) << "chunk point 0, channel 0";
    EXPECT_EQ(comm.ReplyRegister(5), 13) << "chunk point 1, channel 2";
    EXPECT_EQ(comm.QueueCount(), 0u);
    ASSERT_EQ(requests.size(), 3u);
    // A function 16 write of three registers from 273 (bytes 1, 17) with byte count 6, followed by
    // 8, 200 and 3 as big-endian words.
    EXPECT_EQ(requests[1], WithCrc({1, 16, 1, 17, 0, 3, 6, 0, 8, 0, 200, 0, 3}));
}

TEST_F(Queue, AReplyArrivingOverSeveralPollsIsReadAfterAPollWithoutGrowth) {
    line.HoldAnswers(true);
    Answer({ReadReply(59)});  // 123 bytes
    comm.ReadSetup();
    comm.Start();
    timers.Advance(90);  // sent at 50, first poll at 90 sees nothing
    // Each poll releases 50 more bytes, so 50, 100 and 123 bytes are seen at 130, 170 and 210. The
    // poll at 250 sees no growth and reads the reply.
    for (int poll = 0; poll < 3; ++poll) {
        line.ReleaseHeld(50);
        timers.Advance(40);
    }
    EXPECT_TRUE(events.empty()) << "still growing at 130, 170 and 210";
    timers.Advance(40);
    EXPECT_EQ(events, (Events{"250 read 256 59"}));
    // Register 314 is the last of the 59 registers read from 256, so it holds 100 + 58.
    EXPECT_EQ(comm.RegisterImage[314], 158);
}

TEST_F(Queue, ARequestThatTimesOutThreeTimesIsDropped) {
    Answer({Bytes{}, Bytes{}, Bytes{}, ReadReply(56)});
    comm.WriteRegister(33, 2, Done("done"));
    comm.ReadMoistureShifts();
    comm.Start();
    timers.Advance(1200);
    // Each attempt: sent at a queue tick, five empty polls, then 251.
    EXPECT_EQ(events,
              (Events{"250 error 16 251", "500 error 16 251", "750 error 16 251", "880 read 462 56"}));
    EXPECT_EQ(requests.size(), 4u);
    // A retry resends the same bytes. The four requests are the write's three tries followed by
    // the read.
    EXPECT_EQ(requests[0], requests[2]);
}

TEST_F(Queue, ADroppedRequestTellsItsJobOnceAfterTheOwnersErrorAndTheJobMayClearTheQueue) {
    Bytes corrupt = WriteReply(165, 3);
    // Flipping one byte of the write reply breaks its CRC, which gives code 253 instead of the
    // timeout's 251.
    corrupt[3] ^= 1;
    Answer({Bytes{}, corrupt, corrupt, ReadReply(56)});
    const auto failed = [this](const std::string& name) {
        return [this, name](uint8_t c) {
            Log(name + " failed " + std::to_string(c));
            comm.ClearQueue();  // the job stops its remaining requests
        };
    };
    comm.SendCommand(3, 0, 0, Done("erase"), failed("erase"));
    comm.WriteRegisterRange(TArrayOfRegisters(400, 7), 261, 313, Done("main"), failed("main"));
    // The read has no failure callback, so it disappears without an event when the job clears the
    // queue.
    comm.ReadMoistureShifts();
    comm.Start();
    timers.Advance(2000);
    EXPECT_EQ(events, (Events{"250 error 16 251", "380 error 16 253", "510 error 16 253",
                              "510 erase failed 253", "510 main failed 0"}))
        << "only the last attempt reports, after OnError; the write behind it never went out and is "
           "told it was forgotten";
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_EQ(comm.QueueCount(), 0u);
}

TEST_F(Queue, WrongRepliesCountAsTriesWithTheirCodes) {
    Bytes corrupt = ReadReply(56);
    corrupt[20] ^= 1;
    Answer({corrupt, WriteReply(0, 1), ReadReply(55), ReadReply(56)});
    comm.ReadTableChecksums();
    comm.Start();
    timers.Advance(2000);
    EXPECT_EQ(events, (Events{"130 error 3 253", "260 error 3 253", "390 error 3 252"}))
        << "bad CRC, another function, a short byte count: three tries used up";
    // ReadTableChecksums reads from register 896, which stays 0 because no try was accepted.
    EXPECT_EQ(comm.RegisterImage[896], 0) << "nothing stored";
    EXPECT_EQ(comm.QueueCount(), 0u);
}

TEST_F(Queue, AReplyTooLongForTheBufferIsReadToItsEndAndCountsAs252) {
    // The 300-byte reply cannot fit the buffer, but it is drained from the line anyway. This keeps
    // the retry's reply free of leftover bytes.
    Answer({Bytes(300, 0x55), ReadReply(44)});
    comm.ReadMeasurements();
    comm.Start();
    timers.Advance(300);
    EXPECT_EQ(events, (Events{"130 error 3 252", "260 read 0 44"}));
    EXPECT_EQ(line.QueuedBytes(), 0u);
}

TEST_F(Queue, ClearQueueWhileARequestIsInFlight) {
    line.HoldAnswers(true);
    Answer({ReadReply(44)});
    comm.ReadMeasurements();
    comm.ReadSetup();
    comm.Start();
    timers.Advance(60);  // in flight
    // Only the queued ReadSetup is removed here; the read already sent is still waiting for its
    // reply.
    comm.ClearQueue();
    EXPECT_EQ(comm.QueueCount(), 0u);
    line.ReleaseHeld();
    timers.Advance(500);
    EXPECT_EQ(events, (Events{"130 read 0 44"})) << "the reply is still processed";
    EXPECT_EQ(comm.RegisterImage[5], 105);
    EXPECT_EQ(requests.size(), 1u) << "the next tick finds an empty queue";
}

TEST_F(Queue, AGivenUpRequestSaysSoOnceAndNeverIsDone) {
    const auto failed = [this](const std::string& name) {
        return [this, name](uint8_t code) { Log(name + " failed " + std::to_string(code)); };
    };
    // Three refusals: the request is given up with the meter's code after the third.
    const Bytes refusal = WithCrc({1, 0xC1, 2});
    // 0xC1 is the table-write function 0x41 with the exception bit set. The 2 is the code that
    // reaches the failure callback.
    Answer({refusal, refusal, refusal});
    comm.WriteTable(4, TTableImage{}, Done("table done"), failed("table"));
    comm.Start();
    timers.Advance(1000);
    ASSERT_FALSE(events.empty());
    // The last event, with its time stamp removed, must be the failure, which shows it follows the
    // final OnError.
    EXPECT_EQ(events.back().substr(events.back().find(' ') + 1), "table failed 2") << "after the error";
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(),
                      [](const std::string& e) { return e.find("table failed 2") != std::string::npos; }),
        1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.find("done") != std::string::npos; }),
              0);

    // Forgotten by ClearQueue: queued ones at once with code 0; the one in flight when its error
    // comes, though it had tries left.
    events.clear();
    comm.SendCommand(3, 0, 0, Done("erase done"), failed("erase"));
    comm.WriteRegister(33, 2, Done("active done"), failed("active"));
    timers.Advance(60);  // the command is in flight
    comm.ClearQueue();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("active failed 0"), std::string::npos);
    timers.Advance(1000);
    ASSERT_EQ(events.size(), 3u);
    // The script is now empty, so the command in flight times out. Instead of retrying, it reports
    // failure with the timeout code 251.
    EXPECT_NE(events[1].find("error 16 251"), std::string::npos);
    EXPECT_NE(events[2].find("erase failed 251"), std::string::npos);
    EXPECT_EQ(comm.QueueCount(), 0u);
}

TEST_F(Queue, VendorRepliesFillTheStoreAndTheReplyBuffer) {
    // The 0x41 reply carries table number 9 and 0xABCD, which the done callback reports as 9 and
    // 43981.
    Answer({TableReply(5, 0x11), ChunkReply(2500, 20, 0), WithCrc({1, 0x41, 0, 9, 0xAB, 0xCD})});
    comm.RequestTable(5);
    comm.RequestSpectrumChunk();
    TTableImage image{};
    image[0] = 1;
    comm.WriteTable(9, image, Done("table done"));
    comm.Start();
    timers.Advance(600);
    EXPECT_EQ(events, (Events{"130 table 5", "260 chunk 2500 20 0", "390 table done 9 43981"}));
    // After table 5 arrives, slots 0 and 5 both hold its bytes and every other slot stays zero.
    for (int slot = 0; slot < TZidurivaComm2::kTableSlots; ++slot) {
        const uint8_t expected = slot == 0 || slot == 5 ? 0x11 : 0;
        EXPECT_EQ(comm.TableStore[slot][0], expected) << slot;
        EXPECT_EQ(comm.TableStore[slot][247], expected) << slot;
    }
    ASSERT_EQ(requests.size(), 3u);
    // A table read is 0x44 with the table number in two bytes, and a spectrum request is 0x47 with
    // zero arguments. The table write is 254 bytes, with the table number at byte 3 and the image
    // starting at byte 4.
    EXPECT_EQ(requests[0], WithCrc({1, 0x44, 0, 5, 0, 0}));
    EXPECT_EQ(requests[1], WithCrc({1, 0x47, 0, 0, 0, 0}));
    ASSERT_EQ(requests[2].size(), 254u);
    EXPECT_EQ(requests[2][3], 9);
    EXPECT_EQ(requests[2][4], 1);
}

TEST_F(Queue, VendorRepliesBeyondTheStoreStoreNothing) {
    const Bytes table57 = TableReply(57, 0x22);
    const Bytes points42 = ChunkReply(0, 100, 42, 42);
    // Table 57 lies past the store and 42 points do not fit. Both are rejected as a wrong length
    // (252) under their own function codes, 68 for 0x44 and 71 for 0x47, on all three tries.
    Answer({table57, table57, table57, points42, points42, points42});
    comm.RequestTable(3);
    comm.RequestSpectrumChunk();
    comm.Start();
    timers.Advance(2000);
    EXPECT_EQ(events, (Events{"130 error 68 252", "260 error 68 252", "390 error 68 252", "520 error 71 252",
                              "650 error 71 252", "780 error 71 252"}));
    for (const TTableImage& slot : comm.TableStore)
        EXPECT_EQ(slot[0], 0);
}

TEST_F(Queue, ARequestOnAClosedPortFailsAtOnceAndTheQueueDrains) {
    comm.Close();
    comm.SendCommand(1, 0, 0, Done("done"));
    comm.ReadMeasurements();
    comm.Start();
    timers.Advance(400);
    // With the port closed, each try fails on its own tick, 50 ms apart. Both requests use up
    // their three tries by 300 ms and nothing reaches the line.
    EXPECT_EQ(events, (Events{"50 error 16 251", "100 error 16 251", "150 error 16 251", "200 error 3 251",
                              "250 error 3 251", "300 error 3 251"}));
    EXPECT_EQ(comm.QueueCount(), 0u);
    EXPECT_TRUE(requests.empty());
}

TEST_F(Queue, StopLetsTheRequestInFlightFinishAndStaysStopped) {
    Answer({ReadReply(44), ReadReply(59)});
    comm.ReadMeasurements();
    comm.ReadSetup();
    comm.Start();
    timers.Advance(60);
    comm.Stop();
    EXPECT_FALSE(comm.IsRunning());
    timers.Advance(1000);
    EXPECT_EQ(events, (Events{"130 read 0 44"}));
    EXPECT_EQ(comm.QueueCount(), 1u);
    // Start schedules its first tick 50 ms later, so ReadSetup is sent at 1110, seen at 1150 and
    // complete at 1190.
    comm.Start();
    timers.Advance(200);
    EXPECT_EQ(events.back(), "1190 read 256 59");
}

TEST_F(Queue, StartWhileARequestIsInFlightSendsNoSecondOne) {
    line.HoldAnswers(true);
    Answer({ReadReply(44), ReadReply(59)});
    comm.ReadMeasurements();
    comm.ReadSetup();
    comm.Start();
    timers.Advance(60);
    comm.Stop();
    comm.Start();
    // The first request is still waiting for its held reply, so the restarted ticks must not send
    // ReadSetup alongside it.
    timers.Advance(100);
    EXPECT_EQ(requests.size(), 1u);
    line.HoldAnswers(false);
    line.ReleaseHeld();
    timers.Advance(500);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Queue, EnqueueOperationsWriteTheirRegistersInOrder) {
    TArrayOfRegisters source(961, 0);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint16_t>(i);
    // Worked examples: 1000123 is 0x000F42BB, written high word first to register 292 (0x0124). −1
    // is sent as 0xFFFF, and register 960 is 0x03C0. The range 462..464 sends source values
    // 462..464, and commands go to three registers starting at 165.
    const struct {
        std::function<void()> enqueue;
        Bytes request;  // without CRC
    } cases[] = {
        {[&] { comm.WriteCalibrationFrequency(1000123); }, {1, 16, 1, 36, 0, 2, 4, 0, 15, 0x42, 0xBB}},
        {[&] { comm.WriteScanRange(8000, 2500, 100); },
         {1, 16, 1, 5, 0, 3, 6, 0x1F, 0x40, 0x09, 0xC4, 0, 100}},
        {[&] { comm.WriteHardware(5, 1, 200, 1000); }, {1, 16, 1, 8, 0, 4, 8, 0, 5, 0, 1, 0, 200, 3, 0xE8}},
        {[&] { comm.WriteAlgorithm(2, 10, 200, -1); },
         {1, 16, 1, 12, 0, 4, 8, 0, 2, 0, 10, 0, 200, 0xFF, 0xFF}},
        {[&] { comm.WriteTemperatureInput(1, 2, 3, 4); }, {1, 16, 1, 20, 0, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4}},
        {[&] { comm.WriteCurrentInput1(1, 2, 3, 4); }, {1, 16, 1, 24, 0, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4}},
        {[&] { comm.WriteCurrentInput2(1, 2, 3, 4); }, {1, 16, 1, 28, 0, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4}},
        {[&] { comm.WriteCurrentOutput1(1, 2, 3, 4); }, {1, 16, 1, 40, 0, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4}},
        {[&] { comm.WriteCurrentOutput2(1, 2, 3, 4); }, {1, 16, 1, 44, 0, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4}},
        {[&] { comm.WriteDigitalOutput1(1, 2, 3, 4); }, {1, 16, 1, 48, 0, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4}},
        {[&] { comm.WriteDigitalOutput2(1, 2, 3, 4); }, {1, 16, 1, 52, 0, 4, 8, 0, 1, 0, 2, 0, 3, 0, 4}},
        {[&] { comm.WriteRegister(960, 7); }, {1, 16, 3, 0xC0, 0, 1, 2, 0, 7}},
        {[&] { comm.WriteRegisterRange(source, 462, 464); },
         {1, 16, 1, 0xCE, 0, 3, 6, 1, 0xCE, 1, 0xCF, 1, 0xD0}},
        {[&] { comm.SendCommand(10, 7, 11); }, {1, 16, 0, 165, 0, 3, 6, 0, 10, 0, 7, 0, 11}},
        {[&] { comm.ReadTableCorrections(); }, {1, 3, 1, 0x5E, 0, 112}},
        {[&] { comm.ReadTableChecksums(); }, {1, 3, 3, 0x80, 0, 56}},
    };
    // Each case waits 800 ms so that its three unanswered tries, 250 ms each, finish before the
    // next case is queued.
    comm.Start();
    for (const auto& c : cases) {
        requests.clear();
        c.enqueue();
        timers.Advance(800);  // sent, unanswered three times
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[0], WithCrc(c.request));
    }
}

TEST_F(Queue, BadArgumentsQueueNothing) {
    TArrayOfRegisters source(961, 0);
    // Table numbers run from 1 to 56, and single writes stop at register 960. A range needs start
    // ≤ end, at most 123 registers, an end no higher than 960 and a source that holds the end
    // register.
    EXPECT_THROW(comm.RequestTable(0), platform::RangeError);
    EXPECT_THROW(comm.RequestTable(57), platform::RangeError);
    EXPECT_THROW(comm.WriteTable(57, TTableImage{}), platform::RangeError);
    EXPECT_THROW(comm.WriteRegister(961, 0), platform::RangeError);
    EXPECT_THROW(comm.WriteRegisterRange(source, 10, 9), platform::RangeError);
    EXPECT_THROW(comm.WriteRegisterRange(source, 0, 123), platform::RangeError);  // 124 registers
    EXPECT_THROW(comm.WriteRegisterRange(source, 950, 961), platform::RangeError);
    EXPECT_THROW(comm.WriteRegisterRange(TArrayOfRegisters(10), 5, 10), platform::RangeError);
    EXPECT_EQ(comm.QueueCount(), 0u);
}

}  // namespace
}  // namespace zid::meter2::test
