/*
 * Checks FixedText, which rounds a double to a count of significant digits and prints it with a
 * fixed count of decimals and the current locale's decimal separator. It also checks
 * NormalizeDecimal, which swaps the other of '.' and ',' for that separator. The locale is
 * process-wide, so each test that changes it sets '.' back at its end.
 */
#include <gtest/gtest.h>

#include "common/NumberText.h"
#include "platform/LocaleFormats.h"

using namespace zid::common;
using zid::platform::LocaleFormats;
using zid::platform::SetCurrentLocale;

namespace {

void UseDecimal(char separator) {
    LocaleFormats formats;
    formats.decimalSeparator = separator;
    SetCurrentLocale(formats);
}

struct FixedCase {
    double value;
    int precision;
    int decimals;
    const char* text;
};

TEST(FixedText, RoundsHalvesAwayFromZeroOnTheDecimalValue) {
    UseDecimal('.');
    // Rounding works on the decimal value: 2.675 is stored a little below itself yet gives 2.68.
    // 123.456 at 4 digits is 123.5, padded to 123.50, and -0.00004 comes out without a sign.
    const FixedCase cases[] = {
        {1234.56, 5, 1, "1234.6"},        {0.0, 5, 1, "0.0"},        {2.675, 4, 2, "2.68"},
        {-2.675, 4, 2, "-2.68"},          {0.125, 4, 2, "0.13"},     {123.456, 4, 2, "123.50"},
        {12345.0, 4, 2, "12350.00"},      {99.995, 4, 2, "100.00"},  {9.99999, 6, 4, "10.0000"},
        {1.23456, 6, 4, "1.2346"},        {0.00004, 6, 4, "0.0000"}, {-0.00004, 6, 4, "0.0000"},
        {1.5e6 / 9000, 5, 1, "166.7"},    {5.5, 3, 0, "6"},          {0.95, 1, 1, "1.0"},
        {1234567.0, 7, 3, "1234567.000"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(FixedText(c.value, c.precision, c.decimals), c.text)
            << c.value << " fixed(" << c.precision << ", " << c.decimals << ")";
}

TEST(FixedText, UsesTheLocaleSeparator) {
    UseDecimal(',');
    EXPECT_EQ(FixedText(3.14159, 6, 4), "3,1416");
    UseDecimal('.');
}

TEST(NormalizeDecimal, ReplacesTheOtherSeparator) {
    UseDecimal(',');
    std::string text = "3.5";
    NormalizeDecimal(text);
    EXPECT_EQ(text, "3,5");
    NormalizeDecimal(text);
    EXPECT_EQ(text, "3,5");
    UseDecimal('.');
    NormalizeDecimal(text);
    EXPECT_EQ(text, "3.5");
    LocaleFormats odd;
    odd.decimalSeparator = '\'';
    SetCurrentLocale(odd);
    text = "1,5.2";
    NormalizeDecimal(text);
    EXPECT_EQ(text, "1,5.2");
    UseDecimal('.');
}

}  // namespace
