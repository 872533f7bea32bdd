/*
 * Tests of a single TCalibrationTable. They cover the scale chosen by its first coefficient, the
 * texts of its rows, and piecewise-linear conversion from k to moisture and back with clamping at
 * the ends. They also cover flat and empty segments and conversion of coefficients to the coarse
 * scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TableSamples.h"
#include "tables1/CalibrationTable.h"

namespace zid::tables1 {
namespace {

using samples::RisingTable;

TEST(CalibrationTable, ScaleFollowsTheFirstRowOnly) {
    samples::UseLocale('.', ',');
    TCalibrationTable table = RisingTable(293);
    // A first coefficient of 5000 or more means fine scale, ÷5000 with four decimals. 4999 means
    // coarse, ÷100 with two decimals: 4999 gives 49.99 and 1400 gives 14.00.
    table.Coefficient[0] = 5000;
    table.Coefficient[1] = 1400;  // later rows do not decide the scale
    EXPECT_TRUE(table.FineScale());
    EXPECT_DOUBLE_EQ(table.RowK(1), 1.0);
    EXPECT_EQ(table.KText(1), "1.0000");

    table.Coefficient[0] = 4999;
    EXPECT_FALSE(table.FineScale());
    EXPECT_DOUBLE_EQ(table.RowK(1), 49.99);
    EXPECT_DOUBLE_EQ(table.RowK(2), 14.0);
    EXPECT_EQ(table.KText(2), "14.00");
}

TEST(CalibrationTable, TextsKeepFiveSignificantDigits) {
    samples::UseLocale(',', ';');
    TCalibrationTable table;
    table.Coefficient[0] = 61728;  // 12.3456
    table.Moisture[0] = 12345;     // 123.45
    table.Moisture[1] = -250;
    // 61728/5000 = 12.3456 is shown with five significant digits, "12,346", padded to four
    // decimals. Moisture ÷100: 12345 gives 123,45 and −250 gives −2,50.
    EXPECT_EQ(table.KText(1), "12,3460");
    EXPECT_EQ(table.MoistureText(1), "123,45");
    EXPECT_EQ(table.MoistureText(2), "-2,50");
}

TEST(CalibrationTable, RowsOutsideTheTableAreRefused) {
    const TCalibrationTable table;
    EXPECT_THROW(table.RowK(0), std::out_of_range);
    EXPECT_THROW(table.RowMoisture(16), std::out_of_range);
}

TEST(CalibrationTable, MoistureFromKInterpolatesAndHoldsTheEnds) {
    const TCalibrationTable table = RisingTable(293);  // k 1.025 .. 1.725, W 0 .. 21 %
    struct Case {
        double k;
        double moisture;
    } const cases[] = {
        {0.5, 0.0},   {1.025, 0.0},   // at and below row 1
        {1.05, 0.75}, {1.075, 1.5},   // between rows 1 and 2, on row 2
        {1.7, 20.25}, {1.725, 21.0},  // last segment and row 15
        {1.8, 21.0},  {100.0, 21.0},  // beyond row 15
    };
    // Rows step k by 0.05 and moisture by 1.5 %. So 1.05 lies halfway from row 1 to row 2 (0.75),
    // and 1.7 lies halfway between rows 14 and 15 (20.25).
    for (const Case& c : cases)
        EXPECT_NEAR(table.MoistureFromK(c.k), c.moisture, 1e-9) << "k " << c.k;
}

TEST(CalibrationTable, MoistureFromKInCoarseScale) {
    TCalibrationTable table;
    for (int i = 0; i < TCalibrationTable::RowCount; ++i) {
        table.Coefficient[i] = 1000 + 100 * i;  // k 10 .. 24
        table.Moisture[i] = 1000 * i;           // 0 .. 140 %
    }
    // 14.5 lies halfway between row 5 (k 14, 40 %) and row 6 (k 15, 50 %), giving 45 %.
    EXPECT_NEAR(table.MoistureFromK(14.5), 45.0, 1e-9);
}

TEST(CalibrationTable, EqualCoefficientsNeverDivideByZero) {
    // An unfilled tail of equal (or zero) rows is common in meters that use fewer than 15 points.
    TCalibrationTable table = RisingTable(293);
    // Rows 5 to 15 share k 1.225 and rows 1 and 2 share 1.025, so several segments have zero
    // width. At 1.225 row 5's moisture is returned, and beyond it row 15's.
    for (int i = 5; i < TCalibrationTable::RowCount; ++i)
        table.Coefficient[i] = table.Coefficient[4];
    table.Coefficient[1] = table.Coefficient[0];
    for (double k : {1.025, 1.1, 1.225, 1.3})
        EXPECT_TRUE(std::isfinite(table.MoistureFromK(k))) << k;
    EXPECT_DOUBLE_EQ(table.MoistureFromK(1.225), table.RowMoisture(1 + 4));
    EXPECT_DOUBLE_EQ(table.MoistureFromK(1.3), table.RowMoisture(15));

    const TCalibrationTable empty;
    // An all-zero table gives moisture 0, and −1 from KFromMoisture.
    EXPECT_DOUBLE_EQ(empty.MoistureFromK(1.0), 0.0);
    EXPECT_DOUBLE_EQ(empty.KFromMoisture(5.0), -1.0);
}

TEST(CalibrationTable, KFromMoistureOnRisingAndFallingTables) {
    const TCalibrationTable rising = RisingTable(293);
    TCalibrationTable falling = rising;
    std::reverse(falling.Moisture.begin(), falling.Moisture.end());  // 21 % at row 1 .. 0 % at row 15
    struct Case {
        const TCalibrationTable& table;
        double moisture;
        double k;
    } const cases[] = {
        {rising, 0.75, 1.05},  {rising, 0.0, 1.025},   {rising, -1.0, 1.025},  {rising, 21.0, 1.725},
        {rising, 30.0, 1.725}, {falling, 20.25, 1.05}, {falling, 21.0, 1.025}, {falling, 25.0, 1.025},
        {falling, 0.0, 1.725}, {falling, -3.0, 1.725},
    };
    // On the falling table, a moisture above row 1's clamps to row 1's k, and one below row 15's
    // clamps to row 15's k.
    for (const Case& c : cases)
        EXPECT_NEAR(c.table.KFromMoisture(c.moisture), c.k, 1e-9) << c.moisture;
}

TEST(CalibrationTable, KFromMoistureGivesMinusOneWhenTheEndsAgree) {
    TCalibrationTable table = RisingTable(293);
    table.Moisture.back() = table.Moisture.front();  // ends equal: nothing outside the segments decides
    // With equal ends, 3.0 % still matches row 3 (k 1.125). Values outside the segments give −1
    // instead of clamping.
    EXPECT_NEAR(table.KFromMoisture(3.0), 1.125, 1e-9);
    EXPECT_DOUBLE_EQ(table.KFromMoisture(50.0), -1.0);
    EXPECT_DOUBLE_EQ(table.KFromMoisture(-1.0), -1.0);
}

TEST(CalibrationTable, CoarseConversionTruncatesTowardsZero) {
    TCalibrationTable table;
    table.Coefficient = {70000, 5126, 5149, -149, 49};
    // Each coefficient is divided by 50 and truncated towards zero: 5149 gives 102 (102.98), −149
    // gives −2 (−2.98) and 49 gives 0.
    table.ConvertToCoarse();
    EXPECT_EQ(table.Coefficient[0], 1400);
    EXPECT_EQ(table.Coefficient[1], 102);
    EXPECT_EQ(table.Coefficient[2], 102);
    EXPECT_EQ(table.Coefficient[3], -2);
    EXPECT_EQ(table.Coefficient[4], 0);
}

}  // namespace
}  // namespace zid::tables1
