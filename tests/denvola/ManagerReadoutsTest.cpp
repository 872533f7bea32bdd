/*
 * Checks the texts the manager derives from a meter's register image: the measurement readouts,
 * the per-table correction, calibration and checksum panels, and the counter that steps through
 * the meter's tables. The fixture fills one image under a comma-decimal locale and restores the
 * default locale after each test.
 */
#include "denvola/ManagerReadouts.h"

#include <gtest/gtest.h>

#include <vector>

#include "meter2/RegisterMap.h"
#include "platform/LocaleFormats.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

class ManagerReadoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LocaleFormats formats;
        formats.decimalSeparator = ',';
        platform::SetCurrentLocale(formats);
        image[reg::Moisture] = 1234;
        image[reg::Temperature] = 2980;
        image[reg::ResonanceFreq] = 0x0001;
        image[reg::ResonanceFreq + 1] = 0x86A0;  // 100000 kHz
        image[reg::ScanStartIndex] = 4000;
        // The scan bottom is ScanStartIndex × ScanStep = 4000 × 25 = 100000 kHz. With MinIndex 40
        // the minimum lies 40 × 25 = 1000 kHz higher, at 101,000 MHz.
        image[reg::ScanStep] = 25;  // bottom 100000 kHz
        image[reg::MinIndex] = 40;
        image[reg::ActiveTable] = 2;
        image[reg::TableCount] = 3;
        // 65486 read as a signed 16-bit value is -50, in hundredths.
        image[reg::MoistureShift(2)] = 65486;  // -0.50
        image[reg::KCorrection(2)] = 150;
        image[reg::TableChecksum(2)] = 4711;
    }
    void TearDown() override { platform::SetCurrentLocale(platform::LocaleFormats{}); }

    std::vector<uint16_t> image = std::vector<uint16_t>(reg::kRegisterCount, 0);
};

TEST_F(ManagerReadoutsTest, MeasurementTextsFollowTheRegisterEncodings) {
    const TMeasurementTexts t = MeasurementTexts(image, 0, 0);
    EXPECT_EQ(t.Moist, "12,34 %");
    EXPECT_EQ(t.Temper, "t=25,0°C");
    EXPECT_EQ(t.LblResFr, "100,000 MHz");
    EXPECT_EQ(t.LblMinFr, "f=101,000 MHz");
    // Precision 1 adds one decimal to the moisture, so 1234 reads 1,234 instead of 12,34.
    EXPECT_EQ(MeasurementTexts(image, 1, 0).Moist, "1,234 %");
}

TEST_F(ManagerReadoutsTest, PerTablePanelsShowTheActiveTableOnlyWithinTheMeter) {
    EXPECT_EQ(CorrectionPanel(image, 0, 0), "Corr.W=-0,50%  Corr.k=0,00150");
    EXPECT_EQ(CalibrationPanel(image, 0), "Calibration 2(3)");
    EXPECT_EQ(ChecksumPanel(image), "CS=4711");
    for (const uint16_t table : {0, 57, 65535}) {
        image[reg::ActiveTable] = table;
        EXPECT_EQ(CorrectionPanel(image, 0, 0), "") << table;
        EXPECT_EQ(ChecksumPanel(image), "") << table;
    }
}

TEST(TableCounter, RunsThroughTheMeterTablesAndStaysAtOneWithoutAny) {
    EXPECT_EQ(NextTableCounter(1, 3), 2);
    EXPECT_EQ(NextTableCounter(3, 3), 1);
    EXPECT_EQ(NextTableCounter(1, 0), 1);
    EXPECT_EQ(NextTableCounter(56, 56), 1);
}

}  // namespace
}  // namespace zid::denvola
