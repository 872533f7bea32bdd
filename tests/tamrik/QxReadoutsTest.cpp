// The configurator's read-outs and the dielectric parameters, without a window.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "meter1/ConfigFile.h"
#include "meter1/RegisterMap.h"
#include "platform/LocaleFormats.h"
#include "tamrik/DielectricParameters.h"
#include "tamrik/QxReadouts.h"

namespace zid::tamrik {
namespace {

namespace reg = meter1::reg;

// Each test starts from the default locale formats, so a comma separator set by one test cannot
// leak into the next. The register image starts as kRegisterCount zero words.
class ReadoutsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetCurrentLocale(platform::LocaleFormats{}); }
    std::vector<uint16_t> image = std::vector<uint16_t>(reg::kRegisterCount, 0);
};

// Each case runs DielectricParameters and then DielectricTexts. Where the losses vanish (level at
// or above 2048, no wave resistance, no gain), the real part stays n² = 2.25 and the imaginary
// part is 0. In the last case the real part is negative and the tangent shows "-".
TEST_F(ReadoutsTest, DielectricParametersOfTheProbe) {
    struct Case {
        const char* what;
        double n, level;
        TProbe probe;
        TDielectricTexts expected;
    };
    const Case cases[] = {
        // q = 1024 / (2048 − 1024) = 1, κ = 2.25 × 20 / (150π) ≈ 0.0955.
        {"worked example", 1.5, 1024, {20, 150, 1}, {"1.5000", "2.2409", "0.2865", "0.1278421"}},
        {"level at the full swing: no losses",
         1.5,
         2048,
         {20, 150, 1},
         {"1.5000", "2.2500", "0.0000", "0.0000000"}},
        {"level above the full swing", 1.5, 3000, {20, 150, 1}, {"1.5000", "2.2500", "0.0000", "0.0000000"}},
        {"no wave resistance", 1.5, 1024, {20, 0, 1}, {"1.5000", "2.2500", "0.0000", "0.0000000"}},
        {"an empty settings file: no gain",
         1.5,
         1024,
         {0, 0, 0},
         {"1.5000", "2.2500", "0.0000", "0.0000000"}},
        {"losses beyond the real part: no tangent",
         1.0,
         1024,
         {5000, 1, 1},
         {"1.0000", "-2533030.0000", "3183.1000", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDielectricParameters parameters = DielectricParameters(c.n, c.level, c.probe);
        const TDielectricTexts texts = DielectricTexts(parameters);
        EXPECT_EQ(texts.RefractiveIndex, c.expected.RefractiveIndex);
        EXPECT_EQ(texts.Real, c.expected.Real);
        EXPECT_EQ(texts.Imaginary, c.expected.Imaginary);
        EXPECT_EQ(texts.LossTangent, c.expected.LossTangent);
    }
    // Kappa is checked directly: 2.25 × 20 / (150π) = 45 / 471.24 ≈ 0.0955.
    EXPECT_NEAR(DielectricParameters(1.5, 1024, {20, 150, 1}).Kappa, 0.0955, 5e-5);
}

TEST_F(ReadoutsTest, DielectricParametersFollowTheDecimalSeparator) {
    // With a comma locale, the same worked example reads "2,2409".
    platform::SetCurrentLocale({',', ';'});
    EXPECT_EQ(DielectricTexts(DielectricParameters(1.5, 1024, {20, 150, 1})).Real, "2,2409");
}

TEST_F(ReadoutsTest, DielcoByFirmwareAndMode) {
    struct Case {
        uint16_t firmware;
        uint16_t coefficient;  ///< register 7
        TDielcoMode mode;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {8, 150, TDielcoMode::RefractiveIndex, "1.50"},  // k × 100, fixed(3, 2)
        {8, 150, TDielcoMode::Permittivity, "2.25"},
        {20, 7500, TDielcoMode::RefractiveIndex, "1.5000"},  // k × 5000, fixed(6, 4)
        {20, 7500, TDielcoMode::Permittivity, "2.2500"},     // fixed(7, 4)
        {20, 7500, TDielcoMode::SensorLength, "166.7 mm"},   // 1.5e6 / 9000
        {8, 150, TDielcoMode::SensorLength, "166.7 mm"},
    };
    // One frequency serves all cases, and the sensor length depends only on k and that frequency.
    // With k = 1.5 it is 166.7 mm whether the firmware is 8 or 20, even though the coefficient
    // register is scaled differently.
    image[reg::ResonanceFreq] = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firmware) + " mode " + std::to_string(static_cast<int>(c.mode)));
        image[reg::FirmwareVersion] = c.firmware;
        image[reg::Coefficient] = c.coefficient;
        EXPECT_EQ(DielcoText(image, c.mode), c.expected);
    }
    // A zero resonance frequency gives no length text and no Dielco text in length mode.
    image[reg::ResonanceFreq] = 0;
    EXPECT_EQ(DielcoText(image, TDielcoMode::SensorLength), std::nullopt) << "no resonance, no length";
    EXPECT_EQ(LengthText(image), std::nullopt);
}

TEST_F(ReadoutsTest, DielcoModesCycleWithTheirLabels) {
    // Three steps from RefractiveIndex run through Permittivity and SensorLength back to
    // RefractiveIndex, each with its label.
    TDielcoMode mode = TDielcoMode::RefractiveIndex;
    const std::array<std::string, 3> labels = {"Dielectric permittivity", "Sensor length",
                                               "Refractive index"};
    for (const std::string& label : labels) {
        mode = NextDielcoMode(mode);
        EXPECT_EQ(DielcoModeLabel(mode), label);
    }
    EXPECT_EQ(mode, TDielcoMode::RefractiveIndex);
}

TEST_F(ReadoutsTest, TemperatureInBothUnits) {
    image[reg::Temperature] = 293;
    EXPECT_EQ(TemperText(image, TTemperatureUnit::Celsius), "t=20 deg.C");
    EXPECT_EQ(TemperText(image, TTemperatureUnit::Kelvin), "t=293 deg. K");
    image[reg::Temperature] = 250;
    // Below 273 K the Celsius text turns negative: 250 gives -23.
    EXPECT_EQ(TemperText(image, TTemperatureUnit::Celsius), "t=-23 deg.C");
}

TEST_F(ReadoutsTest, FirmwareAbove64IsRejectedWhateverItsSubVersion) {
    const std::pair<uint16_t, bool> cases[] = {
        {64, false}, {65, true}, {0x0C2B, false}, {64 | (3 << 10), false}, {65 | (1 << 10), true}};
    for (const auto& [word, tooNew] : cases) {
        image[reg::FirmwareVersion] = word;
        EXPECT_EQ(FirmwareTooNew(image), tooNew) << word;
    }
}

TEST_F(ReadoutsTest, StatusTexts) {
    image[reg::FirmwareVersion] = 0x0C2B;
    image[reg::SerialNumber] = 1207;
    // The first argument is the baud index and the second picks the language. Index 5 is 9600,
    // index 11 is 115200, and index 40 is out of range and shows "?".
    EXPECT_EQ(BaudPanelText(5, 0), "9600 Baud");
    EXPECT_EQ(BaudPanelText(11, 1), "115200 бод");
    EXPECT_EQ(BaudPanelText(40, 0), "? Baud");
    EXPECT_EQ(AddressPanelText(7, 0), "Addr: 7");
    EXPECT_EQ(AddressPanelText(7, 1), "Адр: 7");
    EXPECT_EQ(VersionPanelText(image), "Ver.: 43.2");
    EXPECT_EQ(SerialPanelText(image), "s/n: 1207");
    EXPECT_EQ(UnableToOpenText("ttyUSB3", "no such device", 0),
              "Unable to open port ttyUSB3: no such device");
}

TEST_F(ReadoutsTest, AnswerTimeProposedForTheBaudRate) {
    // One rule with the station's dialog: the longest exchange's wire time plus a margin.
    const std::pair<int, std::optional<int>> cases[] = {
        {0, 3950}, {2, 1010}, {3, 520}, {5, 150}, {7, 90}, {11, 40}, {12, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [index, time] : cases)
        EXPECT_EQ(ProposedAnswerTime(index), time) << index;
}

TEST_F(ReadoutsTest, MeterBaudCodeAndStopBits) {
    // The flag sets bit 7 on top of the baud code: 7 becomes 0x87, and 0 becomes 0x80.
    EXPECT_EQ(MeterBaudCode(7, true), 0x87);
    EXPECT_EQ(MeterBaudCode(7, false), 7);
    EXPECT_EQ(MeterBaudCode(0, true), 0x80);
    EXPECT_EQ(StopBitsCode(0), 0);
    // The second stop-bit item maps to code 2 and back. Code 1 has no item of its own and falls
    // back to item 0.
    EXPECT_EQ(StopBitsCode(1), 2);
    EXPECT_EQ(StopBitsItem(0), 0);
    EXPECT_EQ(StopBitsItem(2), 1);
    EXPECT_EQ(StopBitsItem(1), 0) << "one and a half stop bits show as the nearest item offered";
}

TEST_F(ReadoutsTest, DefaultConfigNameHasNoSeparators) {
    std::tm time{};
    // std::tm counts years from 1900 and months from zero, so this is the fifth of March 2024 at
    // 14:07:09. The locale's slashes and colons still come out as underscores.
    time.tm_year = 124;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    platform::SetCurrentLocale({'.', ',', "dd/MM/yyyy", "HH:mm:ss"});
    EXPECT_EQ(meter1::DefaultConfigName(time), "Conf_05_03_2024_14_07_09");
}

}  // namespace
}  // namespace zid::tamrik
