/*
 * Checks how the simulator's calibration tables turn a coefficient k and a temperature into
 * moisture, and back. Each table is 31 words: its temperature in kelvin, then up to 15 rows of a k
 * code and a moisture code. A small hand-made set tests clamping and linear interpolation within a
 * table and across temperatures. The factory sets test the inversion, padded and coarse tables,
 * and that k and moisture rise row by row.
 */
#include "meter-sim/CalibrationTables.h"

#include <gtest/gtest.h>

#include <string>

#include "meter-sim/FactoryTables.h"

namespace zid::metersim::test {
namespace {

/// Four tables of three rows; table t has k = 1.0, 1.1, 1.2 and moisture t × (0, 10, 20) %.
TCalibrationTables SmallTables(uint16_t firstKCode = 5000) {
    TCalibrationTables::Words words{};
    const uint16_t kelvin[] = {278, 293, 308, 323};
    for (int table = 0; table < 4; ++table) {
        const int base = table * 31;
        words[static_cast<size_t>(base)] = kelvin[table];
        for (int row = 1; row <= 3; ++row) {
            // Rows 1..3 get firstKCode, +10 %, +20 %: with 5000 per unit of k that is 1.0, 1.1,
            // 1.2.
            words[static_cast<size_t>(base + 2 * row - 1)] =
                static_cast<uint16_t>(firstKCode + (row - 1) * firstKCode / 10);
            // Moisture is in hundredths of a percent: table index 2 (table 3) gets 0, 3000, 6000,
            // i.e. 0, 30, 60 %.
            words[static_cast<size_t>(base + 2 * row)] =
                static_cast<uint16_t>((table + 1) * (row - 1) * 1000);
        }
    }
    // Only the first three rows of each table are in use.
    return TCalibrationTables(words, 3, false);
}

TEST(CalibrationTables, MoistureInATableClampsAndInterpolates) {
    const TCalibrationTables tables = SmallTables();
    const struct {
        double k;
        double moisture;
    } cases[] = {{0.5, 0}, {1.0, 0}, {1.05, 5}, {1.1, 10}, {1.15, 15}, {1.2, 20}, {3.0, 20}};
    for (const auto& item : cases)
        EXPECT_NEAR(tables.MoistureInTable(1, item.k), item.moisture, 1e-9) << item.k;
    // Table 3 at k 1.15 lies halfway between 30 % and 60 %.
    EXPECT_NEAR(tables.MoistureInTable(3, 1.15), 45, 1e-9);
}

TEST(CalibrationTables, TemperatureInterpolatesBetweenTables) {
    const TCalibrationTables tables = SmallTables();
    const struct {
        double kelvin;
        double moisture;
        int tableInUse;
    } cases[] = {
        {250, 10, 1}, {278, 10, 1}, {285.5, 15, 2}, {293, 20, 2}, {300.5, 25, 3}, {323, 40, 4}, {400, 40, 4},
    };
    for (const auto& item : cases) {
        EXPECT_NEAR(tables.MoistureAt(item.kelvin, 1.1), item.moisture, 1e-9) << item.kelvin;
        EXPECT_EQ(tables.TableInUse(item.kelvin), item.tableInUse) << item.kelvin;
    }
}

TEST(CalibrationTables, CoefficientInvertsTheConversion) {
    const TCalibrationTables tables(FactoryTableWords(1, false), 15, false);
    for (double kelvin : {260.0, 278.0, 290.0, 300.0, 323.0, 340.0}) {
        for (double moisture : {0.0, 0.3, 12.5, 21.0, 34.9}) {
            const double k = tables.CoefficientAt(kelvin, moisture);
            // Converting to k and back must land within 1e-6 % for every temperature, including
            // those outside the tables' range.
            EXPECT_NEAR(tables.MoistureAt(kelvin, k), moisture, 1e-6) << kelvin << " K, " << moisture << " %";
        }
    }
    // Beyond the tables' moisture the ends of the tables answer.
    EXPECT_NEAR(tables.CoefficientAt(293, -5), tables.RowCoefficient(1, 1), 1e-9);
    EXPECT_NEAR(tables.CoefficientAt(293, 80), tables.RowCoefficient(4, 15), 1e-9);
}

TEST(CalibrationTables, RepeatedRowsAndCoarseTablesConvert) {
    TCalibrationTables::Words words = FactoryTableWords(1, false);
    // Table 1 padded: rows 2..15 repeat row 2.
    for (int row = 3; row <= 15; ++row) {
        // Words 3 and 4 are row 2's k and moisture.
        words[static_cast<size_t>(2 * row - 1)] = words[3];
        words[static_cast<size_t>(2 * row)] = words[4];
    }
    const TCalibrationTables padded(words, 15, false);
    // A run of equal rows answers with their moisture, 2.5 %, both at their k and beyond it.
    EXPECT_NEAR(padded.MoistureInTable(1, padded.RowCoefficient(1, 2)), 2.5, 1e-9);
    EXPECT_NEAR(padded.MoistureInTable(1, 2.0), 2.5, 1e-9);
    // A first k code below 5000 marks a table of k × 100 with new firmware too.
    const TCalibrationTables coarse = SmallTables(1400);
    // k codes 1400, 1540, 1680 read as 14.0, 15.4, 16.8, so 14.7 is halfway to row 2: 5 %.
    EXPECT_NEAR(coarse.RowCoefficient(1, 1), 14.0, 1e-9);
    EXPECT_NEAR(coarse.MoistureInTable(1, 14.7), 5, 1e-9);
}

TEST(FactoryTables, RiseWithMoistureAndDependOnTemperature) {
    for (int number = 1; number <= kFactoryCalibrations; ++number) {
        const TCalibrationTables tables(FactoryTableWords(number, false), 15, false);
        for (int table = 1; table <= 4; ++table) {
            // Factory tables sit at 278, 293, 308 and 323 K.
            EXPECT_EQ(tables.TableTemperature(table), 273 + 5 + 15 * (table - 1));
            for (int row = 2; row <= 15; ++row) {
                EXPECT_GT(tables.RowCoefficient(table, row), tables.RowCoefficient(table, row - 1));
                EXPECT_GT(tables.RowMoisture(table, row), tables.RowMoisture(table, row - 1));
            }
        }
        // Warm wet material has the higher k; all resonances lie inside 850..1050 MHz.
        EXPECT_GT(tables.RowCoefficient(4, 15), tables.RowCoefficient(1, 15));
        // 1000 / k above 840 means k stays below about 1.19.
        EXPECT_GT(1000.0 / tables.RowCoefficient(4, 15), 840.0);
    }
}

}  // namespace
}  // namespace zid::metersim::test
