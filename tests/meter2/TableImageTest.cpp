/*
 * Tests the table image's checksum against a bit-by-bit CRC kept in the test, and the conversion
 * between the 248-byte image and its 124 words in both directions.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "meter2/TableImage.h"

namespace zid::meter2 {
namespace {

/// The checksum bit by bit, independent of the table-driven CRC.
uint16_t ReferenceChecksum(const TTableImage& image) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : image) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    // The CRC is returned with its bytes swapped, e.g. 0x1234 becomes 0x3412.
    return static_cast<uint16_t>((crc & 0xFF) << 8 | crc >> 8);
}

TEST(TableImage, ChecksumOfTheEmptyAndOfAFilledImage) {
    TTableImage image{};
    EXPECT_EQ(TableChecksum(image), kEmptyTableChecksum);
    std::iota(image.begin(), image.end(), uint8_t{7});
    EXPECT_EQ(TableChecksum(image), ReferenceChecksum(image));
    EXPECT_NE(TableChecksum(image), kEmptyTableChecksum);
    // A single flipped bit in the last byte must still match the reference.
    image[247] ^= 1;
    EXPECT_EQ(TableChecksum(image), ReferenceChecksum(image));
}

TEST(TableImage, WordsAreHighByteFirstBothWays) {
    TTableImage image{};
    image[0] = 0x01;
    image[1] = 0x11;  // 273 kelvin
    image[246] = 0xAB;
    image[247] = 0xCD;
    const std::vector<uint16_t> words = ImageWords(image);
    ASSERT_EQ(words.size(), kTableImageWords);
    EXPECT_EQ(words[0], 273);
    EXPECT_EQ(words[123], 0xABCD);
    // Turning the words back into an image must give back the exact bytes.
    EXPECT_EQ(ImageOfWords(std::span<const uint16_t, kTableImageWords>(words.data(), kTableImageWords)),
              image);
}

}  // namespace
}  // namespace zid::meter2
