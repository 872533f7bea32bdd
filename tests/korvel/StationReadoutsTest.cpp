/*
 * Checks how a meter's register image becomes display text. MeasurementReadouts reads fixed
 * registers and formats each field according to the display modes, the precision flag and the
 * language. FirmwareTooNew and the status-text helpers are checked directly. Every test starts
 * from an all-zero image under a locale with a dot decimal separator, so the expected strings do
 * not depend on the machine.
 */
#include "korvel/StationReadouts.h"

#include <gtest/gtest.h>

#include <vector>

#include "meter1/RegisterMap.h"
#include "platform/LocaleFormats.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

class StationReadoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LocaleFormats formats;
        formats.decimalSeparator = '.';
        formats.listSeparator = ',';
        platform::SetCurrentLocale(formats);
        image.assign(reg::kRegisterCount, 0);
    }
    // Defaults are display modes of zero, no precision and language 0, whose labels are the
    // English ones expected below.
    TMeasurementReadouts Read(TDisplayModes modes = {}, bool precision = false, int language = 0) {
        return MeasurementReadouts(image, modes, precision, language);
    }
    std::vector<uint16_t> image;
};

TEST_F(StationReadoutsTest, TemperatureFollowsUnitAndPrecision) {
    // Unit 1 subtracts 273 from the whole-kelvin register, so 293 gives 20. With precision the
    // tenths register is used instead, and 2935 gives 20.5. Unit 0 shows kelvin as stored, and
    // unit 2 shows the raw code register without a unit.
    image[reg::Temperature] = 293;
    image[reg::TemperatureX10] = 2935;
    image[reg::TemperatureCode] = 1234;
    struct Case {
        int unit;
        bool precision;
        const char* expected;
    };
    for (const Case& c : {Case{1, false, "t=20°C"}, Case{1, true, "t=20.5°C"}, Case{0, false, "t=293°K"},
                          Case{0, true, "t=293.5°K"}, Case{2, false, "t=1234"}}) {
        TDisplayModes modes;
        modes.TemperatureUnit = c.unit;
        EXPECT_EQ(Read(modes, c.precision).Temperature, c.expected) << c.unit << " " << c.precision;
    }
}

TEST_F(StationReadoutsTest, MeasurementFieldsOfAMeter) {
    image[reg::FirmwareVersion] = 0x0C2B;  // 43.2
    image[reg::Moisture] = 1234;
    image[reg::ErrorCode] = 7;
    image[reg::AvgResonanceFreq] = 9053;
    image[reg::ResonanceFreq] = 9050;
    image[reg::MinFreq] = 8800;
    image[reg::AveragedCount] = 16;
    // The coefficient spans two words, high word first: 0x0001 and 0xD4C0 together form 0x1D4C0.
    image[reg::Coefficient32] = 0x0001;  // k = 1.2 as 120000 / 100000
    image[reg::Coefficient32 + 1] = 0xD4C0;
    const TMeasurementReadouts r = Read();
    EXPECT_EQ(r.Version, "Ver.: 43.2");
    // Moisture is stored in hundredths (1234 gives 12.34) and frequencies in tenths of a MHz (9053
    // gives 905.3).
    EXPECT_EQ(r.Moisture, "12.34 %");
    EXPECT_EQ(r.Coefficient, "1.2000");
    EXPECT_EQ(r.Frequency, "905.3 MHz");
    EXPECT_EQ(r.ResonanceFrequency, "905.0 MHz");
    EXPECT_EQ(r.MinimumFrequency, "f=880.0 MHz");
    EXPECT_EQ(r.Averaging, "N=16");
    EXPECT_EQ(r.Error, "Error: 7");
    // Language 1 puts a Cyrillic label around the same number.
    EXPECT_EQ(Read({}, false, 1).Version, "Вер.: 43.2");
}

TEST_F(StationReadoutsTest, ElectricalLengthWithoutResonanceKeepsTheFieldText) {
    TDisplayModes lengths;
    lengths.Moisture = 2;
    lengths.Coefficient = 2;
    image[reg::ResonanceFreq] = 0;
    // Mode 2 makes both fields an electrical length derived from the resonance frequency. With
    // that frequency at zero they come back empty, so the text already shown stays as it was.
    EXPECT_FALSE(Read(lengths).Moisture.has_value());
    EXPECT_FALSE(Read(lengths).Coefficient.has_value());
    image[reg::ResonanceFreq] = 10000;  // 1000 MHz: half wavelength 150 mm
    EXPECT_EQ(Read(lengths).Moisture, "150.0");
    EXPECT_EQ(Read(lengths).Coefficient, "150.0");
}

TEST_F(StationReadoutsTest, FirmwareAbove64IsRejected) {
    image[reg::FirmwareVersion] = 64;
    // 64 is the last accepted version and 65 the first rejected one.
    EXPECT_FALSE(FirmwareTooNew(image));
    image[reg::FirmwareVersion] = 65;
    EXPECT_TRUE(FirmwareTooNew(image));
    // Sub-version bits do not count: 64.5 is still a first-generation meter.
    image[reg::FirmwareVersion] = 64 | (6 << 10);
    EXPECT_FALSE(FirmwareTooNew(image));
}

TEST_F(StationReadoutsTest, StatusTexts) {
    EXPECT_EQ(BaudText(5, 0), "9600 Baud");
    // A baud index outside the table gives a question mark instead of a rate.
    EXPECT_EQ(BaudText(200, 0), "? Baud");
    EXPECT_EQ(ClosedText(0), "<Closed>");
    EXPECT_EQ(AddressText(17, 0), "Addr: 17");
    EXPECT_EQ(ConnectionOkText(5, 0), "Connection OK (5)");
    EXPECT_EQ(NoConnectionText(251, 0), "No Connection(Error 251)");
    EXPECT_EQ(ConnectionErrorLine(3, 251, 0), "Error 251(Function3)");
    EXPECT_EQ(TableChecksumText(15100, "-"), "TABCRC=15100 (-)");
    EXPECT_EQ(UnableToOpenText("ttyUSB0", "", 0), "Unable to open port ttyUSB0");
    EXPECT_EQ(UnableToOpenText("ttyUSB0", "Permission denied", 0),
              "Unable to open port ttyUSB0\nPermission denied");
}

}  // namespace
}  // namespace zid::korvel
