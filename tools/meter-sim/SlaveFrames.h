#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "meter1/MeterCommands.h"

/// The frames a simulated meter sends: MODBUS RTU answers and fast-stream packets.
namespace zid::metersim {

/// MODBUS exception codes the meter answers with.
inline constexpr uint8_t kIllegalFunction = 1;
inline constexpr uint8_t kIllegalDataAddress = 2;
inline constexpr uint8_t kIllegalDataValue = 3;

/// Most registers in one read (function 3) and in one write (function 16) request.
inline constexpr uint16_t kMaxReadCount = 125;
inline constexpr uint16_t kMaxWriteCount = 123;

/// address, function | 0x80, code, CRC.
std::vector<uint8_t> ExceptionAnswer(uint8_t address, uint8_t function, uint8_t code);
/// address, 3, byte count, the values high byte first, CRC.
std::vector<uint8_t> ReadAnswer(uint8_t address, const uint16_t* values, uint16_t count);
/// address, 16, start, count, CRC.
std::vector<uint8_t> WriteAnswer(uint8_t address, uint16_t start, uint16_t count);

using TStreamBytes = std::array<uint8_t, meter1::kStreamPacketLength>;
/// One spectrum point of the fast stream with its checksum.
TStreamBytes StreamPacket(uint16_t code, uint16_t falling, uint16_t reflected, uint16_t attenuation);

/// The 16-bit value of two bytes, high byte first.
inline uint16_t BigEndianWord(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

}  // namespace zid::metersim
