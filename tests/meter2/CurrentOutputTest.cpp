/*
 * Checks the linear mapping between current and the 16-bit output code for each signal range, in
 * both directions and through text, with currents outside a range clamped to its end codes.
 */
#include <gtest/gtest.h>

#include "meter2/CurrentOutput.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"

namespace zid::meter2 {
namespace {

TEST(CurrentOutput, FixedCurrentCodesOverEachSignalRange) {
    struct Case {
        int type;
        int centiMilliamps;
        uint16_t code;
    };
    // Worked case: 4–20 mA at 12 mA gives (12−4)/16·65535 = 32767.5, which rounds to the even code
    // 32768. For 0–24 mA, 0.01 mA gives 27.3, which rounds to 27.
    const Case cases[] = {
        {kSignal4To20, 400, 0},
        {kSignal4To20, 2000, 65535},
        {kSignal4To20, 300, 0},       // clamped to 4 mA
        {kSignal4To20, 2500, 65535},  // clamped to 20 mA
        {kSignal4To20, 1200, 32768},  // 32767.5, a tie to the even code
        {kSignal0To20, 1000, 32768},  // 32767.5 again
        {kSignal0To24, 1200, 32768},
        {kSignal0To24, 2400, 65535},
        {kSignal0To24, 1, 27},  // 27.3
        {7, 2000, 65535},
        {7, 0, 0},  // unknown: 0..20 mA
        {kSignal0To20, -100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentCode(c.type, c.centiMilliamps), c.code) << c.type << " " << c.centiMilliamps;
}

TEST(CurrentOutput, CodesShowTheirCurrent) {
    platform::LocaleFormats formats;
    platform::SetCurrentLocale(formats);
    EXPECT_DOUBLE_EQ(CurrentValue(kSignal4To20, 0), 4.0);
    EXPECT_DOUBLE_EQ(CurrentValue(kSignal4To20, 65535), 20.0);
    EXPECT_EQ(CurrentText(kSignal4To20, 32768), "12.00");
    EXPECT_EQ(CurrentText(kSignal0To24, 65535), "24.00");
    EXPECT_EQ(CurrentText(kSignal0To20, 0), "0.00");
    // The comma text is read as 3 mA, which clamps to code 0. A value too large to hold throws
    // RangeError, and text with no number throws ConvertError.
    EXPECT_EQ(CurrentCodeOfText(kSignal4To20, "3,00"), 0);
    EXPECT_EQ(CurrentCodeOfText(kSignal4To20, "25.00"), 65535);
    EXPECT_EQ(CurrentCodeOfText(kSignal0To24, "12"), 32768);
    EXPECT_THROW(CurrentCodeOfText(kSignal0To24, "1e300"), platform::RangeError);
    EXPECT_THROW(CurrentCodeOfText(kSignal0To24, "mA"), platform::ConvertError);
}

}  // namespace
}  // namespace zid::meter2
