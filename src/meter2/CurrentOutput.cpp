/*
 * Converts between a current in mA and the 16-bit code of a current output, scaling linearly over
 * the range of its signal type so that code 0 is the bottom and 65535 the top. Typed text is
 * parsed, rounded to 0.01 mA and clamped before it is scaled; codes are shown back with two
 * decimals.
 */
#include "meter2/CurrentOutput.h"

#include <algorithm>

#include "common/NumberText.h"
#include "meter2/ValueText.h"
#include "platform/Errors.h"

namespace zid::meter2 {

namespace {
constexpr int64_t kFullScale = 65535;
}  // namespace

TCurrentRange CurrentRange(int type) {
    switch (type) {
        case kSignal4To20:
            return {400, 2000};
        case kSignal0To24:
            return {0, 2400};
        default:
            return {0, 2000};
    }
}

uint16_t CurrentCode(int type, int centiMilliamps) {
    const TCurrentRange range = CurrentRange(type);
    // The span is 1600, 2400 or 2000 for the types CurrentRange returns, never zero.
    const int64_t span = range.top - range.bottom;
    const int64_t numerator =
        (std::clamp(centiMilliamps, range.bottom, range.top) - range.bottom) * kFullScale;
    int64_t code = numerator / span;
    const int64_t rest = numerator % span;
    // Halves round to even: for 4..20 mA and 1200 (12 mA), 800 × 65535 / 1600 gives 32767 rest
    // 800, a tie with an odd code, so the result is 32768.
    if (2 * rest > span || (2 * rest == span && code % 2 == 1))
        ++code;
    return static_cast<uint16_t>(code);
}

double CurrentValue(int type, uint16_t code) {
    const TCurrentRange range = CurrentRange(type);
    // Tracing 32768 on 4..20 mA: 32768 × 1600 / 65535 + 400 ≈ 1200.012, so about 12.00012 mA,
    // shown as 12.00.
    return (code * static_cast<double>(range.top - range.bottom) / kFullScale + range.bottom) / 100.0;
}

std::string CurrentText(int type, uint16_t code) {
    return common::FixedText(CurrentValue(type, code), 18, 2);
}

uint16_t CurrentCodeOfText(int type, const std::string& text) {
    const double milliamps = TextValue(text);
    // Any typed current is clamped to the range; only a number no code could come from is refused.
    if (!(std::abs(milliamps) < 1e6))
        throw platform::RangeError("'" + text + "' is out of range");
    return CurrentCode(type, static_cast<int>(RoundScaled(milliamps, 2)));
}

}  // namespace zid::meter2
