#pragma once
#include <ctime>
#include <string>

namespace zid::platform {

/// The user's number, list, date and time formats. Programs take them from the system at start;
/// tests set them explicitly.
struct LocaleFormats {
    char decimalSeparator = '.';
    char listSeparator = ',';
    std::string shortDate = "dd.MM.yyyy";  ///< d, dd, M, MM, yy, yyyy
    std::string longTime = "hh:mm:ss";     ///< h, hh, H, HH, m, mm, s, ss, AP, ap
};

const LocaleFormats& CurrentLocale();
void SetCurrentLocale(const LocaleFormats& formats);

/// The list separator that goes with a decimal separator: ";" beside ",", else ",".
char ListSeparatorFor(char decimalSeparator);

/// A system's short date pattern as the logs can use it: a pattern that names the month or the
/// weekday (the C locale's "d MMM yyyy"), which the numeric formatter cannot write, becomes the
/// unambiguous "yyyy-MM-dd".
std::string NumericShortDate(const std::string& pattern);

std::string FormatShortDate(const std::tm& time);
std::string FormatLongTime(const std::tm& time);
/// `pattern` in the tokens of LocaleFormats; other characters are copied, text in single quotes
/// literally.
std::string FormatDateTime(const std::string& pattern, const std::tm& time);

}  // namespace zid::platform
