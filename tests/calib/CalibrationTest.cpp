/*
 * Exercises TCalibration, the set of calibration tables of integer (X, Y) points with a
 * temperature per table, plus work table 5. The tests cover the empty set, loading from an image,
 * how MoistureAt picks or blends tables by temperature, KAt inverting it, building the work table,
 * transfer mode, scale-dependent texts and the temperature colour. Most tests start from
 * samples::FourTables, whose tables span 273 to 333 K. Each check runs with InterpolateTables off
 * (method 1) and on (method 2).
 */
#include "calib/Calibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CalibSamples.h"

namespace zid::calib {
namespace {

using samples::FourTables;

// A fresh object already has the checksum 15100, both stored and recalculated. It starts with
// InterpolateTables off, so method 1 is the default.
TEST(CalibrationTest, NewObjectIsTheEmptySet) {
    TCalibration calibration;
    EXPECT_EQ(calibration.CheckSum(), 15100);
    EXPECT_EQ(calibration.CalcCheckSum(), 15100);
    EXPECT_FALSE(calibration.InterpolateTables);
}

// The image round trip must lose nothing: the loaded set, its checksum and its image all equal the
// source's. The sample's 15 points per table and table 3's 313 K come through.
TEST(CalibrationTest, ImageLoadKeepsTheSetAndItsChecksum) {
    const tables1::TCalibrationSet set = tables1::samples::FourTemperatures();
    TCalibration calibration;
    calibration.LoadFromImage(set.Image());
    EXPECT_EQ(calibration.Set(), set);
    EXPECT_EQ(calibration.CheckSum(), set.CheckSum());
    EXPECT_EQ(calibration.Image(), set.Image());
    EXPECT_EQ(calibration.PointCount(), 15);
    EXPECT_EQ(calibration.TableTemperature(3), 313);
    EXPECT_TRUE(calibration.TempDependent());
}

// A temperature of 0 K or below means none, and the caller's table is used. Otherwise a
// temperature at or below table 1's clamps to table 1, and one at or above table 4's clamps to
// table 4. Both methods must then give exactly that table's MoistureFromK.
TEST(CalibrationTest, MoistureAtChoosesTheTableByTemperature) {
    TCalibration c = FourTables();
    const double k = 1.3;
    struct Case {
        int table;
        double kelvin;
        int usedTable;
    };
    const Case cases[] = {
        {3, 0, 3},    // no temperature: the table the caller names
        {3, -5, 3},   //
        {1, 273, 1},  // exactly table 1's temperature
        {1, 250, 1},  // below it
        {1, 333, 4},  // exactly table 4's
        {1, 400, 4},  // above it
    };
    for (const Case& test : cases) {
        for (const bool method2 : {false, true}) {
            c.InterpolateTables = method2;
            EXPECT_DOUBLE_EQ(c.MoistureAt(test.table, test.kelvin, k), c.MoistureFromK(test.usedTable, k))
                << test.kelvin << " K, method " << (method2 ? 2 : 1);
        }
    }
}

TEST(CalibrationTest, BothMethodsAgreeAtTableTemperaturesAndDifferBetween) {
    TCalibration c = FourTables();
    for (const double k : {1.1, 1.35, 1.6}) {
        // 293 and 313 K are table temperatures of the sample, and there the two methods must agree
        // to 1e-9.
        for (const double kelvin : {293.0, 313.0}) {
            c.InterpolateTables = false;
            const double method1 = c.MoistureAt(1, kelvin, k);
            c.InterpolateTables = true;
            EXPECT_NEAR(c.MoistureAt(1, kelvin, k), method1, 1e-9) << k << " at " << kelvin;
        }
        // Between two tables method 1 interpolates the moistures, method 2 the coefficients:
        // both lie between the two tables' moistures.
        c.InterpolateTables = false;
        const double method1 = c.MoistureAt(1, 303, k);
        c.InterpolateTables = true;
        const double method2 = c.MoistureAt(1, 303, k);
        EXPECT_LT(c.MoistureFromK(3, k), method1);
        EXPECT_LT(method1, c.MoistureFromK(2, k));
        // 303 K lies midway between the tables at 293 and 313 K. The methods may differ there, but
        // by less than 0.01.
        EXPECT_NEAR(method2, method1, 0.01);
    }
}

// BuildMidTable(2, 283) fills work table 5 with the point-wise mean of tables 1 and 2, since 283 K
// is midway between their 273 and 293 K. Halves round to even, so the two half cases below round
// in opposite directions.
TEST(CalibrationTest, WorkTableMeansMoisturesAndRoundsHalvesToEven) {
    TCalibration c;
    c.SetTableTemperature(1, 273);
    c.SetTableTemperature(2, 293);
    c.SetPoint(1, 1, 5000, 100);
    c.SetPoint(2, 1, 5001, 101);  // at 283 K: X 5000.5 -> 5000, Y 100.5 -> 100
    c.SetPoint(1, 2, 5003, 100);
    c.SetPoint(2, 2, 5004, 103);  // X 5003.5 -> 5004, Y 101.5 -> 102
    c.SetPoint(1, 3, 6000, 700);
    c.SetPoint(2, 3, 7000, 900);  // X 6500, Y 800
    c.BuildMidTable(2, 283);
    EXPECT_EQ(c.X(5, 1), 5000);
    EXPECT_EQ(c.Y(5, 1), 100);
    EXPECT_EQ(c.X(5, 2), 5004);
    EXPECT_EQ(c.Y(5, 2), 102);
    EXPECT_EQ(c.X(5, 3), 6500);
    EXPECT_EQ(c.Y(5, 3), 800);
    EXPECT_EQ(c.TableTemperature(5), 0);  // the header is not set
}

// KAt must invert MoistureAt for table 2 under both methods. This holds at no temperature (0 K),
// and below, at, between and above the table temperatures, for k from 1.07 up to 1.72 in steps of
// 0.013.
TEST(CalibrationTest, KAtUndoesMoistureAtOverTheTableRange) {
    TCalibration c = FourTables();
    for (const bool method2 : {false, true}) {
        c.InterpolateTables = method2;
        for (const double kelvin : {0.0, 260.0, 273.0, 281.5, 293.0, 303.7, 333.0, 350.0})
            for (double k = 1.07; k <= 1.72; k += 0.013) {
                const double w = c.MoistureAt(2, kelvin, k);
                EXPECT_NEAR(c.KAt(2, kelvin, w), k, 1e-4)
                    << k << " at " << kelvin << " K, method " << (method2 ? 2 : 1);
            }
    }
}

TEST(CalibrationTest, KAtAtATablesOwnTemperatureFromRoundedMoisture) {
    // Moisture as a results file holds it (2 decimals) at exactly the temperature of table 2: the
    // search may start with a root at one end whose residual rounding left a hair from 0.
    TCalibration c = FourTables();
    for (double k = 1.1; k <= 1.7; k += 0.05) {
        // Rounding to two decimals, e.g. 12.3456 → 1234.56 → 1235 → 12.35, moves w by up to 0.005.
        // That is why the tolerance is 3e-4 here rather than 1e-4.
        const double w = std::round(c.MoistureAt(1, 293, k) * 100) / 100;
        EXPECT_NEAR(c.KAt(1, 293, w), k, 3e-4) << k;
    }
}

TEST(CalibrationTest, MethodOneSearchEndsWhereItCannotNarrow) {
    TCalibration c = FourTables();
    c.InterpolateTables = false;
    // Above every table's moisture the ends do not bracket: the search ends between them.
    const double k = c.KAt(1, 303, 100);
    EXPECT_TRUE(std::isfinite(k));
    EXPECT_GE(k, c.PointK(2, 15) - 1e-9);
    EXPECT_LE(k, c.PointK(3, 15) + 1e-9);
    // Two parallel straight tables: the first midpoint is the answer (a residual of 0, up to
    // rounding), where neither end may move.
    TCalibration lines;
    lines.SetTableTemperature(1, 273);
    for (int i = 2; i <= 4; ++i)
        lines.SetTableTemperature(i, 293);
    for (int j = 1; j <= 15; ++j) {
        lines.SetPoint(1, j, 5000 + 500 * j, 100 * j);  // w = 10 (k - 1)
        for (int i = 2; i <= 4; ++i)
            lines.SetPoint(i, j, 5500 + 500 * j, 100 * j);  // w = 10 (k - 1.1)
    }
    // At 283 K, midway between 273 and 293 K, method 1 (the default) blends the two lines to w =
    // 10 (k − 1.05). So w = 8 gives k = 1.85.
    EXPECT_NEAR(lines.KAt(1, 283, 8), 1.85, 1e-4);
}

// In transfer mode the points map k to a second value, Y / 5000 (here 2.0, 4.0 and 5.0). Outside
// the points the value continues along the end segments: 0.5 gives 2.0 − 2 × 0.5 = 1.0 on the
// slope-2 first segment. 4.0 gives 5.0 + 1 × 1.0 = 6.0 on the slope-1 last one.
TEST(CalibrationTest, TransferTableExtrapolatesAlongItsEndSegments) {
    samples::UseLocale('.', ',');
    TCalibration c;
    c.SetTransfer(true);
    c.SetPointCount(3);
    c.SetPoint(1, 1, 5000, 10000);   // 1.0 -> 2.0
    c.SetPoint(1, 2, 10000, 20000);  // 2.0 -> 4.0
    c.SetPoint(1, 3, 15000, 25000);  // 3.0 -> 5.0
    const struct {
        double k1;
        double k2;
    } cases[] = {{0.5, 1.0}, {1.0, 2.0}, {1.5, 3.0}, {2.5, 4.5}, {3.0, 5.0}, {4.0, 6.0}};
    for (const auto& test : cases) {
        EXPECT_DOUBLE_EQ(c.MoistureFromK(1, test.k1), test.k2) << test.k1;
        EXPECT_DOUBLE_EQ(c.MoistureAt(3, 300, test.k1), test.k2) << "temperature plays no part";
    }
    EXPECT_DOUBLE_EQ(c.PointValue(1, 3), 5.0);
    EXPECT_EQ(c.PointValueText(1, 3), "5.0000");
    EXPECT_FALSE(c.CheckTempDependence());
}

// DetectScale tells the fine scale (k = X / 5000, four decimals) from the coarse one (k = X / 100,
// two decimals). So 5125 reads 1,0250 and 1350 reads 13,50, while moisture Y / 100 prints with two
// decimals. The comma comes from the locale set here, which is restored at the end.
TEST(CalibrationTest, ScaleDecidesTheTexts) {
    samples::UseLocale(',', ';');
    TCalibration c;
    c.SetPoint(1, 1, 5125, 150);   // fine: 1,0250
    c.SetPoint(2, 1, 1350, 2000);  // coarse: 13,50
    EXPECT_TRUE(c.DetectScale(1));
    EXPECT_EQ(c.PointKText(1, 1), "1,0250");
    EXPECT_EQ(c.PointValueText(1, 1), "1,50");
    EXPECT_FALSE(c.DetectScale(2));
    EXPECT_EQ(c.PointKText(2, 1), "13,50");
    EXPECT_DOUBLE_EQ(c.PointK(2, 1), 13.5);
    samples::UseLocale('.', ',');
}

// The expected colours put red in the low byte, a fixed green of 80 in the next and blue = 255 −
// red in the third. Red follows 255 × (T − 273) / (333 − 273), clamped to 0..255, e.g. 313 K gives
// 255 × 40 / 60 = 170.
TEST(CalibrationTest, TemperatureColorRunsFromBlueToRed) {
    const TCalibration c = FourTables();  // 273 .. 333 K
    const auto colour = [](uint32_t red) { return red | 80u << 8 | (255u - red) << 16; };
    const struct {
        double kelvin;
        uint32_t expected;
    } cases[] = {
        {200, colour(0)},   {273, colour(0)},   {303, colour(128)},  // 127.5 rounds to the even 128
        {313, colour(170)}, {333, colour(255)}, {400, colour(255)},
    };
    for (const auto& test : cases)
        EXPECT_EQ(c.TemperatureColor(test.kelvin), test.expected) << test.kelvin;
    EXPECT_EQ(TCalibration().TemperatureColor(300), colour(255)) << "all tables at 0 K";
}

}  // namespace
}  // namespace zid::calib
