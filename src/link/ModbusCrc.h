#pragma once
#include <cstddef>
#include <cstdint>

namespace zid::link {

/// The MODBUS RTU CRC-16 (reflected polynomial 0xA001, start 0xFFFF) of `length` bytes.
uint16_t ModbusCrc16(const uint8_t* buffer, size_t length);
/// Stores the CRC of the first `length` bytes in the two bytes after them, low byte first.
void AppendCrc(uint8_t* buffer, size_t length);
/// True when the two bytes after the first `length` bytes hold their CRC, low byte first.
bool CheckCrc(const uint8_t* buffer, size_t length);

}  // namespace zid::link
