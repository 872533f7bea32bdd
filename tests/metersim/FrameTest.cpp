// What a master sees of the simulated meter on the MODBUS level.
#include <string>

#include "MeterTestSupport.h"

namespace zid::metersim::test {
namespace {

namespace reg = meter1::reg;

using FrameTest = MeterTest;

TEST_F(FrameTest, ReadAnswerIsByteExact) {
    // The helper itself against the known vector: 01 03 00 00 00 01 carries the CRC bytes 84 0A.
    ASSERT_EQ(ReadRequest(1, 0, 1), (std::vector<uint8_t>{1, 3, 0, 0, 0, 1, 0x84, 0x0A}));
    // Registers 3 and 4: firmware 43.2 and 15 table points.
    EXPECT_EQ(meter_.HandleFrame(ReadRequest(1, 3, 2)), WithCrc({1, 3, 4, 0x0C, 0x2B, 0x00, 0x0F}));
}

TEST_F(FrameTest, ReadCoversTheWholeMapUpToTheLastRegister) {
    // 125 registers from 109 end exactly at 233, the last register, and 125 is the largest count
    // function 3 allows.
    const std::vector<uint8_t> answer = meter_.HandleFrame(ReadRequest(1, 109, 125));
    // 255 bytes: address, function, byte count 250, the 250 data bytes and 2 CRC bytes.
    ASSERT_EQ(answer.size(), 255u);
    EXPECT_EQ(answer[2], 250);
    // Register r sits at offset 3 + 2 × (r − 109), high byte first.
    const uint16_t serial = static_cast<uint16_t>(answer[3 + 2 * (reg::SerialNumber - 109)] << 8 |
                                                  answer[4 + 2 * (reg::SerialNumber - 109)]);
    EXPECT_EQ(serial, 1207);
    // The last two bytes must be the CRC of everything before them, low byte first.
    EXPECT_EQ(ReferenceCrc(std::vector<uint8_t>(answer.begin(), answer.end() - 2)),
              answer[253] | answer[254] << 8);
}

TEST_F(FrameTest, WriteAnswerEchoesStartAndCount) {
    // A write's answer echoes address, function 16, the start 27 and the count 2, with no data.
    EXPECT_EQ(meter_.HandleFrame(WriteRequest(1, reg::CurrentMinMoisture, {100, 2500})),
              WithCrc({1, 16, 0, 27, 0, 2}));
}

TEST_F(FrameTest, StaysSilentWhereARealSlaveWould) {
    std::vector<uint8_t> badCrc = ReadRequest(1, 0, 22);
    badCrc.back() ^= 0x01;
    std::vector<uint8_t> flippedData = ReadRequest(1, 0, 22);
    // Byte 3 is the low byte of the start address, so the CRC no longer matches the data.
    flippedData[3] ^= 0x10;
    const struct {
        std::string name;
        std::vector<uint8_t> frame;
    } cases[] = {
        {"another address", ReadRequest(2, 0, 22)},
        {"bad CRC", badCrc},
        {"data changed on the wire", flippedData},
        {"too short", {1, 3, 0}},
        {"empty", {}},
        {"broadcast read", ReadRequest(0, 0, 22)},
        {"broadcast of an unknown function", WithCrc({0, 4, 0, 0, 0, 1})},
    };
    for (const auto& item : cases) {
        // In every case the meter must send nothing back.
        EXPECT_TRUE(meter_.HandleFrame(item.frame).empty()) << item.name;
    }
}

TEST_F(FrameTest, BroadcastWriteIsCarriedOutWithoutAnswer) {
    // Address 0 is a broadcast: the write is carried out, but no answer is sent.
    EXPECT_TRUE(meter_.HandleFrame(WriteRequest(0, reg::CurrentMinMoisture, {100, 2500})).empty());
    EXPECT_TRUE(
        meter_.HandleFrame(WriteRequest(0, reg::CommandRegister, {meter1::MeterCommand::CurrentOutput}))
            .empty());
    // The broadcast write took effect: its second value reads back as 2500.
    EXPECT_EQ(ReadOne(reg::CurrentMaxMoisture), 2500);
}

TEST_F(FrameTest, AnswersExceptionsForRequestsItCannotServe) {
    // The byte count is 3 for a quantity of 2, where 4 is required.
    std::vector<uint8_t> byteCountWrong = WithCrc({1, 16, 0, 27, 0, 2, 3, 0, 0, 0, 5, 0});
    const struct {
        std::string name;
        std::vector<uint8_t> frame;
        uint8_t function;
        uint8_t code;
    } cases[] = {
        {"read input registers", WithCrc({1, 4, 0, 0, 0, 1}), 4, 1},
        {"write single register", WithCrc({1, 6, 0, 27, 0, 1}), 6, 1},
        {"diagnostics", WithCrc({1, 8, 0, 0, 0x12, 0x34}), 8, 1},
        {"read past register 233", ReadRequest(1, 233, 2), 3, 2},
        {"read from 234", ReadRequest(1, 234, 1), 3, 2},
        {"read from 65535", ReadRequest(1, 0xFFFF, 1), 3, 2},
        {"read of no register", ReadRequest(1, 0, 0), 3, 3},
        {"read of 126 registers", ReadRequest(1, 0, 126), 3, 3},
        {"read with a stray byte", WithCrc({1, 3, 0, 0, 0, 1, 0}), 3, 3},
        {"write past register 233", WriteRequest(1, 232, {1, 2, 3}), 16, 2},
        {"write of no register", WithCrc({1, 16, 0, 27, 0, 0, 0}), 16, 3},
        {"byte count not twice the quantity", byteCountWrong, 16, 3},
        {"write shorter than its byte count", WithCrc({1, 16, 0, 27, 0, 1, 2, 0}), 16, 3},
        {"spectrum channel 4", WriteRequest(1, reg::SpectrumChannel, {4, 9000}), 16, 3},
    };
    for (const auto& item : cases) {
        // The exception answer is the address, the function with 0x80 set and the code. Here 1
        // means an unknown function, 2 an address outside the map (which ends at 233), and 3 a bad
        // quantity, length or value.
        EXPECT_EQ(meter_.HandleFrame(item.frame),
                  WithCrc({1, static_cast<uint8_t>(item.function | 0x80), item.code}))
            << item.name;
    }
    // None of the refused writes changed anything.
    EXPECT_EQ(meter_.WrittenRegister(reg::CurrentMinMoisture), 0);
    EXPECT_EQ(meter_.WrittenRegister(reg::SpectrumStart), 0);
    // The refused spectrum write left the channel at 0.
    EXPECT_EQ(ReadOne(reg::SpectrumChannel), 0);
}

}  // namespace
}  // namespace zid::metersim::test
