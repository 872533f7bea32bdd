/*
 * Keeps one process-wide set of LocaleFormats and writes std::tm values by patterns of repeated
 * letters. Current holds a function-local static that CurrentLocale reads and SetCurrentLocale
 * overwrites, so the formats must be set before formatting to take effect. FormatShortDate and
 * FormatLongTime pass its patterns to FormatDateTime, which walks the pattern one run of equal
 * letters at a time.
 */
#include "platform/LocaleFormats.h"

#include <cstdio>

namespace zid::platform {
namespace {

// Built from the struct's defaults on first use, so a call before SetCurrentLocale formats with
// '.' and "dd.MM.yyyy".
LocaleFormats& Current() {
    static LocaleFormats formats;
    return formats;
}

// Counts how often pattern[pos] repeats from pos on: for "yyyy-MM" and pos 0 the result is 4.
size_t RunLength(const std::string& pattern, size_t pos) {
    size_t end = pos;
    while (end < pattern.size() && pattern[end] == pattern[pos])
        ++end;
    return end - pos;
}

// Zero-pads to width: value 7 with width 2 gives "07"; a value wider than width is written whole.
std::string Number(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

}  // namespace

const LocaleFormats& CurrentLocale() {
    return Current();
}

void SetCurrentLocale(const LocaleFormats& formats) {
    Current() = formats;
}

char ListSeparatorFor(char decimalSeparator) {
    return decimalSeparator == ',' ? ';' : ',';
}

// "d MMM yyyy" contains MMM and "MM/dd" lacks y, so both become "yyyy-MM-dd"; "dd.MM.yyyy" is
// kept.
std::string NumericShortDate(const std::string& pattern) {
    const bool names = pattern.find("MMM") != std::string::npos || pattern.find("ddd") != std::string::npos;
    const bool complete = pattern.find('d') != std::string::npos && pattern.find('M') != std::string::npos &&
                          pattern.find('y') != std::string::npos;
    return names || !complete ? "yyyy-MM-dd" : pattern;
}

std::string FormatShortDate(const std::tm& time) {
    return FormatDateTime(Current().shortDate, time);
}

std::string FormatLongTime(const std::tm& time) {
    return FormatDateTime(Current().longTime, time);
}

std::string FormatDateTime(const std::string& pattern, const std::tm& time) {
    // An AP or ap anywhere in the pattern makes every h 12-hour; H always stays 24-hour.
    const bool twelveHour =
        pattern.find("AP") != std::string::npos || pattern.find("ap") != std::string::npos;
    std::string out;
    size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        // An unclosed quote copies the rest of the pattern, and pos = size + 1 ends the loop.
        if (c == '\'') {
            const size_t close = pattern.find('\'', pos + 1);
            const size_t end = close == std::string::npos ? pattern.size() : close;
            out.append(pattern, pos + 1, end - pos - 1);
            pos = end + 1;
            continue;
        }
        const size_t run = RunLength(pattern, pos);
        // A run of two or more is consumed whole but writes two digits once, so "ddd" writes a day
        // of 7 as "07".
        const int width = run >= 2 ? 2 : 1;
        switch (c) {
            case 'd':
                out += Number(time.tm_mday, width);
                break;
            case 'M':
                out += Number(time.tm_mon + 1, width);
                break;
            case 'y':
                // Fewer than four y's give the last two digits: 2024 becomes "24".
                out += run >= 4 ? Number(time.tm_year + 1900, 4) : Number((time.tm_year + 1900) % 100, 2);
                break;
            case 'h':
            case 'H': {
                int hour = time.tm_hour;
                if (c == 'h' && twelveHour)
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                out += Number(hour, width);
                break;
            }
            case 'm':
                out += Number(time.tm_min, width);
                break;
            case 's':
                out += Number(time.tm_sec, width);
                break;
            case 'A':
            case 'a':
                // The letter case of A or a chooses "PM" or "pm"; exactly two characters are
                // consumed here, skipping pos += run.
                if (pos + 1 < pattern.size() && (pattern[pos + 1] == 'P' || pattern[pos + 1] == 'p')) {
                    const bool pm = time.tm_hour >= 12;
                    out += c == 'A' ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
                    pos += 2;
                    continue;
                }
                out.append(run, c);
                break;
            default:
                out.append(run, c);
                break;
        }
        pos += run;
    }
    return out;
}

}  // namespace zid::platform
