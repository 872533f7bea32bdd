/*
 * Checks how a reply is judged from the requested function and register count, and how the
 * expected reply length is found from its first bytes. It also checks how the vendor table and
 * spectrum requests are laid out. A reply is either accepted or rejected with the meter's
 * exception code or a link code for wrong length or CRC.
 */
#include <gtest/gtest.h>

#include "ReplyFrames.h"
#include "link/ModbusResult.h"
#include "meter2/Modbus2Frame.h"

namespace zid::meter2 {
namespace {

using test::Bytes;
using test::WithCrc;
using Kind = TReplyCheck::Kind;

TEST(ReplyCheck, JudgesEveryKindOfReply) {
    const TReplyCheck accept{Kind::Accept, 0};
    auto error = [](uint8_t code) { return TReplyCheck{Kind::Error, code}; };
    Bytes badCrc = test::ReadReply(44);
    // Flipping a data bit keeps the length and function correct, so only the CRC check fails.
    badCrc[10] ^= 0x40;
    // 254 bytes plus a two-byte CRC make 256, and the extra byte makes 257.
    Bytes tooLong = WithCrc(Bytes(254, 7));
    tooLong.push_back(0);  // over 255 bytes
    // An exception reply (function with 0x80 set, e.g. 0x83) yields the meter's own code even when
    // it is longer than five bytes. A well-formed reply for another function is reported as a CRC
    // error.
    const struct {
        uint8_t function;
        uint16_t count;
        Bytes reply;
        TReplyCheck expected;
    } cases[] = {
        {3, 44, test::ReadReply(44), accept},
        {3, 125, test::ReadReply(125), accept},
        {3, 44, test::ReadReply(43), error(link::kWrongAnswerLength)},      // a short reply's stale bytes
        {3, 44, test::ReadReply(44, 86), error(link::kWrongAnswerLength)},  // byte count disagrees
        {3, 44, badCrc, error(link::kCrcError)},
        {3, 1, WithCrc({1, 0x83, 2}), error(2)},  // the meter's 5-byte exception reply
        {16, 1, WithCrc({1, 0x90, 3}), error(3)},
        {3, 1, test::ReadReply(1), accept},  // 7 bytes, the reply to a read of one register
        {3, 2, test::ReadReply(1), error(link::kWrongAnswerLength)},
        {0x47, 0, WithCrc({1, 0x47, 0, 0, 0}), error(link::kWrongAnswerLength)},  // 7 bytes
        {3, 1, WithCrc({1, 0x83, 2, 0, 0, 0}), error(2)},                         // a long exception
        {3, 1, test::WriteReply(0, 1), error(link::kCrcError)},                   // another function
        {16, 0, test::WriteReply(0, 0), accept},
        {0x41, 0, WithCrc({1, 0x41, 0, 5, 0x12, 0x34}), accept},
        {0x44, 0, test::TableReply(56, 1), accept},
        {0x44, 0, test::TableReply(57, 1), error(link::kWrongAnswerLength)},
        {0x44, 0, WithCrc({1, 0x44, 0, 5, 1, 2}), error(link::kWrongAnswerLength)},
        {0x47, 0, test::ChunkReply(0, 100, 41), accept},
        {0x47, 0, test::ChunkReply(0, 100, 0), accept},
        {0x47, 0, test::ChunkReply(0, 100, 42, 40), error(link::kWrongAnswerLength)},
        {0x47, 0, test::ChunkReply(0, 100, 5, 4), error(link::kWrongAnswerLength)},
        {3, 1, Bytes{1, 3, 2, 0, 1, 0}, error(link::kWrongAnswerLength)},  // 6 bytes
        {3, 1, Bytes{1, 3, 2, 0, 1, 0, 0}, error(link::kCrcError)},
        {0x41, 0, tooLong, error(link::kWrongAnswerLength)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(CheckReply(c.function, c.count, c.reply.data(), c.reply.size()), c.expected)
            << "case " << i;
    }
    // A null buffer of zero length is judged a wrong length, like any other short reply.
    EXPECT_EQ(CheckReply(3, 1, nullptr, 0), error(link::kWrongAnswerLength));
}

// A read of 44 registers is 5 + 88 = 93 bytes, a write echo is 8, a table reply is 4 + 248 + 2 =
// 254, an exception is 5, and an unknown function gives 0. A spectrum chunk's length depends on
// its 7-byte head. Before the head arrives only the 7-byte minimum is known, and with 7 points the
// length is 7 + 7·6 + 2 = 51.
TEST(ReplyCheck, ExpectedLengthFromTheFunctionAndTheCountByte) {
    const Bytes chunk = test::ChunkReply(0, 100, 7);
    const struct {
        uint8_t function;
        uint16_t count;
        Bytes head;
        size_t expected;
    } cases[] = {
        {3, 44, {1, 3}, 93},        {16, 3, {1, 16}, 8},
        {0x41, 0, {1, 0x41}, 8},    {0x44, 0, {1, 0x44}, 254},
        {0x47, 0, {1, 0x47, 0}, 7}, {0x47, 0, Bytes(chunk.begin(), chunk.begin() + 7), 51},
        {3, 44, {1, 0x83}, 5},      {3, 44, {1}, 93},
        {0x44, 0, {}, 254},         {8, 0, {1, 8}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpectedReplyLength(c.function, c.count, c.head.data(), c.head.size()), c.expected)
            << int(c.function);
    EXPECT_EQ(chunk.size(), 51u);
}

// The table write is address, 0x41, the table number in two bytes, the 248-byte image and the CRC,
// 254 bytes in all. Table read and spectrum requests are 8 bytes each.
TEST(ReplyCheck, VendorRequestsAreLaidOutAsTheMeterReadsThem) {
    std::array<uint8_t, link::kRtuFrameSize> frame{};
    TTableImage image{};
    image[0] = 0xAB;
    image[247] = 0xCD;
    ASSERT_EQ(BuildTableWriteRequest(frame, 7, 12, image), 254u);
    Bytes head = {7, 0x41, 0, 12};
    head.insert(head.end(), image.begin(), image.end());
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 254), WithCrc(head));
    ASSERT_EQ(BuildTableReadRequest(frame, 7, 12), 8u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 8), WithCrc({7, 0x44, 0, 12, 0, 0}));
    ASSERT_EQ(BuildSpectrumRequest(frame, 7), 8u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 8), WithCrc({7, 0x47, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace zid::meter2
