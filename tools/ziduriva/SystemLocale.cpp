/*
 * Builds the separators and date and time formats used for output, either fixed or taken from the
 * user's numeric locale. That locale is read only for its decimal point and is then set back to C.
 */
#include "ziduriva/SystemLocale.h"

#include <clocale>

namespace zid::cli {

platform::LocaleFormats PlainLocaleFormats() {
    platform::LocaleFormats formats;
    formats.decimalSeparator = '.';
    formats.listSeparator = ',';
    formats.shortDate = "yyyy-MM-dd";
    formats.longTime = "HH:mm:ss";
    return formats;
}

platform::LocaleFormats SystemLocaleFormats() {
    platform::LocaleFormats formats = PlainLocaleFormats();
    if (std::setlocale(LC_NUMERIC, "")) {
        const char* point = std::localeconv()->decimal_point;
        // Only a one-character decimal point is taken; an empty or longer one keeps '.'.
        if (point && point[0] != '\0' && point[1] == '\0')
            formats.decimalSeparator = point[0];
        std::setlocale(LC_NUMERIC, "C");  // our own conversions stay in the C locale
    }
    formats.listSeparator = platform::ListSeparatorFor(formats.decimalSeparator);
    return formats;
}

}  // namespace zid::cli
