/*
 * Checks that date and time patterns render a fixed moment with the expected padding, two-digit
 * years, 12-hour clock and quoted literals. It also checks that the list separator follows the
 * decimal separator, and that short-date patterns are reduced to numeric ones or replaced by an
 * ISO-like default.
 */
#include <gtest/gtest.h>

#include "platform/LocaleFormats.h"

using namespace zid::platform;

TEST(LocaleFormats, FormatsDatesAndTimesByPattern) {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from zero, so these fields mean 5 January 2026 at
    // 14:07:09.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    EXPECT_EQ(FormatDateTime("dd.MM.yyyy", time), "05.01.2026");
    EXPECT_EQ(FormatDateTime("M/d/yy", time), "1/5/26");
    EXPECT_EQ(FormatDateTime("HH:mm:ss", time), "14:07:09");
    // With "h" and "AP", hour 14 becomes 2 with a PM marker.
    EXPECT_EQ(FormatDateTime("h:mm:ss AP", time), "2:07:09 PM");
    EXPECT_EQ(FormatDateTime("yyyy'y'", time), "2026y");
    // A decimal comma makes the comma unusable as a list separator, so ';' is chosen; a decimal
    // point leaves ',' free.
    EXPECT_EQ(ListSeparatorFor(','), ';');
    EXPECT_EQ(ListSeparatorFor('.'), ',');
}

TEST(LocaleFormats, ShortDatesStayNumericAndUnambiguous) {
    const struct {
        const char* system;
        const char* used;
    } cases[] = {
        {"d MMM yyyy", "yyyy-MM-dd"},  // the C locale: "13 12 2026" would read either way
        {"dddd, d MMMM yyyy", "yyyy-MM-dd"},
        {"dd.MM.yyyy", "dd.MM.yyyy"},
        {"M/d/yy", "M/d/yy"},
        {"yyyy/M/d", "yyyy/M/d"},
        {"", "yyyy-MM-dd"},
    };
    // Patterns with month names and an empty pattern fall back to "yyyy-MM-dd", while already
    // numeric patterns pass through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(NumericShortDate(c.system), c.used) << c.system;
}
