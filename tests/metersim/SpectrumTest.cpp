// The two ways a master gets the sweep: the spectrum window of registers 167..213 and the fast stream.
#include <string>

#include "MeterTestSupport.h"
#include "meter1/MeterCommands.h"

namespace zid::metersim::test {
namespace {

namespace reg = meter1::reg;
using meter1::MeterCommand;

using SpectrumTest = MeterTest;

TEST_F(SpectrumTest, WindowDeliversFortyFivePointsOfTheAskedChannel) {
    const struct {
        uint16_t channel;
        uint16_t start;
        uint16_t step;
    } cases[] = {{1, 8500, 1}, {2, 9000, 1}, {3, 9370, 1}, {3, 9300, 2}, {1, 10455, 1}};
    for (const auto& item : cases) {
        SCOPED_TRACE("channel " + std::to_string(item.channel) + " from " + std::to_string(item.start));
        // The scan range is rewritten only when the step changes. So the step-2 case and the
        // step-1 case after it each trigger one rewrite.
        if (item.step != ReadOne(reg::ScanStep)) {
            ASSERT_TRUE(Write(reg::ScanStart, {8500, 10500, item.step}));
            ASSERT_TRUE(Command(MeterCommand::ScanRange));
        }
        ASSERT_TRUE(Write(reg::SpectrumChannel, {item.channel, item.start}));
        const std::vector<uint16_t> window = Read(reg::SpectrumChannel, reg::SpectrumWindowCount);
        ASSERT_EQ(window.size(), 47u);
        EXPECT_EQ(window[0], 80 + item.channel);
        EXPECT_EQ(window[1], item.start);
        for (int point = 0; point < 45; ++point) {
            EXPECT_EQ(window[static_cast<size_t>(2 + point)],
                      meter_.SpectrumValue(item.channel, item.start + point * item.step))
                << point;
        }
        // Writing 0 to the channel register closes the window, which then reads back as 0 before
        // the next case.
        ASSERT_TRUE(Write(reg::SpectrumChannel, {0}));
        EXPECT_EQ(ReadOne(reg::SpectrumChannel), 0);
    }
}

TEST_F(SpectrumTest, WindowAroundTheResonanceShowsTheDip) {
    const uint16_t resonance = ReadOne(reg::ResonanceFreq);
    // Starting 22 codes below the resonance puts it at sample 22 of 45, with both ends 22 codes
    // away. The cast is needed because the braced list refuses the narrowing from int.
    ASSERT_TRUE(Write(reg::SpectrumChannel, {3, static_cast<uint16_t>(resonance - 22)}));
    meter_.Advance(10);  // the chunk is also ready after time passes
    const std::vector<uint16_t> window = Read(reg::SpectrumChannel, reg::SpectrumWindowCount);
    ASSERT_EQ(window.size(), 47u);
    const uint16_t middle = window[2 + 22];
    EXPECT_LT(middle + 500, window[2]);
    EXPECT_LT(middle + 500, window[2 + 44]);
}

// One parsed stream packet: the frequency code and the three sample values that follow it.
struct Packet {
    uint16_t code, falling, reflected, attenuation;
};

// Packets are 12 bytes long. They hold two fixed header bytes, a type byte of 2, and four
// big-endian words at offsets 3, 5, 7 and 9. The last byte is a checksum: the sum of bytes 2 to 10
// modulo 256. A trailing partial packet fails the size check and is not parsed.
std::vector<Packet> ParsePackets(const std::vector<uint8_t>& bytes) {
    std::vector<Packet> packets;
    EXPECT_EQ(bytes.size() % 12, 0u);
    for (size_t at = 0; at + 12 <= bytes.size(); at += 12) {
        const uint8_t* packet = bytes.data() + at;
        EXPECT_EQ(packet[0], 0x7F);
        EXPECT_EQ(packet[1], 0xAA);
        EXPECT_EQ(packet[2], 2);
        unsigned sum = 0;
        for (int index = 2; index <= 10; ++index)
            sum += packet[index];
        EXPECT_EQ(packet[11], sum % 256) << "packet at " << at;
        const auto word = [packet](int offset) {
            // For example, bytes 0x24 and 0x86 give 0x2486, which is code 9350.
            return static_cast<uint16_t>(packet[offset] << 8 | packet[offset + 1]);
        };
        packets.push_back({word(3), word(5), word(7), word(9)});
    }
    return packets;
}

// The range 9350..9450 in steps of 1 gives 101 packets, one per code. The access write is echoed
// as a write of 2 registers at 20 on address 1, and the stream stops by itself after one pass.
TEST_F(SpectrumTest, StreamSendsOnePassOverTheScanRangeAtLineSpeed) {
    ASSERT_TRUE(Write(reg::ScanStart, {9350, 9450, 1}));
    ASSERT_TRUE(Command(MeterCommand::ScanRange));
    EXPECT_EQ(meter_.HandleFrame(
                  WriteRequest(1, reg::AccessRegister, {meter1::kAccessCode, MeterCommand::StartStream})),
              WithCrc({1, 16, 0, 20, 0, 2}));
    EXPECT_TRUE(meter_.Streaming());
    // 12 bytes of 10 bits at 9600 baud: a packet every 12.5 ms.
    meter_.Advance(125);
    const std::vector<Packet> first = ParsePackets(meter_.TakeStreamBytes());
    EXPECT_EQ(first.size(), 10u);
    // Five more seconds is far more than the remaining 91 packets need (about 1.14 s). So the pass
    // is complete and nothing is left queued.
    meter_.Advance(5000);
    std::vector<Packet> packets = first;
    for (const Packet& packet : ParsePackets(meter_.TakeStreamBytes()))
        packets.push_back(packet);
    ASSERT_EQ(packets.size(), 101u);
    EXPECT_FALSE(meter_.Streaming());
    for (size_t index = 0; index < packets.size(); ++index) {
        EXPECT_EQ(packets[index].code, 9350 + index);
        EXPECT_LE(packets[index].attenuation, 4095);
    }
    EXPECT_TRUE(meter_.TakeStreamBytes().empty());
}

// The stream stays off both for StartStream alone in the command register and for StartStream with
// a wrong access code, even though both writes are accepted.
TEST_F(SpectrumTest, StreamNeedsTheAccessCodeInTheSameWrite) {
    ASSERT_TRUE(Write(reg::CommandRegister, {MeterCommand::StartStream}));
    ASSERT_TRUE(Write(reg::AccessRegister, {0x1111, MeterCommand::StartStream}));
    meter_.Advance(1000);
    EXPECT_FALSE(meter_.Streaming());
    EXPECT_TRUE(meter_.TakeStreamBytes().empty());
}

}  // namespace
}  // namespace zid::metersim::test
