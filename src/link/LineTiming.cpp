/*
 * Converts byte counts and baud rates into wire time and the RTU end-of-frame silence, in integer
 * microseconds rounded up, then rounds those up again to whole milliseconds for timers, so a wait
 * built from them never ends sooner than the line allows.
 */
#include "link/LineTiming.h"

#include <algorithm>

namespace zid::link {

namespace {
/// The standard counts an RTU character as 11 bits whatever its framing.
constexpr int64_t kGapCharacterBits = 11;
constexpr int64_t kFixedGapMicroseconds = 1750;
constexpr uint32_t kFixedGapAbove = 19200;
}  // namespace

uint32_t BitsPerCharacter(uint8_t parity, uint8_t stopBits) {
    return 1 + 8 + (parity != 0 ? 1 : 0) + (stopBits != 0 ? 2 : 1);
}

int64_t WireMicroseconds(size_t bytes, uint32_t baudRate, uint32_t bitsPerCharacter) {
    const int64_t bits = static_cast<int64_t>(bytes) * bitsPerCharacter * 1000000;
    const int64_t rate = std::max<uint32_t>(baudRate, 1);
    return (bits + rate - 1) / rate;
}

int64_t InterFrameGapMicroseconds(uint32_t baudRate) {
    if (baudRate > kFixedGapAbove)
        return kFixedGapMicroseconds;
    const int64_t rate = std::max<uint32_t>(baudRate, 1);
    // 3.5 characters = 7 half characters.
    return (7 * kGapCharacterBits * 1000000 + 2 * rate - 1) / (2 * rate);
}

int CeilMilliseconds(int64_t microseconds) {
    return static_cast<int>(std::max<int64_t>((microseconds + 999) / 1000, 0));
}

}  // namespace zid::link
