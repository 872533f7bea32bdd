/*
 * StrToInt and StrToFloat accept surrounding whitespace and an optional sign, and throw
 * ConvertError naming the text otherwise; the Def variants return the fallback instead. Floats
 * parse and print with the decimal separator of the current locale. SetCurrentLocale sets that
 * locale, and LocaleScope changes it for one scope.
 */
#include <gtest/gtest.h>

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"

using namespace zid::platform;

namespace {

struct LocaleScope {
    // Also sets the list separator that ListSeparatorFor pairs with the decimal. The destructor
    // restores the default LocaleFormats, so nested or later scopes start from the default.
    explicit LocaleScope(char decimal) {
        LocaleFormats formats;
        formats.decimalSeparator = decimal;
        formats.listSeparator = ListSeparatorFor(decimal);
        SetCurrentLocale(formats);
    }
    ~LocaleScope() { SetCurrentLocale(LocaleFormats{}); }
};

TEST(StrToInt, AcceptsWhatAUserTypes) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("  -7 "), -7);
    EXPECT_EQ(StrToInt("+15"), 15);
    EXPECT_EQ(StrToInt("\t2147483647\n"), 2147483647);
}

TEST(StrToInt, RejectsAnythingElseNamingTheText) {
    // 2147483648 is one past the int maximum. Hex, a doubled or lone sign and a fraction are
    // refused as well.
    for (const char* text : {"", "  ", "12a", "1.5", "0x10", "2147483648", "--1", "+"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ConvertError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(StrToIntDef("x", -3), -3);
}

TEST(StrToFloat, UsesOnlyTheCurrentDecimalSeparator) {
    {
        LocaleScope scope(',');
        EXPECT_DOUBLE_EQ(StrToFloat(" 3,5 "), 3.5);
        EXPECT_DOUBLE_EQ(StrToFloat("-1,25E2"), -125.0);
        EXPECT_THROW(StrToFloat("3.5"), ConvertError);
    }
    LocaleScope scope('.');
    EXPECT_DOUBLE_EQ(StrToFloat("3.5"), 3.5);
    EXPECT_THROW(StrToFloat("3,5"), ConvertError);
    EXPECT_THROW(StrToFloat(""), ConvertError);
    EXPECT_THROW(StrToFloat("nan"), ConvertError);
    EXPECT_THROW(StrToFloat("inf"), ConvertError);
    EXPECT_DOUBLE_EQ(StrToFloatDef("abc", 2.5), 2.5);
}

TEST(FloatToStr, RoundTripsInTheCurrentFormat) {
    LocaleScope scope(',');
    EXPECT_EQ(FloatToStr(3.5), "3,5");
    // 0.1 survives printing and parsing, so FloatToStr writes enough digits for an exact round
    // trip.
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(0.1)), 0.1);
}

}  // namespace
