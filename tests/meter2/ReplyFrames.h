#pragma once
#include <cstdint>
#include <vector>

/// Replies for the protocol tests, with a bitwise CRC of their own so that the tests do not take
/// the code under test as their reference.
namespace zid::meter2::test {

using Bytes = std::vector<uint8_t>;

inline Bytes WithCrc(Bytes bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<uint8_t>(crc >> 8));
    return bytes;
}

inline void Put(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

/// A function-3 reply with `count` registers 100, 101, ...
inline Bytes ReadReply(uint16_t count, uint8_t byteCount) {
    Bytes bytes = {1, 3, byteCount};
    for (uint16_t i = 0; i < count; ++i)
        Put(bytes, static_cast<uint16_t>(100 + i));
    return WithCrc(bytes);
}
inline Bytes ReadReply(uint16_t count) {
    return ReadReply(count, static_cast<uint8_t>(2 * count));
}

inline Bytes WriteReply(uint16_t start, uint16_t count) {
    Bytes bytes = {1, 16};
    Put(bytes, start);
    Put(bytes, count);
    return WithCrc(bytes);
}

/// A 0x44 reply for `table` whose image bytes are all `fill`.
inline Bytes TableReply(uint8_t table, uint8_t fill) {
    Bytes bytes = {1, 0x44, 0, table};
    bytes.insert(bytes.end(), 248, fill);
    return WithCrc(bytes);
}

/// A 0x47 reply announcing `announced` points and carrying `carried`; point v has channels
/// 10v + 1, 10v + 2, 10v + 3.
inline Bytes ChunkReply(uint16_t first, uint16_t step, uint8_t announced, uint8_t carried) {
    Bytes bytes = {1, 0x47};
    Put(bytes, first);
    Put(bytes, step);
    bytes.push_back(announced);
    for (uint16_t v = 0; v < carried; ++v)
        for (uint16_t channel = 1; channel <= 3; ++channel)
            Put(bytes, static_cast<uint16_t>(10 * v + channel));
    return WithCrc(bytes);
}
inline Bytes ChunkReply(uint16_t first, uint16_t step, uint8_t points) {
    return ChunkReply(first, step, points, points);
}

}  // namespace zid::meter2::test
