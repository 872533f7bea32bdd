#pragma once
#include <cstddef>
#include <cstdint>

/// How long bytes take on a serial line, as pure functions: the masters time their waits with
/// them, the dialogs propose answer times from them, the benchmarks measure against them.
namespace zid::link {

/// Bits on the wire per byte: start bit, 8 data bits, the parity bit when there is parity
/// (`parity` not 0), one stop bit or two (`stopBits` not 0; one and a half is sent as two).
uint32_t BitsPerCharacter(uint8_t parity, uint8_t stopBits);

/// Wire time of `bytes` at `baudRate`, in microseconds (rounded up). A rate of 0 counts as 1.
int64_t WireMicroseconds(size_t bytes, uint32_t baudRate, uint32_t bitsPerCharacter);

/// The RTU silence that ends a frame: 3.5 characters of 11 bits at `baudRate`, and a fixed
/// 1750 µs above 19200 baud, where the character time would be too short for a receiver to time.
int64_t InterFrameGapMicroseconds(uint32_t baudRate);

/// Microseconds as whole milliseconds for a timer that must not fire early (rounded up, >= 0).
int CeilMilliseconds(int64_t microseconds);

}  // namespace zid::link
