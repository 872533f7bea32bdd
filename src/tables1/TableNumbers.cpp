#include "tables1/TableNumbers.h"

#include <cmath>
#include <limits>

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"

namespace zid::tables1 {

double ReadDecimal(const std::string& text) {
    std::string normalized = text;
    const char separator = platform::CurrentLocale().decimalSeparator;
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
    const double code = std::nearbyint(value * scale);  // default rounding mode: halves to even
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    if (!(code >= lowest && code <= highest))
        throw platform::RangeError("'" + text + "' is out of range");
    return static_cast<int32_t>(code);
}

}  // namespace zid::tables1
