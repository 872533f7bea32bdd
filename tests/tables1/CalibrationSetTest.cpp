/*
 * Tests of TCalibrationSet. They cover the checksum over the byte image of the four tables, the
 * temperature-dependence check, and loading and storing tables through the meter's register image
 * with coefficient scaling that depends on firmware. They also cover applying typed texts under a
 * given locale and interpolating moisture between tables by temperature.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "TableSamples.h"
#include "common/MessageTables.h"
#include "meter1/RegisterMap.h"
#include "platform/Errors.h"
#include "tables1/CalibrationSet.h"

namespace zid::tables1 {
namespace {

namespace reg = meter1::reg;
using samples::FourTemperatures;
using samples::RisingTable;

// Language indices, passed to MessageText and CheckSumLine.
constexpr int kEnglish = 0;
constexpr int kGerman = 2;

// ---------------------------------------------------------------- checksum and dependence

TEST(CalibrationSetChecksum, IsTheModbusCrcWithItsBytesExchanged) {
    // "123456789" is the usual check input of CRC catalogues.
    const std::string check = "123456789";
    const std::vector<uint8_t> bytes(check.begin(), check.end());
    EXPECT_EQ(TCalibrationSet::ChecksumOfBytes(bytes), 0x374B);  // CRC check value 0x4B37
}

TEST(CalibrationSetChecksum, EmptySetIs15100) {
    TCalibrationSet set;
    // A new set is already consistent: its stored checksum and its calculated checksum agree.
    EXPECT_EQ(set.CheckSum(), 15100);
    EXPECT_EQ(set.CalcCheckSum(), 15100);
}

TEST(CalibrationSetChecksum, CoversLow16BitsHighByteFirstInTableOrder) {
    TCalibrationSet set;
    TCalibrationTable first;
    first.Temperature = 0x10125;  // only 0x0125 counts
    first.Coefficient[0] = 0x1388;
    first.Moisture[0] = -2;  // 0xFFFE
    first.Moisture[14] = 0x0A0B;
    TCalibrationTable last;
    last.Temperature = 0x0155;
    set.SetTable(1, first);
    set.SetTable(4, last);

    // The image holds each table as 31 big-endian words: the temperature, then k and moisture for
    // each row. That makes 62 bytes per table, so table n starts at byte 62·(n−1); for table 4
    // that is 186.
    const auto image = set.Image();
    const std::vector<uint8_t> head(image.begin(), image.begin() + 6);
    EXPECT_EQ(head, (std::vector<uint8_t>{0x01, 0x25, 0x13, 0x88, 0xFF, 0xFE}));
    EXPECT_EQ(image[60], 0x0A);  // row 15's moisture closes table 1's 62 bytes
    EXPECT_EQ(image[61], 0x0B);
    EXPECT_EQ(image[186], 0x01);  // table 4 starts at byte 186
    EXPECT_EQ(image[187], 0x55);
    EXPECT_EQ(set.CalcCheckSum(), TCalibrationSet::ChecksumOfBytes(image));

    // Values that differ only above bit 15 give the same image, so the checksum cannot tell them
    // apart.
    TCalibrationTable wrapped = first;
    wrapped.Temperature = 0x0125;
    wrapped.Moisture[0] = 0xFFFE;
    TCalibrationSet same = set;
    same.SetTable(1, wrapped);
    EXPECT_EQ(same.CalcCheckSum(), set.CheckSum());
}

TEST(CalibrationSetChecksum, FollowsEveryRowValue) {
    TCalibrationSet set = FourTemperatures();
    const uint16_t before = set.CheckSum();
    TCalibrationTable table = set.Table(3);
    table.Moisture[7] += 1;
    set.SetTable(3, table);
    EXPECT_EQ(set.CheckSum(), before) << "replacing a table waits for Recalculate";
    set.Recalculate();
    EXPECT_NE(set.CheckSum(), before);
}

TEST(CalibrationSetDependence, ComparesRowsButNotTemperatures) {
    TCalibrationSet set;
    // Temperatures 283, 293, 303 and 313 K with identical rows: differing temperatures alone do
    // not count as dependence.
    for (int n = 1; n <= 4; ++n)
        set.SetTable(n, RisingTable(273 + 10 * n));
    EXPECT_FALSE(set.CheckTempDependence());

    TCalibrationTable changed = set.Table(4);
    changed.Moisture[14] += 1;
    set.SetTable(4, changed);
    EXPECT_TRUE(set.CheckTempDependence());

    changed = set.Table(4);
    changed.Moisture[14] -= 1;
    changed.Coefficient[0] += 1;
    set.SetTable(4, changed);
    EXPECT_TRUE(set.CheckTempDependence());
}

TEST(CalibrationSetDependence, ChecksumLineNamesBoth) {
    TCalibrationSet set = FourTemperatures();
    using common::MessageTable;
    // Format: message 112, "=", the checksum, ". (", message 117, ")". The empty set's line in
    // German contains message 118 instead.
    EXPECT_EQ(set.CheckSumLine(kEnglish), common::MessageText(MessageTable::T1, 112, kEnglish) + "=" +
                                              std::to_string(set.CheckSum()) + ". (" +
                                              common::MessageText(MessageTable::T1, 117, kEnglish) + ")");
    EXPECT_NE(
        TCalibrationSet().CheckSumLine(kGerman).find(common::MessageText(MessageTable::T1, 118, kGerman)),
        std::string::npos);
}

TEST(CalibrationSet, TableNumbersOutsideOneToFourAreRefused) {
    TCalibrationSet set;
    // Only table numbers 1 to 4 are accepted. The getter, the setter and MoistureFromK all throw
    // out_of_range for 0 and 5.
    EXPECT_THROW(set.Table(0), std::out_of_range);
    EXPECT_THROW(set.SetTable(5, TCalibrationTable()), std::out_of_range);
    EXPECT_THROW(set.MoistureFromK(5, 1.0), std::out_of_range);
}

// ---------------------------------------------------------------- meter registers

class CalibrationSetRegisters : public ::testing::Test {
protected:
    // Both images start zeroed. meter supplies the firmware word and the source tables; target
    // receives what is stored.
    std::vector<uint16_t> meter = std::vector<uint16_t>(reg::kRegisterCount, 0);
    std::vector<uint16_t> target = std::vector<uint16_t>(reg::kRegisterCount, 0);

    /// Table n in the meter's own encoding: k codes from `firstK` in steps of `stepK`.
    void FillMeterTable(int n, uint16_t kelvin, uint16_t firstK, uint16_t stepK) {
        // Word base holds the temperature, row r's k is at base+2r−1 and its moisture at base+2r.
        // The moisture 100·row+n marks both row and table; for example row 15 of table 2 gives
        // 1502.
        const int base = reg::TableStart(n);
        meter[base] = kelvin;
        for (int row = 1; row <= 15; ++row) {
            meter[base + 2 * row - 1] = static_cast<uint16_t>(firstK + stepK * (row - 1));
            meter[base + 2 * row] = static_cast<uint16_t>(100 * row + n);
        }
    }
    void FillAllTables(uint16_t firstK, uint16_t stepK) {
        for (int n = 1; n <= 4; ++n)
            FillMeterTable(n, static_cast<uint16_t>(270 + 10 * n), firstK, stepK);
    }
    std::vector<uint16_t> TableRegisters(const std::vector<uint16_t>& image) const {
        // Every register from the start of table 1 to the end of table 4.
        return {image.begin() + reg::TableStart(1), image.begin() + reg::TableStart(4) + reg::TableWords};
    }
};

TEST_F(CalibrationSetRegisters, NewFirmwareIsHeldAsRead) {
    meter[reg::FirmwareVersion] = 9;
    FillMeterTable(2, 303, 5125, 250);
    TCalibrationSet set;
    set.LoadTable(2, meter);
    EXPECT_EQ(set.Table(2).Temperature, 303);
    EXPECT_EQ(set.Table(2).Coefficient[0], 5125);
    EXPECT_EQ(set.Table(2).Coefficient[14], 5125 + 14 * 250);
    EXPECT_EQ(set.Table(2).Moisture[14], 1502);
    EXPECT_EQ(set.Table(1), TCalibrationTable()) << "other tables untouched";
}

TEST_F(CalibrationSetRegisters, OldFirmwareIsHeldTimesFifty) {
    // The whole firmware word decides: 8 is old, 8 with a sub-version (0x0C08) is not.
    const struct {
        uint16_t firmware;
        int32_t firstCoefficient;
    } cases[] = {{0, 5100}, {8, 5100}, {0x0C08, 102}, {9, 102}};
    for (const auto& c : cases) {
        meter[reg::FirmwareVersion] = c.firmware;
        FillMeterTable(1, 293, 102, 3);
        TCalibrationSet set;
        set.LoadTable(1, meter);
        EXPECT_EQ(set.Table(1).Coefficient[0], c.firstCoefficient) << "firmware word " << c.firmware;
        EXPECT_EQ(set.Table(1).Moisture[0], 101) << "moisture is never scaled";
    }
}

TEST_F(CalibrationSetRegisters, RoundTripKeepsTheMetersValues) {
    for (uint16_t firmware : {uint16_t{5}, uint16_t{8}, uint16_t{9}, uint16_t{43}}) {
        meter[reg::FirmwareVersion] = firmware;
        // Firmware 8 and below gets small k codes, 102 in steps of 7; newer firmware gets codes
        // from 5125 in steps of 250. Loading and then storing must give back the meter's exact
        // words, including the division by 50. Filling target with 0xABCD first shows any write
        // outside the tables.
        const bool old = firmware <= 8;
        FillAllTables(old ? 102 : 5125, old ? 7 : 250);
        TCalibrationSet set;
        for (int n = 1; n <= 4; ++n)
            set.LoadTable(n, meter);
        std::fill(target.begin(), target.end(), 0xABCD);
        set.StoreTables(meter, target);
        EXPECT_EQ(TableRegisters(target), TableRegisters(meter)) << "firmware " << firmware;
        EXPECT_EQ(target[reg::TableStart(1) - 1], 0xABCD) << "registers before the tables untouched";
        EXPECT_EQ(target[reg::TableStart(4) + reg::TableWords], 0xABCD)
            << "registers after the tables untouched";
    }
}

TEST_F(CalibrationSetRegisters, CoarseTableGoesToOldFirmwareAsHundredths) {
    // An edited table with k above 13 is held × 100 already; old firmware wants exactly that.
    TCalibrationSet set;
    TCalibrationTable coarse;
    for (int i = 0; i < 15; ++i)
        coarse.Coefficient[i] = 1200 + 20 * i;  // k 12.00 .. 14.80
    set.SetTable(1, coarse);
    // A first k of 1200 puts the table in coarse scale, so old firmware gets 1200 as it is, not
    // divided by 50. Offset +1 is row 1's k and +29 is row 15's (2·15−1).
    meter[reg::FirmwareVersion] = 8;
    set.StoreTable(1, meter, target);
    EXPECT_EQ(target[reg::TableStart(1) + 1], 1200);
    EXPECT_EQ(target[reg::TableStart(1) + 29], 1480);
    meter[reg::FirmwareVersion] = 9;
    set.StoreTable(1, meter, target);
    EXPECT_EQ(target[reg::TableStart(1) + 1], 1200);
}

TEST_F(CalibrationSetRegisters, StoresLow16Bits) {
    TCalibrationSet set;
    TCalibrationTable table;
    // Only the low 16 bits are stored: −1 becomes 0xFFFF, 0x12345 becomes 0x2345 and −100 becomes
    // 0xFF9C.
    table.Temperature = -1;
    table.Coefficient[0] = 0x12345;
    table.Moisture[0] = -100;
    set.SetTable(3, table);
    meter[reg::FirmwareVersion] = 20;
    set.StoreTable(3, meter, target);
    EXPECT_EQ(target[reg::TableStart(3)], 0xFFFF);
    EXPECT_EQ(target[reg::TableStart(3) + 1], 0x2345);
    EXPECT_EQ(target[reg::TableStart(3) + 2], 0xFF9C);
}

TEST_F(CalibrationSetRegisters, ShortImagesAreRefusedBeforeAnyAccess) {
    TCalibrationSet set;
    // The source image ends 10 words into table 4 and the target has only 100 words. The 165-word
    // image is what CorrectionCoefficient is checked against.
    const std::vector<uint16_t> shortImage(reg::TableStart(4) + 10, 0);
    std::vector<uint16_t> shortTarget(100, 0);
    EXPECT_THROW(set.LoadTable(4, shortImage), std::out_of_range);
    EXPECT_THROW(set.StoreTable(1, meter, shortTarget), std::out_of_range);
    EXPECT_THROW(TCalibrationSet::CorrectionCoefficient(std::vector<uint16_t>(165, 0)), std::out_of_range);
}

TEST_F(CalibrationSetRegisters, CorrectionIsSignedAndScaledByFirmware) {
    meter[reg::CorrectionCoefficient] = 0xFFFB;  // −5
    // The word is read as signed 16 bits. Firmware 33 divides it by 5000 and firmware 34 by
    // 100000.
    meter[reg::FirmwareVersion] = 33;
    EXPECT_DOUBLE_EQ(TCalibrationSet::CorrectionCoefficient(meter), -5 / 5000.0);
    meter[reg::FirmwareVersion] = 34;
    EXPECT_DOUBLE_EQ(TCalibrationSet::CorrectionCoefficient(meter), -5 / 100000.0);
}

// ---------------------------------------------------------------- applying typed texts

class CalibrationSetApply : public ::testing::Test {
protected:
    // A comma is the decimal separator here, as KText's "1,01" shows later.
    void SetUp() override { samples::UseLocale(',', ';'); }

    // ks runs "1,010", "1,020" … "1,150" with commas. moistures runs "1.5" … "15.5" with points,
    // so both separators are tried.
    std::vector<std::string> ks = Texts("1,%03d", 10);
    std::vector<std::string> moistures = Texts("%d.5", 1);

    static std::vector<std::string> Texts(const char* format, int step) {
        std::vector<std::string> texts;
        for (int i = 1; i <= 15; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, format, step * i);
            texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(CalibrationSetApply, FineTableWithBothDecimalSeparators) {
    TCalibrationSet set;
    // Fine scale stores k × 5000 (1,010 gives 5050, 1,150 gives 5750). Moisture is stored × 100
    // (1.5 gives 150). An empty string means no warning.
    EXPECT_EQ(set.ApplyTable(2, "20,4", ks, moistures, kEnglish), "");
    const TCalibrationTable& table = set.Table(2);
    EXPECT_EQ(table.Temperature, 293);
    EXPECT_EQ(table.Coefficient[0], 5050);   // 1,010
    EXPECT_EQ(table.Coefficient[14], 5750);  // 1,150
    EXPECT_EQ(table.Moisture[0], 150);       // "1.5"
    EXPECT_TRUE(table.FineScale());
    EXPECT_EQ(set.CheckSum(), set.CalcCheckSum());
    EXPECT_TRUE(set.TempDependent());
}

TEST_F(CalibrationSetApply, KAboveThirteenMakesTheWholeTableCoarse) {
    TCalibrationSet set;
    // A k of exactly 13 keeps the fine scale (65000). A k of 13,5 switches the whole table to ×
    // 100, so 1,01 becomes 101 and 13,5 becomes 1350.
    ks[14] = "13";
    set.ApplyTable(1, "0", ks, moistures, kEnglish);
    EXPECT_TRUE(set.Table(1).FineScale());
    EXPECT_EQ(set.Table(1).Coefficient[14], 65000);

    ks[14] = "13,5";
    set.ApplyTable(1, "0", ks, moistures, kEnglish);
    EXPECT_FALSE(set.Table(1).FineScale());
    EXPECT_EQ(set.Table(1).Coefficient[0], 101);
    EXPECT_EQ(set.Table(1).Coefficient[14], 1350);
    EXPECT_EQ(set.Table(1).KText(1), "1,01");
    EXPECT_EQ(set.Table(1).KText(15), "13,50");
}

TEST_F(CalibrationSetApply, KBelowOneKeepsTheRowsButStoresTheTemperature) {
    TCalibrationSet set = samples::FourTemperatures();
    const TCalibrationTable before = set.Table(3);
    ks[6] = "0,99";
    // A k below 1 returns the warning text and leaves every row as it was, but the new temperature
    // is still stored.
    const std::string warning = set.ApplyTable(3, "-5,6", ks, moistures, kGerman);
    EXPECT_EQ(warning, common::MessageText(common::MessageTable::T2, 7, kGerman));
    EXPECT_EQ(set.Table(3).Temperature, 267);
    EXPECT_EQ(set.Table(3).Coefficient, before.Coefficient);
    EXPECT_EQ(set.Table(3).Moisture, before.Moisture);
    EXPECT_EQ(set.CheckSum(), TCalibrationSet(set).CalcCheckSum()) << "the new temperature is checksummed";
}

TEST_F(CalibrationSetApply, BadTextChangesNoRow) {
    TCalibrationSet set = samples::FourTemperatures();
    const TCalibrationTable before = set.Table(1);
    // "12%" does not parse and gives ConvertError. "1e12" parses but is out of range and gives
    // RangeError. In both cases no row changes.
    moistures[14] = "12%";
    EXPECT_THROW(set.ApplyTable(1, "10", ks, moistures, kEnglish), platform::ConvertError);
    EXPECT_EQ(set.Table(1).Coefficient, before.Coefficient);
    EXPECT_EQ(set.Table(1).Moisture, before.Moisture);
    EXPECT_EQ(set.Table(1).Temperature, 283);
    EXPECT_EQ(set.CheckSum(), TCalibrationSet(set).CalcCheckSum());

    moistures[14] = "1e12";
    EXPECT_THROW(set.ApplyTable(1, "10", ks, moistures, kEnglish), platform::RangeError);
    EXPECT_EQ(set.Table(1).Moisture, before.Moisture);
    // Temperature texts that fail, whether out of range or not numeric, leave the stored 283 K in
    // place.
    EXPECT_THROW(set.ApplyTable(1, "3e9", ks, moistures, kEnglish), platform::RangeError);
    EXPECT_THROW(set.ApplyTable(1, "x", ks, moistures, kEnglish), platform::ConvertError);
    EXPECT_EQ(set.Table(1).Temperature, 283);
}

TEST_F(CalibrationSetApply, HalvesRoundToEven) {
    TCalibrationSet set;
    ks[0] = "1,0625";        // 5312.5, exact in binary
    moistures[0] = "0,125";  // 12.5
    // 1,0625 × 5000 = 5312.5 rounds to 5312, and 0,125 × 100 = 12.5 rounds to 12, both the even
    // neighbour.
    set.ApplyTable(1, "22,5", ks, moistures, kEnglish);
    EXPECT_EQ(set.Table(1).Coefficient[0], 5312);
    EXPECT_EQ(set.Table(1).Moisture[0], 12);
    EXPECT_EQ(set.Table(1).Temperature, 295);
}

TEST_F(CalibrationSetApply, RowCountMustBeFifteen) {
    TCalibrationSet set;
    // 14 k texts against 15 moistures is refused with invalid_argument.
    ks.pop_back();
    EXPECT_THROW(set.ApplyTable(1, "0", ks, moistures, kEnglish), std::invalid_argument);
}

// ---------------------------------------------------------------- moisture at a temperature

TEST(CalibrationSetTemperature, InterpolatesBetweenNeighbouringTables) {
    const TCalibrationSet set = samples::FourTemperatures();  // 273, 293, 313, 333 K
    const double k = 1.3;
    const double w[] = {0, set.MoistureFromK(1, k), set.MoistureFromK(2, k), set.MoistureFromK(3, k),
                        set.MoistureFromK(4, k)};
    // 283 K lies halfway between 273 and 293 K, giving the mean. 318 K lies a quarter of the way
    // from 313 to 333 K. Outside 273 to 333 K the nearest end table's value is held.
    ASSERT_GT(w[1], w[2]);
    struct Case {
        double kelvin;
        double moisture;
    } const cases[] = {
        {200, w[1]},
        {273, w[1]},  // at and below table 1
        {283, (w[1] + w[2]) / 2},
        {293, w[2]},
        {318, w[3] + (w[4] - w[3]) / 4},
        {333, w[4]},
        {400, w[4]},  // at and above table 4
    };
    for (const Case& c : cases)
        EXPECT_NEAR(set.MoistureAtTemperature(c.kelvin, k), c.moisture, 1e-9) << c.kelvin;
}

TEST(CalibrationSetTemperature, EqualOrFallingTemperaturesStayFinite) {
    TCalibrationSet set = samples::FourTemperatures();
    TCalibrationTable table = set.Table(3);
    table.Temperature = set.Table(2).Temperature;  // two tables at 293 K
    set.SetTable(3, table);
    // At 293 K, table 2's value is taken. 303 K lies between table 3 (now 293 K) and table 4 (333
    // K), 10 of 40 K, hence a quarter.
    EXPECT_NEAR(set.MoistureAtTemperature(293, 1.3), set.MoistureFromK(2, 1.3), 1e-9);
    EXPECT_NEAR(set.MoistureAtTemperature(303, 1.3),
                set.MoistureFromK(3, 1.3) + (set.MoistureFromK(4, 1.3) - set.MoistureFromK(3, 1.3)) / 4,
                1e-9);

    TCalibrationSet reversed;  // table 4 colder than table 1: table 4 wins wherever T ≥ t4
    TCalibrationTable warm = RisingTable(333);
    TCalibrationTable cold = RisingTable(273, 500);
    reversed.SetTable(1, warm);
    reversed.SetTable(4, cold);
    // At 250 K, below table 4's 273 K, table 1's value is returned.
    EXPECT_DOUBLE_EQ(reversed.MoistureAtTemperature(300, 1.3), cold.MoistureFromK(1.3));
    EXPECT_DOUBLE_EQ(reversed.MoistureAtTemperature(250, 1.3), warm.MoistureFromK(1.3));
}

}  // namespace
}  // namespace zid::tables1
