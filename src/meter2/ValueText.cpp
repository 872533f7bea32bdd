/*
 * Converts between the meter's integer register codes and dialog text. Text to code works like
 * this: TextValue normalises the decimal separator and parses the text. RoundScaled then scales by
 * a power of ten on the number's shortest decimal digits, not by a floating multiply. CodeOfText
 * adds an offset and range-checks the result, throwing RangeError that quotes the trimmed text.
 * Code to text goes through Scaled, which divides by a power of ten before FixedText formats it.
 * The digital-level and output-limit functions choose a conversion by source number, and the two
 * families number their sources differently.
 */
#include "meter2/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "platform/Convert.h"
#include "platform/Errors.h"

namespace zid::meter2 {

namespace {

// Scaled magnitudes from 1e15 upward are rejected, keeping every result well inside int64_t.
constexpr double kLargestScaled = 1e15;
// ModulationText divides this by code + 1 to get hertz.
constexpr int64_t kModulationBase = 691200;
constexpr int kModulationOff = 188;
constexpr int kModulationOn = 189;
constexpr int kHertzText = 187;

/// Decimal digits of |value| (without leading zeros) and the power of ten of the last digit.
void ShortestDigits(double value, uint64_t& digits, int& lastPower) {
    // Without a precision, scientific to_chars gives the shortest round-trip digits. 12.5 gives
    // "1.25e+01": digits 125, three digits, lastPower 1 - 2 = -1.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);  // "d.ddde+XX"
    const size_t e = text.find('e');
    digits = 0;
    int count = 0;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '.')
            continue;
        digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
        ++count;
    }
    lastPower = std::stoi(text.substr(e + 1)) - (count - 1);
}

/// numerator / divisor rounded to the nearest integer, ties to even; numerator >= 0, divisor > 0.
int64_t DivideToEven(int64_t numerator, int64_t divisor) {
    int64_t whole = numerator / divisor;
    const int64_t rest = numerator % divisor;
    // Rounds up past half, and on an exact half only when that makes the result even. (5, 2) gives
    // 2, and (7, 2) gives 4.
    if (2 * rest > divisor || (2 * rest == divisor && whole % 2 == 1))
        ++whole;
    return whole;
}

[[noreturn]] void OutOfRange(const std::string& text) {
    throw platform::RangeError("'" + platform::Trim(text) + "' is out of range");
}

/// The typed value × 10^decimals plus `offset`, which must lie in lowest..highest.
int64_t CodeOfText(const std::string& text, int decimals, int64_t offset, int64_t lowest, int64_t highest) {
    const double value = TextValue(text);
    int64_t code = 0;
    try {
        // RoundScaled's bare range error is rethrown as one that names the typed text.
        code = RoundScaled(value, decimals) + offset;
    } catch (const platform::RangeError&) {
        OutOfRange(text);
    }
    if (code < lowest || code > highest)
        OutOfRange(text);
    return code;
}

uint16_t UnsignedCode(const std::string& text, int decimals, int64_t offset = 0) {
    return static_cast<uint16_t>(CodeOfText(text, decimals, offset, 0, 0xFFFF));
}

uint16_t SignedCode(const std::string& text, int decimals) {
    // Negative codes are kept as 16-bit two's complement, so -1 becomes 0xFFFF.
    return static_cast<uint16_t>(CodeOfText(text, decimals, 0, -32768, 32767) & 0xFFFF);
}

std::string Scaled(double value, int decimalsShift, int precision, int decimals) {
    return common::FixedText(value / std::pow(10.0, decimalsShift), precision, decimals);
}

}  // namespace

int64_t RoundScaled(double value, int decimals) {
    // 2.345 with decimals 2 gives digits 2345 and power -1, so divisor 10, whole 234, rest 5. That
    // is an exact tie and 234 is even, so the result stays 234. 12.5 with decimals 3 gives power
    // 2, which is 12500.
    if (!std::isfinite(value) || std::fabs(value) * std::pow(10.0, decimals) >= kLargestScaled)
        throw platform::RangeError("value out of range");
    if (value == 0)
        return 0;
    uint64_t digits = 0;
    int power = 0;
    ShortestDigits(value, digits, power);
    power += decimals;
    uint64_t whole = digits;
    if (power >= 0) {
        for (int i = 0; i < power; ++i)
            whole *= 10;
    } else {
        uint64_t divisor = 1;
        // The divisor stops growing before it would overflow. Digits below it then all fall into
        // rest.
        for (int i = 0; i < -power && divisor <= std::numeric_limits<uint64_t>::max() / 10; ++i)
            divisor *= 10;
        whole = digits / divisor;
        const uint64_t rest = digits % divisor;
        const uint64_t half = divisor / 2;
        if (rest > half || (rest == half && divisor % 2 == 0 && whole % 2 == 1))
            ++whole;
    }
    const auto magnitude = static_cast<int64_t>(whole);
    // The digits were taken from |value|, so the sign is put back here.
    return value < 0 ? -magnitude : magnitude;
}

double TextValue(const std::string& text) {
    std::string normalised = text;
    common::NormalizeDecimal(normalised);
    return platform::StrToFloat(normalised);
}

std::string TemperatureText(uint16_t code) {
    // Codes carry an offset of 2730 in tenths. Code 2980 shows 25.0, and TemperatureCode("25.0")
    // gives 250 + 2730 = 2980.
    return Scaled(static_cast<double>(code) - 2730, 1, 4, 1);
}

uint16_t TemperatureCode(const std::string& text) {
    return UnsignedCode(text, 1, 2730);
}

std::string TemperatureDifferenceText(uint16_t code) {
    return Scaled(code, 1, 4, 1);
}

uint16_t TemperatureDifferenceCode(const std::string& text) {
    return UnsignedCode(text, 1);
}

std::string FrequencyText(uint16_t high, uint16_t low) {
    return Scaled(PairValue(high, low), 3, 7, 3);
}

std::string KHzText(int64_t kiloHertz) {
    return Scaled(static_cast<double>(kiloHertz), 3, 18, 3);
}

std::string MHzText(double megaHertz) {
    return common::FixedText(megaHertz, 18, 3);
}

uint32_t KHzCode(const std::string& text) {
    // Thousandths over the full 32-bit range, so "1.5" gives 1500.
    return static_cast<uint32_t>(CodeOfText(text, 3, 0, 0, 0xFFFFFFFFll));
}

std::string CoefficientText(uint16_t high, uint16_t low) {
    // The pair is reinterpreted as signed 32-bit before being divided by 10^5.
    return Scaled(static_cast<int32_t>(PairValue(high, low)), 5, 7, 5);
}

std::string CorrectionText(uint16_t code) {
    return Scaled(static_cast<int16_t>(code), 5, 7, 5);
}

uint16_t CorrectionCode(const std::string& text) {
    return SignedCode(text, 5);
}

std::string KLevelText(uint16_t code) {
    // Code 5000 shows 1.
    return common::FixedText(code / 5000.0, 6, 4);
}

uint16_t KLevelCode(const std::string& text) {
    // k × 5000 = (k × 10^8) / 20000: exact on the typed decimals, then halved to even on integers.
    const int64_t code = DivideToEven(CodeOfText(text, 8, 0, 0, 0xFFFFll * 20000 + 10000), 20000);
    // The upper text bound is an exact tie: 65535 × 20000 + 10000 rounds to even 65536, which this
    // check refuses.
    if (code > 0xFFFF)
        OutOfRange(text);
    return static_cast<uint16_t>(code);
}

std::string MoistureText(uint16_t code, int precision) {
    // Precision 1 shows thousandths, and 0 shows hundredths.
    return precision != 0 ? Scaled(code, 3, 5, 3) : Scaled(code, 2, 4, 2);
}

std::string SignedMoistureText(uint16_t code, int precision) {
    const auto value = static_cast<int16_t>(code);
    return precision != 0 ? Scaled(value, 3, 5, 3) : Scaled(value, 2, 4, 2);
}

uint16_t MoistureCode(const std::string& text, int precision) {
    // Accepts both signed and unsigned readings, from -32768 to 65535, then keeps the low 16 bits.
    return static_cast<uint16_t>(CodeOfText(text, precision != 0 ? 3 : 2, 0, -32768, 0xFFFF) & 0xFFFF);
}

uint16_t UnsignedMoistureCode(const std::string& text, int precision) {
    return UnsignedCode(text, precision != 0 ? 3 : 2);
}

std::string DigitizeDelayText(uint16_t code) {
    return Scaled(code, 1, 4, 1);
}

uint16_t DigitizeDelayCode(const std::string& text) {
    const int64_t code = CodeOfText(text, 1, 0, 0, std::numeric_limits<int64_t>::max());
    // Large values are clamped to kMaxDigitizeDelay instead of being refused. Only negative or
    // unparsable text throws.
    return static_cast<uint16_t>(std::min<int64_t>(code, kMaxDigitizeDelay));
}

std::string DensityText(uint16_t code) {
    return Scaled(code, 1, 4, 1);
}

uint16_t DensityCode(const std::string& text) {
    return UnsignedCode(text, 1);
}

uint16_t IndexCode(const std::string& text) {
    return UnsignedCode(text, 0);
}

std::string VersionText(uint16_t code) {
    std::string text = std::to_string(VersionNumber(code));
    // The top six bits store the sub-version plus one, and 0 means none. A field of 3 appends
    // ".2".
    const int subVersion = code >> 10;
    if (subVersion != 0)
        text += "." + std::to_string(subVersion - 1);
    return text;
}

std::string ModulationText(uint16_t code, int language) {
    using common::MessageTable;
    // Codes 0 and 255 show texts. Code 99 shows 691200 / 100 = 6912 Hz.
    if (code == 0)
        return common::MessageText(MessageTable::T1, kModulationOff, language);
    if (code == 255)
        return common::MessageText(MessageTable::T1, kModulationOn, language);
    const int64_t hertz = DivideToEven(kModulationBase, code + 1);
    return std::to_string(hertz) + " " + common::MessageText(MessageTable::T1, kHertzText, language);
}

std::string DigitalLevelText(int source, uint16_t code, int precision, bool hysteresis) {
    // Source 2 is moisture, 3 is k level, and 4 is temperature. A hysteresis level is a
    // difference, shown without the 2730 offset. Any other source is a plain integer.
    switch (source) {
        case 2:
            return MoistureText(code, precision);
        case 3:
            return KLevelText(code);
        case 4:
            return hysteresis ? TemperatureDifferenceText(code) : TemperatureText(code);
        default:
            return std::to_string(code);
    }
}

// Mirrors DigitalLevelText source by source, so a shown level parses back to the same code.
uint16_t DigitalLevelCode(int source, const std::string& text, int precision, bool hysteresis) {
    switch (source) {
        case 2:
            return MoistureCode(text, precision);
        case 3:
            return KLevelCode(text);
        case 4:
            return hysteresis ? TemperatureDifferenceCode(text) : TemperatureCode(text);
        default:
            return IndexCode(text);
    }
}

std::string DigitalLevelUnit(int source) {
    return source == 2 ? "%" : source == 4 ? "°C" : "";
}

std::string OutputLimitText(int source, uint16_t code, int precision) {
    // Output sources number differently from digital ones: 1 is moisture and 2 is temperature.
    switch (source) {
        case 1:
            return MoistureText(code, precision);
        case 2:
            return TemperatureText(code);
        default:
            return std::to_string(code);
    }
}

uint16_t OutputLimitCode(int source, const std::string& text, int precision) {
    switch (source) {
        case 1:
            return MoistureCode(text, precision);
        case 2:
            return TemperatureCode(text);
        default:
            return IndexCode(text);
    }
}

}  // namespace zid::meter2
