/*
 * Checks how a meter register image is turned into values and read-out text. ImageWith builds a
 * zeroed image with the firmware word, register 7 and the signed pair 229:230 set. The tests cover
 * several rules: the firmware word picks the coefficient encoding and the minimum-coefficient
 * scale, the table point count is bounded, and a short image reads as zero. The text tests cover
 * both precisions and both decimal separators. The DecimalPoint fixture puts the point separator
 * back around every test, so a test that switches to a comma cannot change the expected text of
 * the tests that follow it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "meter1/MeterData.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"
#include "platform/LocaleFormats.h"

namespace zid::meter1 {
namespace {

using Image = std::vector<uint16_t>;

/// A meter image with the firmware word, register 7 and the coefficient pair 229:230.
Image ImageWith(uint16_t firmware, uint16_t coefficient, int32_t pair) {
    // Every register not set below stays 0, so each case sees only the four words it names.
    Image image(reg::kRegisterCount, 0);
    image[reg::FirmwareVersion] = firmware;
    image[reg::Coefficient] = coefficient;
    // The pair is stored high word first, for example 123456 = 0x0001E240 gives 0x0001 then
    // 0xE240. The cast to unsigned before the shift makes -50000 = 0xFFFF3CB0 give a high word of
    // 0xFFFF.
    image[reg::Coefficient32] = static_cast<uint16_t>(static_cast<uint32_t>(pair) >> 16);
    image[reg::Coefficient32 + 1] = static_cast<uint16_t>(pair & 0xFFFF);
    return image;
}

class DecimalPoint : public ::testing::Test {
protected:
    // Setting the point in both SetUp and TearDown means a comma chosen inside a test never
    // outlasts that test.
    void SetUp() override { UseSeparator('.'); }
    void TearDown() override { UseSeparator('.'); }
    static void UseSeparator(char separator) {
        platform::LocaleFormats formats;
        formats.decimalSeparator = separator;
        // The list separator is derived from the decimal one, so the two are always set as a
        // matching pair.
        formats.listSeparator = platform::ListSeparatorFor(separator);
        platform::SetCurrentLocale(formats);
    }
};

// Holds one firmware word and everything the station should derive from it for the fixed register
// values 7500 and 123456.
struct CoefficientCase {
    uint16_t firmware;
    double k;
    const char* version;
    const char* normal;   ///< station read-out without higher precision
    const char* precise;  ///< with it
};

// Lets a failing parameter be reported by its firmware word instead of a byte dump of the struct.
void PrintTo(const CoefficientCase& c, std::ostream* out) {
    *out << "firmware " << c.firmware;
}

// Register 7 = 7500 and the pair = 123456 throughout: which of them k comes from, and how it is
// scaled, is what the firmware word decides.
class CoefficientByFirmware : public DecimalPoint, public ::testing::WithParamInterface<CoefficientCase> {};

// Worked numbers from the table: firmware 8 gives 7500 / 100 = 75, and firmware 9 to 34 give 7500
// / 5000 = 1.5. From 35 on, k comes from the pair, 123456 / 100000 = 1.23456, which the normal
// read-out rounds to four decimals.
TEST_P(CoefficientByFirmware, PicksEncodingFromTheWholeFirmwareWord) {
    const CoefficientCase& c = GetParam();
    const Image image = ImageWith(c.firmware, 7500, 123456);
    EXPECT_DOUBLE_EQ(CoefficientValue(image), c.k);
    EXPECT_EQ(FirmwareVersionText(image), c.version);
    EXPECT_EQ(StationCoefficientText(image, false), c.normal);
    EXPECT_EQ(StationCoefficientText(image, true), c.precise);
}

INSTANTIATE_TEST_SUITE_P(Table, CoefficientByFirmware,
                         ::testing::Values(
                             // up to 8: k × 100, and the station shows it in fixed(6, 4) even with precision
                             CoefficientCase{8, 75.0, "8", "75.0000", "75.0000"},
                             CoefficientCase{9, 1.5, "9", "1.5000", "1.50000"},
                             CoefficientCase{33, 1.5, "33", "1.5000", "1.50000"},
                             // 34 still reports register 7 / 5000 (the pair starts with 35)
                             CoefficientCase{34, 1.5, "34", "1.5000", "1.50000"},
                             CoefficientCase{35, 1.23456, "35", "1.2346", "1.23456"},
                             // version 43, sub-version 2: above 34 as a whole word
                             CoefficientCase{0x0C2B, 1.23456, "43.2", "1.2346", "1.23456"}));

// 0x000186A0 = 100000 gives 1.0, and -50000 gives -0.5, so the pair is read as a signed 32-bit
// value.
TEST_F(DecimalPoint, CoefficientPairIsSigned) {
    EXPECT_DOUBLE_EQ(CoefficientValue(ImageWith(35, 0, 0x000186A0)), 1.0);  // 0x0001, 0x86A0
    EXPECT_DOUBLE_EQ(CoefficientValue(ImageWith(35, 0, -50000)), -0.5);
}

// With register 250, firmware 1 to 8 divide by 100 (2.5) and 9 to 100 divide by 5000 (0.05).
// Firmware 0, firmware 101 and the whole word 0x0C2B all give 0.
TEST_F(DecimalPoint, MinimumCoefficientIsZeroOutsideVersionsOneToHundred) {
    const struct {
        uint16_t firmware;
        double minK;
    } cases[] = {{0, 0.0}, {1, 2.5}, {8, 2.5}, {9, 0.05}, {100, 0.05}, {101, 0.0}, {0x0C2B, 0.0}};
    for (const auto& c : cases) {
        Image image = ImageWith(c.firmware, 0, 0);
        image[reg::MinCoefficient] = 250;
        EXPECT_DOUBLE_EQ(MinCoefficientValue(image), c.minK) << "firmware " << c.firmware;
    }
}

// The high byte is ignored, and 0xFF comes back as 15, which is the most points one table holds.
TEST_F(DecimalPoint, TablePointsNeverExceedATable) {
    Image image(reg::kRegisterCount, 0);
    image[reg::TablePointCount] = 0x0A07;  // high byte is not the count
    EXPECT_EQ(TablePointsOf(image), 7);
    image[reg::TablePointCount] = 0x00FF;
    EXPECT_EQ(TablePointsOf(image), 15);
}

// An image one word long still names firmware 9, but reading past its end gives 0 rather than an
// out-of-range access, so k is 0.
TEST_F(DecimalPoint, ShortImageReadsZero) {
    const Image shortImage = {9};
    EXPECT_EQ(RegisterAt(shortImage, reg::Coefficient), 0);
    EXPECT_DOUBLE_EQ(CoefficientValue(shortImage), 0.0);
}

/// The station's read-outs of one image in both precisions and both decimal separators.
class TextForms : public DecimalPoint {
protected:
    // Each value is set both as a plain register and as a finer one (a pair or a ×10 word), so the
    // normal and higher-precision texts come from different sources.
    TextForms() : image(reg::kRegisterCount, 0) {
        image[reg::Moisture] = 1234;
        image[reg::Temperature] = 293;
        image[reg::AvgResonanceFreq] = 9001;
        image[reg::ResonanceFreq] = 9000;
        SetPair(reg::ResonanceFreqKHz, 900056);
        SetPair(reg::AvgResonanceFreqKHz, 900123);
        image[reg::TemperatureX10] = 2935;
    }
    void SetPair(int index, int32_t value) {
        image[index] = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
        image[index + 1] = static_cast<uint16_t>(value & 0xFFFF);
    }
    Image image;
};

TEST_F(TextForms, NormalAndHigherPrecision) {
    // 9000 in the plain register shows as 900.0, and the pair 900056 shows as 900.056.
    EXPECT_EQ(ResonanceFrequencyText(image, false), "900.0");
    EXPECT_EQ(ResonanceFrequencyText(image, true), "900.056");
    EXPECT_EQ(AvgResonanceFrequencyText(image, false), "900.1");
    EXPECT_EQ(AvgResonanceFrequencyText(image, true), "900.123");
    // 293 K minus 273 gives 20 °C, and 2935 / 10 = 293.5 K gives 20.5 °C.
    EXPECT_EQ(KelvinText(image, false), "293");
    EXPECT_EQ(KelvinText(image, true), "293.5");
    EXPECT_EQ(CelsiusText(image, false), "20");
    EXPECT_EQ(CelsiusText(image, true), "20.5");
    EXPECT_EQ(MoistureText(image[reg::Moisture]), "12.34");
    EXPECT_EQ(PermittivityText(1.5), "2.2500");
    EXPECT_EQ(ElectricalLengthText(9000), "166.7");
    EXPECT_EQ(ElectricalLengthText(0), "");  // no frequency, no length
}

TEST_F(TextForms, BelowFreezingAndBelowAbsoluteCodes) {
    image[reg::Temperature] = 268;
    image[reg::TemperatureX10] = 2681;
    // 268 − 273 = −5, but 268.1 − 273 = −4.9: the two precisions read different registers, so they
    // can differ by more than rounding.
    EXPECT_EQ(CelsiusText(image, false), "-5");
    EXPECT_EQ(CelsiusText(image, true), "-4.9");
}

TEST_F(TextForms, CommaLocaleChangesEveryDecimalText) {
    // The comma applies only to this test, because TearDown restores the point.
    UseSeparator(',');
    EXPECT_EQ(ResonanceFrequencyText(image, false), "900,0");
    EXPECT_EQ(ResonanceFrequencyText(image, true), "900,056");
    EXPECT_EQ(KelvinText(image, true), "293,5");
    EXPECT_EQ(CoefficientText(1.5, true), "1,50000");
    EXPECT_EQ(ConfiguratorMoistureText(image), "12,34 %");
}

TEST_F(TextForms, ConfiguratorForms) {
    // With firmware 8, 150 / 100 gives k = 1.5, shown with two decimals, and its square 2.25
    // follows the same precision. The ×5000 encoding under firmware 9 gives four decimals instead.
    image[reg::FirmwareVersion] = 8;
    image[reg::Coefficient] = 150;  // k = 1.5 in the old × 100 encoding
    EXPECT_EQ(ConfiguratorCoefficientText(image), "1.50");
    EXPECT_EQ(ConfiguratorPermittivityText(image), "2.25");
    image[reg::FirmwareVersion] = 9;
    image[reg::Coefficient] = 7500;
    EXPECT_EQ(ConfiguratorCoefficientText(image), "1.5000");
    EXPECT_EQ(ConfiguratorPermittivityText(image), "2.2500");
    EXPECT_EQ(ConfiguratorMoistureText(image), "12.34 %");
    EXPECT_EQ(ConfiguratorKelvinText(image), "293 deg. K");
    EXPECT_EQ(ConfiguratorCelsiusText(image), "20 deg.C");
}

}  // namespace
}  // namespace zid::meter1
