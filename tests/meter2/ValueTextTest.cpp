/*
 * Tests the conversions between register codes and the texts shown to the user, under a
 * comma-decimal locale set by the fixture. They cover rounding with ties to even, the unit scaling
 * of each kind of value, parsing with either separator, and the range errors thrown when a text no
 * register can hold is given. They also cover conversion errors for text that does not parse,
 * version and modulation texts, and level texts chosen by their source.
 */
#include <gtest/gtest.h>

#include <string>

#include "meter2/ValueText.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"

namespace zid::meter2 {
namespace {

/// Every case runs with "," as the system's decimal separator, so a text that shows "." was not
/// localised.
class ValueText : public ::testing::Test {
protected:
    void SetUp() override {
        // The locale is saved so TearDown can put it back and later tests see the system's own
        // separators.
        saved_ = platform::CurrentLocale();
        platform::LocaleFormats formats;
        formats.decimalSeparator = ',';
        formats.listSeparator = ';';
        platform::SetCurrentLocale(formats);
    }
    void TearDown() override { platform::SetCurrentLocale(saved_); }

private:
    platform::LocaleFormats saved_;
};

TEST_F(ValueText, RoundScaledTiesToEvenOnTheTypedDecimals) {
    struct Case {
        double value;
        int decimals;
        int64_t code;
    };
    // Ties are judged on the typed decimal, not its binary value: 1.005 at 2 decimals counts as
    // 100.5 and goes to 100, and 1.015 as 101.5 goes to 102.
    const Case cases[] = {
        {2.5, 0, 2},    {3.5, 0, 4},       {-2.5, 0, -2},     {-3.5, 0, -4},    {0.125, 2, 12},
        {0.135, 2, 14}, {12.355, 2, 1236}, {12.345, 2, 1234}, {1.005, 2, 100},  {1.015, 2, 102},
        {0.1, 1, 1},    {-0.5, 2, -50},    {23.45, 1, 234},   {23.55, 1, 236},  {100, 3, 100000},
        {0, 5, 0},      {1e-9, 2, 0},      {0.004999, 2, 0},  {0.005001, 2, 1}, {65535.4, 0, 65535},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundScaled(c.value, c.decimals), c.code) << c.value << " x 10^" << c.decimals;
    // Values whose scaled result cannot be held, and NaN, throw instead of giving a code.
    EXPECT_THROW(RoundScaled(1e20, 0), platform::RangeError);
    EXPECT_THROW(RoundScaled(std::numeric_limits<double>::quiet_NaN(), 0), platform::RangeError);
}

TEST_F(ValueText, CodesShowInTheirUnits) {
    struct Case {
        std::string shown;
        std::string expected;
    };
    // Temperatures are tenths of a kelvin (2965 → 23.5 °C), frequencies are 32 bits in kHz as high
    // and low words (0x000186A0 = 100000 → 100,000), coefficients are signed 32 bits in 1e-5
    // (0xFFFFFFFF → -0,00001), and k levels are code / 5000 (7777 → 1,5554).
    const Case cases[] = {
        {TemperatureText(2730), "0,0"},
        {TemperatureText(2965), "23,5"},
        {TemperatureText(2500), "-23,0"},
        {TemperatureText(0), "-273,0"},
        {TemperatureDifferenceText(15), "1,5"},
        {FrequencyText(0x0001, 0x86A0), "100,000"},
        {FrequencyText(0x000F, 0x4240), "1000,000"},
        {FrequencyText(0, 0), "0,000"},
        {KHzText(912345), "912,345"},
        {MHzText(1234.5), "1234,500"},
        {CoefficientText(0x0001, 0x86A0), "1,00000"},
        {CoefficientText(0xFFFF, 0xFFFF), "-0,00001"},
        {CoefficientText(0x0002, 0x3456), "1,44470"},
        {CorrectionText(0xFFFF), "-0,00001"},
        {CorrectionText(1234), "0,01234"},
        {KLevelText(5000), "1,0000"},
        {KLevelText(7777), "1,5554"},
        {MoistureText(1234, 0), "12,34"},
        {MoistureText(12345, 1), "12,345"},
        {MoistureText(0, 0), "0,00"},
        {SignedMoistureText(65486, 0), "-0,50"},
        {SignedMoistureText(65036, 1), "-0,500"},
        {SignedMoistureText(100, 0), "1,00"},
        {DensityText(8605), "860,5"},
        {DensityText(10000), "1000,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, c.expected);
}

TEST_F(ValueText, TextsBecomeCodesWithEitherSeparator) {
    struct Case {
        uint32_t code;
        uint32_t expected;
    };
    // Codes are the rounded scaled values in two's complement where signed, e.g. -0,32768 → -32768
    // → 0x8000, and 13,107 × 5000 = 65535 fills the register.
    const Case cases[] = {
        {TemperatureCode("23,5"), 2965},
        {TemperatureCode("23.5"), 2965},
        {TemperatureCode("-273"), 0},
        {TemperatureCode("0,05"), 2730},  // a tie: 0.5 goes to the even 0
        {TemperatureCode("0,15"), 2732},  // 1.5 to 2
        {TemperatureDifferenceCode("2.5"), 25},
        {KHzCode("100"), 100000},
        {KHzCode("912,3455"), 912346},  // 912345.5 to the even 912346
        {KHzCode("912.3445"), 912344},
        {CorrectionCode("0,01234"), 1234},
        {CorrectionCode("-0.00001"), 0xFFFF},
        {CorrectionCode("-0,32768"), 0x8000},
        {KLevelCode("1"), 5000},
        {KLevelCode("1,5554"), 7777},
        {KLevelCode("0.0001"), 0},      // 0.5 to 0
        {KLevelCode("0.0003"), 2},      // 1.5 to 2
        {KLevelCode("13,107"), 65535},  // the top of the register
        {MoistureCode("12,34", 0), 1234},
        {MoistureCode("12.345", 1), 12345},
        {MoistureCode("12,345", 0), 1234},  // 1234.5 to the even 1234
        {MoistureCode("12,355", 0), 1236},
        {MoistureCode("-0,5", 0), 65486},
        {MoistureCode("-0.5", 1), 65036},
        {MoistureCode("655,35", 0), 65535},
        {DensityCode("860,5"), 8605},
        {DensityCode(" 1000 "), 10000},
        {IndexCode("42"), 42},
        {IndexCode("2,5"), 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].code, cases[i].expected) << "case " << i;
}

TEST_F(ValueText, TextsNoRegisterHoldsAreRefused) {
    EXPECT_THROW(TemperatureCode("-273,1"), platform::RangeError);
    // 6281 °C is 6554.0 K, code 65540, one tenth-kelvin step beyond 65535 and more.
    EXPECT_THROW(TemperatureCode("6281"), platform::RangeError);
    EXPECT_THROW(CorrectionCode("0,32768"), platform::RangeError);
    EXPECT_THROW(CorrectionCode("-0,32769"), platform::RangeError);
    EXPECT_THROW(KLevelCode("-0,001"), platform::RangeError);
    EXPECT_THROW(KLevelCode("13,108"), platform::RangeError);
    // Moisture at 0 extra decimals spans -327,68..655,35: the signed and unsigned halves of the
    // 16-bit register.
    EXPECT_THROW(MoistureCode("655,36", 0), platform::RangeError);
    EXPECT_THROW(MoistureCode("-327,69", 0), platform::RangeError);
    EXPECT_THROW(DensityCode("-1"), platform::RangeError);
    EXPECT_THROW(KHzCode("-0,001"), platform::RangeError);
    EXPECT_THROW(KHzCode("1e300"), platform::RangeError);
    EXPECT_THROW(IndexCode("65536"), platform::RangeError);
    // Text that does not parse throws ConvertError, not RangeError.
    for (const char* text : {"", "abc", "1,2,3", "12 %", "0x10"})
        EXPECT_THROW(MoistureCode(text, 0), platform::ConvertError) << text;
}

TEST_F(ValueText, DigitizeDelayAndDefaultMoisture) {
    // Delays are tenths of a millisecond: code 5 is 0,5 ms.
    EXPECT_EQ(DigitizeDelayText(5), "0,5");
    EXPECT_EQ(DigitizeDelayText(100), "10,0");
    EXPECT_EQ(DigitizeDelayCode("0,5"), 5);
    EXPECT_EQ(DigitizeDelayCode("10.0"), 100);
    EXPECT_EQ(DigitizeDelayCode("0,25"), 2);  // a tie: 2.5 to the even 2
    // The meter's longest delay is 10 ms: a longer one is written as the longest.
    EXPECT_EQ(DigitizeDelayCode("12,5"), kMaxDigitizeDelay);
    EXPECT_EQ(DigitizeDelayCode("70000"), kMaxDigitizeDelay);
    EXPECT_THROW(DigitizeDelayCode("-0,1"), platform::RangeError);
    EXPECT_THROW(DigitizeDelayCode("1e300"), platform::RangeError);
    EXPECT_THROW(DigitizeDelayCode("ten"), platform::ConvertError);
    EXPECT_EQ(UnsignedMoistureCode("12,34", 0), 1234);
    EXPECT_EQ(UnsignedMoistureCode("12.345", 1), 12345);
    EXPECT_EQ(UnsignedMoistureCode("655,35", 0), 65535);
    // Unlike a moisture shift, a negative value has no meaning here.
    EXPECT_THROW(UnsignedMoistureCode("-0,01", 0), platform::RangeError);
    EXPECT_THROW(UnsignedMoistureCode("655,36", 0), platform::RangeError);
}

TEST_F(ValueText, FirmwareVersionText) {
    // The low byte gives the number (0x41 = 65); a zero high byte shows no fraction.
    EXPECT_EQ(VersionText(0x0441), "65.0");
    EXPECT_EQ(VersionText(0x0041), "65");
    EXPECT_EQ(VersionText(0x0C42), "66.2");
    EXPECT_EQ(VersionNumber(0x0441), 65);
    EXPECT_EQ(VersionNumber(0x0040), 64);
}

TEST_F(ValueText, ModulationCodeShowsHertzOrItsTwoStates) {
    EXPECT_EQ(ModulationText(0, 0), "off");
    EXPECT_EQ(ModulationText(255, 0), "permanently on");
    // The cases fit 691200 / (code + 1) rounded to whole hertz, e.g. code 6 gives 98742.86 →
    // 98743; a second argument of 1 changes the unit word.
    EXPECT_EQ(ModulationText(1, 0), "345600 Hz");
    EXPECT_EQ(ModulationText(2, 1), "230400 Гц");
    EXPECT_EQ(ModulationText(254, 0), "2711 Hz");  // 2710.59
    EXPECT_EQ(ModulationText(6, 0), "98743 Hz");   // 98742.86
}

TEST_F(ValueText, ThresholdsAndOutputLimitsFollowTheirSource) {
    // The first argument picks the format: 0 a plain integer, 2 a moisture with the given extra
    // decimals, 3 a k level, 4 a temperature, or a temperature difference when the last argument
    // is true.
    EXPECT_EQ(DigitalLevelText(0, 17, 0, false), "17");
    EXPECT_EQ(DigitalLevelText(2, 1234, 0, false), "12,34");
    EXPECT_EQ(DigitalLevelText(2, 1234, 1, false), "1,234");
    EXPECT_EQ(DigitalLevelText(3, 5000, 0, false), "1,0000");
    // 2980 tenths of a kelvin minus 2730 is 250, shown as 25,0 °C.
    EXPECT_EQ(DigitalLevelText(4, 2980, 0, false), "25,0");
    EXPECT_EQ(DigitalLevelText(4, 15, 0, true), "1,5");
    EXPECT_EQ(DigitalLevelCode(4, "25", 0, false), 2980);
    EXPECT_EQ(DigitalLevelCode(4, "1,5", 0, true), 15);
    EXPECT_EQ(DigitalLevelCode(2, "1,5", 1, false), 1500);
    EXPECT_EQ(DigitalLevelCode(1, "3", 0, false), 3);
    EXPECT_EQ(DigitalLevelUnit(2), "%");
    EXPECT_EQ(DigitalLevelUnit(4), "°C");
    EXPECT_EQ(DigitalLevelUnit(3), "");
    EXPECT_EQ(OutputLimitText(1, 3000, 0), "30,00");
    EXPECT_EQ(OutputLimitText(2, 2730, 0), "0,0");
    EXPECT_EQ(OutputLimitCode(1, "30", 1), 30000);
    // Output limit source 2 is a temperature: -10 °C is 2730 - 100 = 2630.
    EXPECT_EQ(OutputLimitCode(2, "-10", 0), 2630);
}

}  // namespace
}  // namespace zid::meter2
