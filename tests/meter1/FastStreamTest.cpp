/*
 * Tests fast-stream mode. The fixture brings the cycle up for three answers, starts streaming and
 * purges the cycle answer still on the line; each test then injects raw bytes or line error flags
 * into the in-memory line and advances ticks of a tenth of the answer time. Checks cover decoded
 * packets, errors reported with function 0, the polling cycle staying stopped, jobs waiting until
 * StopFastStream restarts the cycle, and StoreStreamPacket keeping points only inside the image.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CycleFixture.h"
#include "link/ModbusResult.h"
#include "meter1/MeterCommands.h"
#include "meter1/StreamPacket.h"
#include "platform/SerialDevice.h"

namespace zid::meter1::test {
namespace {

using ::testing::ElementsAre;

Bytes PacketBytes(const TStreamPacket& packet) {
    const auto bytes = EncodeStreamPacket(packet);
    return Bytes(bytes.begin(), bytes.end());
}

class FastStream : public CycleFixture {
protected:
    FastStream() {
        // Each decoded packet is copied out when the callback fires.
        comm.OnStreamPacket = [this] { packets.push_back(comm.StreamPacket()); };
        comm.RestartCycle();
        Answers(3);
        comm.StartFastStream();
        comm.Purge();  // the answer to the last cycle request, which nobody reads any more
    }
    /// Stream ticks come every answer time / 10.
    void Ticks(int ticks) { timers.Advance(static_cast<int64_t>(kAnswerMs / 10) * ticks); }

    std::vector<TStreamPacket> packets;
};

TEST_F(FastStream, WrongChecksumReportsOnlyTheError) {
    Bytes bytes = PacketBytes({2, 9000, 1834, 2210, 917});
    // Flipping one bit after encoding leaves the checksum wrong.
    bytes[11] ^= 0x01;
    line.InjectBytes(bytes);
    const size_t requests = meter.requests.size();
    const bool linkOk = comm.LinkOk();
    Ticks(3);
    // Stream errors carry function 0, as no request is involved.
    EXPECT_THAT(errors, ElementsAre(std::make_pair(0, link::kStreamChecksumError)));
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(meter.requests.size(), requests);  // the cycle stays stopped
    // A bad packet leaves the link state as it was.
    EXPECT_EQ(comm.LinkOk(), linkOk);
}

TEST_F(FastStream, GoodPacketsArriveWhateverPrecedesThem) {
    comm.SendStreamCommand();  // the meter's MODBUS answer to it lands before the packets
    // The stream command goes as one write of the access code and the start-stream code to the
    // access register.
    EXPECT_EQ(meter.requests.back(), Write(reg::AccessRegister, {kAccessCode, MeterCommand::StartStream}));
    Bytes bytes = {0x7F, 0x00};  // a false start
    for (const TStreamPacket& packet :
         {TStreamPacket{2, 9000, 1834, 2210, 917}, TStreamPacket{2, 11999, 4095, 0, 1}}) {
        const Bytes one = PacketBytes(packet);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    line.InjectBytes(bytes);
    Ticks(30);
    EXPECT_THAT(packets,
                ElementsAre(TStreamPacket{2, 9000, 1834, 2210, 917}, TStreamPacket{2, 11999, 4095, 0, 1}));
    EXPECT_TRUE(errors.empty());  // no notification for the unawaited write either
    // The cycle stays at step 4, where it stood when streaming began after three answers.
    EXPECT_EQ(comm.CycleStep(), 4);
}

TEST_F(FastStream, LineErrorFlagsAreReported) {
    // A framing flag is reported, yet the packet in the same bytes is still decoded.
    line.InjectErrors(platform::SerialErrorFraming);
    line.InjectBytes(PacketBytes({2, 100, 1, 2, 3}));
    Ticks(1);
    EXPECT_THAT(errors, ElementsAre(std::make_pair(0, link::kStreamLineError)));
    EXPECT_EQ(packets.size(), 1u);
}

TEST_F(FastStream, IncompletePacketWaitsForItsRest) {
    const Bytes bytes = PacketBytes({2, 100, 1, 2, 3});
    // The first 7 bytes stay buffered; nothing is delivered until the rest arrives.
    line.InjectBytes(Bytes(bytes.begin(), bytes.begin() + 7));
    Ticks(5);
    EXPECT_TRUE(packets.empty());
    line.InjectBytes(Bytes(bytes.begin() + 7, bytes.end()));
    Ticks(1);
    EXPECT_EQ(packets.size(), 1u);
}

TEST_F(FastStream, JobsWaitAndStopRestartsTheCycle) {
    comm.TargetImage[reg::ScanStart] = 7;
    // A job started while streaming does nothing: no messages after five seconds.
    comm.SetJobState(101);
    timers.Advance(5000);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(comm.Streaming());

    const size_t before = meter.requests.size();
    // Stopping writes one request at once, the cycle's step 1 read, and the waiting job then runs
    // to its end.
    comm.StopFastStream();
    EXPECT_FALSE(comm.Streaming());
    EXPECT_EQ(meter.requests.size(), before + 1);
    EXPECT_EQ(meter.requests.back(), Read(0, 22));
    ASSERT_TRUE(RunUntil([&] { return comm.JobState() == 0; }));
}

TEST(StreamPacketStore, KeepsOnlySpectrumPointsInsideTheImage) {
    TSpectrumImage spectrum;
    // The return value says whether the point was stored; code 12000 lies past the image's top
    // code 11999.
    EXPECT_TRUE(StoreStreamPacket({2, 11999, 1, 2, 3}, spectrum));
    EXPECT_FALSE(StoreStreamPacket({2, 12000, 1, 2, 3}, spectrum));
    // A packet whose first field is 3 is not stored either.
    EXPECT_FALSE(StoreStreamPacket({3, 10, 1, 2, 3}, spectrum));
    EXPECT_EQ(spectrum.MeasuredCount(), 1);
    // The stored point holds the code and the packet's three values.
    EXPECT_EQ(spectrum[11999], (TSpectrumPoint{11999, 1, 2, 3}));
}

}  // namespace
}  // namespace zid::meter1::test
