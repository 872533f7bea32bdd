/*
 * Reads numbers as users type them and writes reals back with the current locale's decimal
 * separator. ParseInt and ParseFloat trim blanks, skip one leading '+', and call std::from_chars,
 * which must consume the whole text. StrToInt and StrToFloat throw ConvertError on failure, and
 * the Def forms return the fallback instead. FloatToStr writes the shortest to_chars form and
 * swaps '.' for the separator, so StrToFloat reads the result back under the same locale.
 */
#include "platform/Convert.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Errors.h"
#include "platform/LocaleFormats.h"

namespace zid::platform {
namespace {

bool ParseInt(const std::string& text, int& value) {
    const std::string trimmed = Trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars accepts '-' but not '+', so a '+' is skipped here. A lone "+" then leaves nothing
    // and fails.
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    const auto result = std::from_chars(begin, end, value);
    // The ptr test rejects trailing text: "12ab" stops after 12 and fails. A value beyond int
    // range fails through the error code.
    return result.ec == std::errc() && result.ptr == end;
}

bool ParseFloat(const std::string& text, double& value) {
    std::string trimmed = Trim(text);
    const char separator = CurrentLocale().decimalSeparator;
    // Only the user's separator is a decimal point; a "." under a "," locale is an error, as
    // the user would expect from any other program of the desktop.
    for (char& c : trimmed) {
        // Example with ',' as the separator: "1,5" becomes "1.5" and parses, while "1.5" returns
        // false.
        if (c == separator)
            c = '.';
        else if (c == '.')
            return false;
    }
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // isfinite rejects "inf" and "nan", which from_chars otherwise accepts.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

}  // namespace

std::string Trim(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

int StrToInt(const std::string& text) {
    int value = 0;
    if (!ParseInt(text, value))
        throw ConvertError("'" + text + "' is not a valid integer value");
    return value;
}

double StrToFloat(const std::string& text) {
    double value = 0;
    if (!ParseFloat(text, value))
        throw ConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

int StrToIntDef(const std::string& text, int fallback) {
    int value = 0;
    return ParseInt(text, value) ? value : fallback;
}

double StrToFloatDef(const std::string& text, double fallback) {
    double value = 0;
    return ParseFloat(text, value) ? value : fallback;
}

std::string FloatToStr(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // The only '.' that to_chars writes is the decimal point. Under a ',' locale, 1.5 becomes
    // "1,5", and "1e+20" stays as it is.
    for (char& c : text)
        if (c == '.')
            c = CurrentLocale().decimalSeparator;
    return text;
}

}  // namespace zid::platform
