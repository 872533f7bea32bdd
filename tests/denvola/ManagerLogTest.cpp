/*
 * Checks the autosave log of the manager: the header built from the chosen columns, and one record
 * built from a register image, a moisture precision and a log stamp. Both tests run with a comma
 * as the decimal separator and ';' as the list separator, so every number and separator in the
 * expected texts follows that locale. The fixture puts the default locale back after each test.
 */
#include "denvola/ManagerLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "meter2/RegisterMap.h"
#include "platform/LocaleFormats.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

class ManagerLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LocaleFormats formats;
        formats.decimalSeparator = ',';
        formats.listSeparator = ';';
        platform::SetCurrentLocale(formats);
        image[reg::Moisture] = 12345;
        image[reg::Temperature] = 2985;          // 25.5 °C
        image[reg::InternalTemperature] = 3030;  // 30.0 °C
        image[reg::AvgResonanceFreq] = 0x000E;
        // The frequency spans two registers, high word first: 0x000E × 65536 + 0x57E0 = 917504 +
        // 22496 = 940000 kHz. It is logged in MHz with three decimals, as 940,000.
        image[reg::AvgResonanceFreq + 1] = 0x57E0;  // 940000 kHz
        image[reg::AvgCoefficient + 1] = 12345;     // 0.12345
        stamp.Number = 4;
        stamp.RelativeTime = 40;
        stamp.Now.tm_year = 126;
        stamp.Now.tm_mon = 0;
        stamp.Now.tm_mday = 2;
        stamp.Now.tm_hour = 3;
        stamp.Now.tm_min = 4;
        stamp.Now.tm_sec = 5;
    }
    void TearDown() override { platform::SetCurrentLocale(platform::LocaleFormats{}); }

    static TAutoSaveParams AllColumns(bool internal) {
        TAutoSaveParams p;
        p.Number = p.Date = p.Time = p.RelativeTime = p.Temperature = p.Freq = p.Koef = p.Moisture = true;
        p.InternalTemp = internal;
        return p;
    }

    std::vector<uint16_t> image = std::vector<uint16_t>(reg::kRegisterCount, 0);
    widgets::TLogStamp stamp;
};

TEST_F(ManagerLogTest, EveryColumnAndTheInternalTemperatureMakeNineValuesUnderEightTitles) {
    const TAutoSaveParams params = AllColumns(true);
    // The internal temperature gets a value but no title, so eight titles stand over nine values,
    // and each value is closed by its own ';'.
    EXPECT_EQ(ManagerLogHeader(params), "N;Date;Time;RTime;T;F;K;W;");
    const std::string record = ManagerLogRecord(params, image, 1, stamp);
    EXPECT_EQ(std::count(record.begin(), record.end(), ';'), 9);
    EXPECT_EQ(record.substr(0, 2), "4;");
    EXPECT_NE(record.find(";40;25,5;940,000;0,12345;12,345;30,0;"), std::string::npos) << record;
}

TEST_F(ManagerLogTest, MoistureFollowsThePrecisionAndUnselectedColumnsAreLeftOut) {
    TAutoSaveParams params;  // the defaults: time, temperature, moisture
    image[reg::Moisture] = 1234;
    const std::string record = ManagerLogRecord(params, image, 0, stamp);
    EXPECT_EQ(ManagerLogHeader(params), "Time;T;W;");
    // The text before the first ';' is the time of day, which this test leaves unchecked. With
    // precision 0 the moisture 1234 reads 12,34.
    EXPECT_EQ(record.substr(record.find(';') + 1), "25,5;12,34;");
}

}  // namespace
}  // namespace zid::denvola
