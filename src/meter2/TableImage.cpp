#include "meter2/TableImage.h"

#include "link/ModbusCrc.h"

namespace zid::meter2 {

uint16_t TableChecksum(std::span<const uint8_t, kTableImageSize> image) {
    const uint16_t crc = link::ModbusCrc16(image.data(), image.size());
    // MODBUS sends the CRC's low byte first; the meter reads that byte as the high one.
    return static_cast<uint16_t>((crc & 0xFF) << 8 | crc >> 8);
}

std::vector<uint16_t> ImageWords(std::span<const uint8_t, kTableImageSize> image) {
    std::vector<uint16_t> words(kTableImageWords);
    for (size_t i = 0; i < kTableImageWords; ++i)
        words[i] = static_cast<uint16_t>(image[2 * i] << 8 | image[2 * i + 1]);
    return words;
}

TTableImage ImageOfWords(std::span<const uint16_t, kTableImageWords> words) {
    TTableImage image{};
    for (size_t i = 0; i < kTableImageWords; ++i) {
        image[2 * i] = static_cast<uint8_t>(words[i] >> 8);
        image[2 * i + 1] = static_cast<uint8_t>(words[i] & 0xFF);
    }
    return image;
}

}  // namespace zid::meter2
