/*
 * Turns table texts into numbers and codes, and checks a table's values before they reach the
 * meter's registers. ReadDecimal and ScaledCode take a typed text to a 32-bit code.
 * CheckRegisterRanges then tests every code against the 16-bit register range. Through OutOfRange
 * and TableRowText it throws a RangeError whose message names the table, row, field, value and
 * limits in the chosen language.
 */
#include "tables1/TableNumbers.h"

#include <cmath>
#include <limits>

#include "common/NumberText.h"
#include "common/SuiteTexts.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"
#include "tables1/CalibrationTable.h"

namespace zid::tables1 {

double ReadDecimal(const std::string& text) {
    std::string normalized = text;
    const char separator = platform::CurrentLocale().decimalSeparator;
    // Every "." or "," becomes the locale's separator, so with a "," locale "2.5" and "2,5" both
    // convert; the rethrown error shows the text as it was before this change.
    for (char& c : normalized)
        if (c == '.' || c == ',')
            c = separator;
    try {
        return platform::StrToFloat(normalized);
    } catch (const platform::ConvertError&) {
        throw platform::ConvertError("'" + text + "' is not a valid floating point value");
    }
}

int32_t ScaledCode(double value, double scale, const std::string& text) {
    // Example: 0.125 × 100 is exactly 12.5, and nearbyint gives 12, not 13.
    const double code = std::nearbyint(value * scale);  // default rounding mode: halves to even
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Written as a negated range test so that a NaN product, which fails both comparisons, is
    // refused too.
    if (!(code >= lowest && code <= highest))
        throw platform::RangeError("'" + text + "' is out of range");
    return static_cast<int32_t>(code);
}

std::string TableRowText(int n, int row, const std::string& reason, int language) {
    using common::SuiteText;
    // Row 0 picks the header message, which takes no row number.
    if (row == 0)
        return common::FormatText(common::SuiteMessage(SuiteText::TableHeaderError, language),
                                  {std::to_string(n), reason});
    return common::FormatText(common::SuiteMessage(SuiteText::TableRowError, language),
                              {std::to_string(n), std::to_string(row), reason});
}

namespace {

constexpr int32_t kLargestCode = 65535;
constexpr int kCelsiusOffset = 273;

[[noreturn]] void OutOfRange(int n, int row, const std::string& field, const std::string& value,
                             const std::string& low, const std::string& high, int language) {
    const std::string reason = common::FormatText(
        common::SuiteMessage(common::SuiteText::ValueOutOfRange, language), {field, value, low, high});
    throw platform::RangeError(TableRowText(n, row, reason, language));
}

}  // namespace

void CheckRegisterRanges(const TCalibrationTable& table, int n, int language) {
    // Temperature is kept as a kelvin code and reported in degrees Celsius: a code of 70000
    // appears as 69727, with the limits -273 and 65262.
    if (table.Temperature < 0 || table.Temperature > kLargestCode)
        OutOfRange(n, 0, "T, °C", std::to_string(table.Temperature - kCelsiusOffset),
                   std::to_string(-kCelsiusOffset), std::to_string(kLargestCode - kCelsiusOffset), language);
    const double kScale = table.ScaleFactor();
    // k values are shown divided by the table's scale factor, with four decimals for the fine
    // scale and two otherwise; moisture codes are hundredths of a percent.
    const int kDecimals = table.FineScale() ? 4 : 2;
    for (int i = 0; i < TCalibrationTable::RowCount; ++i) {
        const int32_t k = table.Coefficient[i];
        // The first value out of range throws, so one fault is reported at a time: the temperature
        // first, then the rows in order, k before moisture; rows are counted from 1.
        if (k < 0 || k > kLargestCode)
            OutOfRange(n, i + 1, "k", common::FixedText(k / kScale, 9, kDecimals),
                       common::FixedText(0, 9, kDecimals),
                       common::FixedText(kLargestCode / kScale, 9, kDecimals), language);
        const int32_t w = table.Moisture[i];
        if (w < 0 || w > kLargestCode)
            OutOfRange(n, i + 1, "W, %", common::FixedText(w / 100.0, 9, 2), common::FixedText(0, 9, 2),
                       common::FixedText(kLargestCode / 100.0, 9, 2), language);
    }
}

}  // namespace zid::tables1
