/*
 * Formats doubles as fixed-point text and makes typed decimals use the current locale's separator.
 * FixedText takes the shortest decimal digits of the value from DecimalDigits, rounds them where
 * the precision or the decimal count ends, and lays them out around the decimal point. Digits past
 * the rounding point come out as zeros.
 */
#include "common/NumberText.h"

#include <charconv>
#include <cmath>

#include "platform/LocaleFormats.h"

namespace zid::common {
namespace {

/// The shortest decimal form of |value| as digits without leading zeros and the position of the
/// decimal point: |value| = 0.d1d2d3... × 10^pointPosition.
void DecimalDigits(double value, std::string& digits, int& pointPosition) {
    // For 123.456, to_chars with no precision gives the shortest round-trip text "1.23456e+02", so
    // digits become "123456" and pointPosition becomes 3.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);  // "d.ddde+XX"
    const size_t e = text.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits += text[i];
    pointPosition = std::stoi(text.substr(e + 1)) + 1;
    // Trailing zeros carry no value and are stripped, but a single "0" stays so zero keeps one
    // digit.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

}  // namespace

std::string FixedText(double value, int precision, int decimals) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    decimals = std::max(decimals, 0);
    precision = std::max(precision, 1);
    std::string digits;
    int point = 0;
    DecimalDigits(value, digits, point);
    if (digits == "0")
        point = 1;

    // Keep the digits that lie within both the precision and the decimals.
    const int keep = std::min(precision, point + decimals);
    // A cut left of the first digit means the value rounds to zero, as with 0.0004 and two
    // decimals.
    if (keep < 0) {
        digits = "0";
        point = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        // With keep 0 and no round-up nothing is left; with 0.006 and two decimals the round-up
        // inserts '1' instead and gives "0.01".
        if (digits.empty())
            digits = "0";
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;

    auto digitAt = [&](int position) {  // position 0 is the first digit after "0."
        return position >= 0 && position < static_cast<int>(digits.size()) ? digits[position] : '0';
    };
    // A negative value that rounds to zero prints without a minus sign.
    std::string text = (value < 0 && !zero) ? "-" : "";
    if (point <= 0) {
        text += '0';
    } else {
        for (int i = 0; i < point; ++i)
            text += digitAt(i);
    }
    if (decimals > 0) {
        text += platform::CurrentLocale().decimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += digitAt(point + i);
    }
    return text;
}

void NormalizeDecimal(std::string& text) {
    const char separator = platform::CurrentLocale().decimalSeparator;
    // Only the separators ',' and '.' have a counterpart to swap.
    const char other = separator == ',' ? '.' : separator == '.' ? ',' : '\0';
    if (other == '\0')
        return;
    for (char& c : text)
        if (c == other)
            c = separator;
}

}  // namespace zid::common
