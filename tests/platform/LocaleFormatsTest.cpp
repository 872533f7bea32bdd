#include <gtest/gtest.h>

#include "platform/LocaleFormats.h"

using namespace zid::platform;

TEST(LocaleFormats, FormatsDatesAndTimesByPattern) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    EXPECT_EQ(FormatDateTime("dd.MM.yyyy", time), "05.01.2026");
    EXPECT_EQ(FormatDateTime("M/d/yy", time), "1/5/26");
    EXPECT_EQ(FormatDateTime("HH:mm:ss", time), "14:07:09");
    EXPECT_EQ(FormatDateTime("h:mm:ss AP", time), "2:07:09 PM");
    EXPECT_EQ(FormatDateTime("yyyy'y'", time), "2026y");
    EXPECT_EQ(ListSeparatorFor(','), ';');
    EXPECT_EQ(ListSeparatorFor('.'), ',');
}
