/*
 * Checks the table-driven CRC-16/MODBUS against a catalogue value, a known request, and the
 * bitwise ReferenceCrc from Frames.h over random and single-byte inputs. It then checks that
 * CheckCrc catches any damaged frame.
 */
#include "link/ModbusCrc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Frames.h"

namespace zid::link {
namespace {

TEST(ModbusCrc, KnownRequestGives840A) {
    // The two trailing zero bytes leave room for AppendCrc, which writes the CRC after the first
    // six.
    uint8_t frame[8] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    AppendCrc(frame, 6);
    EXPECT_EQ(frame[6], 0x84);
    EXPECT_EQ(frame[7], 0x0A);
    // The bytes go low first, so 0x84 then 0x0A read as 0x0A84.
    EXPECT_EQ(ModbusCrc16(frame, 6), 0x0A84);
    EXPECT_TRUE(CheckCrc(frame, 6));
}

TEST(ModbusCrc, CatalogueCheckValue) {
    // CRC-16/MODBUS of "123456789" is 0x4B37 in the CRC catalogues.
    const std::string text = "123456789";
    EXPECT_EQ(ModbusCrc16(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0x4B37);
}

TEST(ModbusCrc, EmptyInputIsTheStartValue) {
    // No bytes leave the 0xFFFF start value untouched.
    EXPECT_EQ(ModbusCrc16(nullptr, 0), 0xFFFF);
}

TEST(ModbusCrc, TablesAgreeWithTheBitwiseDefinition) {
    // A fixed seed draws the same data on every run, so a failing length can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> data(300);
    for (int round = 0; round < 200; ++round) {
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(random());
        // Lengths run from 0 to 299, including the empty case.
        const size_t length = random() % data.size();
        ASSERT_EQ(ModbusCrc16(data.data(), length), test::ReferenceCrc(data.data(), length))
            << "length " << length;
    }
    // Every table entry is reached by a single byte.
    for (int byte = 0; byte < 256; ++byte) {
        const uint8_t one = static_cast<uint8_t>(byte);
        ASSERT_EQ(ModbusCrc16(&one, 1), test::ReferenceCrc(&one, 1)) << byte;
    }
}

TEST(ModbusCrc, CheckCrcRejectsAnyFlippedBitAndSwappedOrder) {
    test::Bytes frame = test::ReadAnswer(1, {0x1234, 0xABCD});
    // CheckCrc takes the length without the CRC and compares it with the two bytes that follow.
    ASSERT_TRUE(CheckCrc(frame.data(), frame.size() - 2));
    for (size_t bit = 0; bit < frame.size() * 8; ++bit) {
        test::Bytes bad = frame;
        bad[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        EXPECT_FALSE(CheckCrc(bad.data(), bad.size() - 2)) << "bit " << bit;
    }
    test::Bytes swapped = frame;
    // Swapping the two CRC bytes must fail, because their order is low byte first.
    std::swap(swapped[swapped.size() - 1], swapped[swapped.size() - 2]);
    EXPECT_FALSE(CheckCrc(swapped.data(), swapped.size() - 2));
}

}  // namespace
}  // namespace zid::link
