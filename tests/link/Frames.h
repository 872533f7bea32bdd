#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

/// Frames for the link tests, built with a bitwise CRC of their own so that the tests do not
/// take the code under test as their reference.
namespace zid::link::test {

using Bytes = std::vector<uint8_t>;

inline uint16_t ReferenceCrc(const uint8_t* data, size_t length) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

/// The bytes followed by their CRC, low byte first.
inline Bytes WithCrc(Bytes bytes) {
    const uint16_t crc = ReferenceCrc(bytes.data(), bytes.size());
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    return bytes;
}

inline Bytes ReadRequest(uint8_t address, uint16_t start, uint16_t count) {
    return WithCrc({address, 3, static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start),
                    static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
}

/// A correct answer to a read: address, 3, byte count, values high byte first, CRC.
inline Bytes ReadAnswer(uint8_t address, const std::vector<uint16_t>& values) {
    Bytes bytes = {address, 3, static_cast<uint8_t>(2 * values.size())};
    for (uint16_t value : values) {
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    }
    return WithCrc(bytes);
}

/// A correct answer to a write: address, 16, start, count, CRC.
inline Bytes WriteAnswer(uint8_t address, uint16_t start, uint16_t count) {
    return WithCrc({address, 16, static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start),
                    static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
}

inline uint16_t Word(const Bytes& frame, size_t at) {
    return static_cast<uint16_t>(frame[at] << 8 | frame[at + 1]);
}

}  // namespace zid::link::test
