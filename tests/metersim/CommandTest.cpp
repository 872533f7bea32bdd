// The commands of register 21 and the calibrations, as the protocol object's jobs use them.
#include <string>

#include "MeterTestSupport.h"
#include "meter-sim/FactoryTables.h"
#include "meter1/MeterCommands.h"

namespace zid::metersim::test {
namespace {

namespace reg = meter1::reg;
using meter1::MeterCommand;

using CommandTest = MeterTest;

// Reads a table's words straight from the simulated meter's registers, without a request frame.
std::vector<uint16_t> TableRegisters(const TGenOneMeter& meter, int table) {
    std::vector<uint16_t> values;
    for (int offset = 0; offset < reg::TableWords; ++offset)
        values.push_back(meter.Register(reg::TableStart(table) + offset));
    return values;
}

// All four tables in order, so a whole calibration can be compared at once.
std::vector<uint16_t> AllTables(const TGenOneMeter& meter) {
    std::vector<uint16_t> values;
    for (int table = 1; table <= 4; ++table) {
        const std::vector<uint16_t> one = TableRegisters(meter, table);
        values.insert(values.end(), one.begin(), one.end());
    }
    return values;
}

TEST_F(CommandTest, AWrittenSettingShowsOnlyAfterItsCommand) {
    ASSERT_TRUE(Write(reg::ScanStart, {9000, 10000, 2}));
    // Reads still show the applied 8500, 10500, 1 until the command; the new values wait in the
    // written registers.
    EXPECT_EQ(Read(reg::ScanStart, 3), (std::vector<uint16_t>{8500, 10500, 1}));
    EXPECT_EQ(meter_.WrittenRegister(reg::ScanStart), 9000);
    ASSERT_TRUE(Command(MeterCommand::ScanRange));
    EXPECT_EQ(Read(reg::ScanStart, 3), (std::vector<uint16_t>{9000, 10000, 2}));
    // Register 21 returns to 0 once the command has been carried out.
    EXPECT_EQ(ReadOne(reg::CommandRegister), 0);
}

TEST_F(CommandTest, EachCommandAppliesItsValidRegisters) {
    const struct {
        std::string name;
        uint16_t start;
        std::vector<uint16_t> values;
        uint16_t command;
    } cases[] = {
        {"calibration frequency", reg::CalibrationFreq, {10010, 5500}, MeterCommand::CalibrationFreq},
        {"current output", reg::CurrentMinMoisture, {200, 2500}, MeterCommand::CurrentOutput},
        {"search parameters",
         reg::NonHorizontality,
         {12, 150, 30, 2, 1, 16, 40, 200},
         MeterCommand::SearchParameters},
        {"hardware",
         reg::TempAtAdcMin,
         {263, 7000, 383, 50000, 0x0105, 120, 900, 4321, 0},
         MeterCommand::HardwareConfig},
        {"table 3", reg::TableStart(3), {300, 5100, 0, 5150, 250}, MeterCommand::WriteTable3},
    };
    // Each good case is written, applied by its command and then read back unchanged.
    for (const auto& item : cases) {
        ASSERT_TRUE(Write(item.start, item.values)) << item.name;
        ASSERT_TRUE(Command(item.command)) << item.name;
        EXPECT_EQ(Read(item.start, static_cast<uint16_t>(item.values.size())), item.values) << item.name;
    }
}

TEST_F(CommandTest, ValuesOutsideTheLimitsKeepTheOldOnesUntilAGoodWrite) {
    const struct {
        std::string name;
        uint16_t start;
        std::vector<uint16_t> values;
        uint16_t command;
    } cases[] = {
        {"scan end below start", reg::ScanStart, {9000, 8900, 1}, MeterCommand::ScanRange},
        {"scan step 0", reg::ScanStart, {8500, 10500, 0}, MeterCommand::ScanRange},
        {"scan too short for one chunk", reg::ScanStart, {9000, 9044, 1}, MeterCommand::ScanRange},
        {"scan end beyond 1199.9 MHz", reg::ScanStart, {9000, 12000, 1}, MeterCommand::ScanRange},
        {"calibration frequency 0", reg::CalibrationFreq, {0, 5000}, MeterCommand::CalibrationFreq},
        {"minimum k below 1", reg::CalibrationFreq, {10000, 4999}, MeterCommand::CalibrationFreq},
        {"current output reversed", reg::CurrentMinMoisture, {3000, 1000}, MeterCommand::CurrentOutput},
        {"current output above 100 %", reg::CurrentMinMoisture, {0, 10001}, MeterCommand::CurrentOutput},
        {"peak width 3",
         reg::NonHorizontality,
         {10, 200, 3, 1, 0, 8, 50, 100},
         MeterCommand::SearchParameters},
        {"gain 2", reg::NonHorizontality, {10, 200, 20, 1, 2, 8, 50, 100}, MeterCommand::SearchParameters},
        {"averaging 128",
         reg::NonHorizontality,
         {10, 200, 20, 1, 0, 128, 50, 100},
         MeterCommand::SearchParameters},
        {"table at 0 K", reg::TableStart(2), {0}, MeterCommand::WriteTable2},
        {"table k falling", reg::TableStart(1), {293, 5200, 0, 5100, 250}, MeterCommand::WriteTable1},
        {"table k below 1", reg::TableStart(4), {323, 99, 0}, MeterCommand::WriteTable4},
        {"table moisture above 100 %", reg::TableStart(1), {293, 5125, 10001}, MeterCommand::WriteTable1},
        {"sensor points reversed",
         reg::TempAtAdcMin,
         {373, 8000, 273, 48000, 0x15, 100, 1000, 1207, 0},
         MeterCommand::HardwareConfig},
        {"sensor points on one code",
         reg::TempAtAdcMin,
         {273, 8000, 373, 8000, 0x15, 100, 1000, 1207, 0},
         MeterCommand::HardwareConfig},
        {"modulation 256",
         reg::TempAtAdcMin,
         {273, 8000, 373, 48000, 0x15, 256, 1000, 1207, 0},
         MeterCommand::HardwareConfig},
    };
    for (const auto& item : cases) {
        const auto count = static_cast<uint16_t>(item.values.size());
        // The current values are read first, so a refused command can be shown to leave them in
        // place.
        const std::vector<uint16_t> before = Read(item.start, count);
        ASSERT_TRUE(Write(item.start, item.values)) << item.name;
        ASSERT_TRUE(Command(item.command)) << item.name;
        EXPECT_EQ(Read(item.start, count), before) << item.name;
        // The job writes again with the old (good) values: the meter takes them and all is well.
        ASSERT_TRUE(Write(item.start, before)) << item.name;
        ASSERT_TRUE(Command(item.command)) << item.name;
        EXPECT_EQ(Read(item.start, count), before) << item.name;
        // The written register holds the rewritten good value, not the refused one.
        EXPECT_EQ(meter_.WrittenRegister(item.start), before[0]) << item.name;
    }
}

TEST_F(CommandTest, CommandCodesWithAParameterByteOrUnknownAreIgnored) {
    ASSERT_TRUE(Write(reg::ScanStart, {9000, 10000, 2}));
    // A command code counts only with a zero high byte: ScanRange with parameter 1, and the
    // unknown codes 17, 99 and 0xFFFF leave the scan start at 8500.
    for (uint16_t code :
         {uint16_t(0x0100 | MeterCommand::ScanRange), uint16_t(17), uint16_t(99), uint16_t(0xFFFF)}) {
        ASSERT_TRUE(Command(code));
        EXPECT_EQ(ReadOne(reg::ScanStart), 8500) << code;
        // Even an ignored code clears register 21.
        EXPECT_EQ(ReadOne(reg::CommandRegister), 0) << code;
    }
}

TEST_F(CommandTest, WrittenTablesChangeTheReadingAndTheActiveCalibration) {
    const uint16_t moistureBefore = ReadOne(reg::Moisture);
    // Every k 0.01 higher: the same resonance now means less water. The last rows repeat the
    // ninth, as a table with fewer points is padded.
    for (int table = 1; table <= 4; ++table) {
        std::vector<uint16_t> values = TableRegisters(meter_, table);
        for (int row = 1; row <= 15; ++row)
            values[static_cast<size_t>(2 * row - 1)] += 50;
        for (int row = 10; row <= 15; ++row) {
            // Words 17 and 18 are row 9's k and moisture, copied into rows 10..15.
            values[static_cast<size_t>(2 * row - 1)] = values[17];
            values[static_cast<size_t>(2 * row)] = values[18];
        }
        ASSERT_TRUE(Write(static_cast<uint16_t>(reg::TableStart(table)), values));
        // The four table commands are consecutive codes starting at WriteTable1.
        ASSERT_TRUE(Command(static_cast<uint16_t>(MeterCommand::WriteTable1 + table - 1)));
        EXPECT_EQ(TableRegisters(meter_, table), values) << table;
    }
    // Higher k for each moisture makes the same resonance read lower, here by more than 200 codes.
    EXPECT_LT(ReadOne(reg::Moisture), moistureBefore - 200);
    // The tables belong to calibration 1: away and back keeps them.
    const std::vector<uint16_t> written = AllTables(meter_);
    // Writing a calibration number takes effect only with the access code written after it;
    // switching to 2 and back reloads calibration 1's stored tables.
    ASSERT_TRUE(Write(reg::ActiveCalibration, {2}));
    ASSERT_TRUE(Write(reg::AccessRegister, {meter1::kAccessCode}));
    ASSERT_TRUE(Write(reg::ActiveCalibration, {1}));
    ASSERT_TRUE(Write(reg::AccessRegister, {meter1::kAccessCode}));
    EXPECT_EQ(AllTables(meter_), written);
}

TEST_F(CommandTest, OnlyTheFirstNPointsOfATableAreTaken) {
    meter_.SetRegister(reg::TablePointCount, 2);
    std::vector<uint16_t> values = TableRegisters(meter_, 1);
    const std::vector<uint16_t> before = values;
    // Word 1 is row 1's k, within the two points in use, so it is checked and taken.
    values[1] = 5130;
    values[5] = 1;  // row 3, beyond the two points in use: not checked, not taken
    ASSERT_TRUE(Write(reg::TableStart(1), values));
    ASSERT_TRUE(Command(MeterCommand::WriteTable1));
    const std::vector<uint16_t> after = TableRegisters(meter_, 1);
    EXPECT_EQ(after[1], 5130);
    EXPECT_EQ(after[5], before[5]);
}

TEST_F(CommandTest, DryCalibrationRunsAFewSecondsAndZeroesTheReading) {
    // While the calibration runs, register 21 keeps its command code.
    ASSERT_TRUE(Command(MeterCommand::DryCalibration));
    EXPECT_EQ(ReadOne(reg::CommandRegister), MeterCommand::DryCalibration);
    meter_.Advance(1500);
    // The calibration job sends its command again while register 21 is not 0: that must not
    // restart the calibration.
    ASSERT_TRUE(Command(MeterCommand::DryCalibration));
    meter_.Advance(1400);
    EXPECT_EQ(ReadOne(reg::CommandRegister), MeterCommand::DryCalibration);
    meter_.Advance(100);
    // 1500 + 1400 ms was still busy and 3000 ms is done; had the repeated command restarted the
    // run, it would still be busy here.
    EXPECT_EQ(ReadOne(reg::CommandRegister), 0);
    const auto correction = static_cast<int16_t>(ReadOne(reg::CorrectionCoefficient));
    // The material at 12.5 % is taken for dry: k moves down by about 0.04 (× 100000).
    EXPECT_NEAR(correction, -4000, 800);
    // The reading drops to at most 5 codes, close to zero moisture.
    EXPECT_LE(ReadOne(reg::Moisture), 5);
}

TEST_F(CommandTest, EmptyCalibrationTakesTheResonanceAsCalibrationFrequency) {
    const uint16_t resonance = ReadOne(reg::ResonanceFreq);
    ASSERT_TRUE(Command(MeterCommand::EmptyCalibration));
    EXPECT_EQ(ReadOne(reg::CommandRegister), MeterCommand::EmptyCalibration);
    // Busy: other commands are ignored.
    ASSERT_TRUE(Write(reg::CurrentMinMoisture, {100, 2000}));
    ASSERT_TRUE(Command(MeterCommand::CurrentOutput));
    // CurrentMaxMoisture keeps its 3000 instead of taking the written 2000, so the command was
    // ignored while busy.
    EXPECT_EQ(ReadOne(reg::CurrentMaxMoisture), 3000);
    meter_.Advance(3000);
    EXPECT_EQ(ReadOne(reg::CommandRegister), 0);
    // The calibration frequency ends within one code of the resonance read before the command.
    EXPECT_NEAR(ReadOne(reg::CalibrationFreq), resonance, 1);
    // With the loaded resonance taken for empty, k reads 1.
    EXPECT_NEAR(ReadOne(reg::Coefficient), 5000, 2);
}

TEST_F(CommandTest, SelectCalibrationNeedsTheAccessCode) {
    const std::vector<uint16_t> first = AllTables(meter_);
    ASSERT_TRUE(Write(reg::ActiveCalibration, {2}));
    // The number alone does not switch; neither does a wrong access code.
    EXPECT_EQ(ReadOne(reg::ActiveCalibration), 1);
    ASSERT_TRUE(Write(reg::AccessRegister, {0x1234}));
    EXPECT_EQ(ReadOne(reg::ActiveCalibration), 1);
    ASSERT_TRUE(Write(reg::AccessRegister, {meter1::kAccessCode}));
    EXPECT_EQ(ReadOne(reg::ActiveCalibration), 2);
    const auto second = FactoryTableWords(2, false);
    EXPECT_EQ(AllTables(meter_), std::vector<uint16_t>(second.begin(), second.end()));
    EXPECT_NE(AllTables(meter_), first);
    // A number that is not stored is refused.
    for (uint16_t number : {0, 3, 9}) {
        ASSERT_TRUE(Write(reg::ActiveCalibration, {number}));
        ASSERT_TRUE(Write(reg::AccessRegister, {meter1::kAccessCode}));
        EXPECT_EQ(ReadOne(reg::ActiveCalibration), 2) << number;
    }
}

TEST_F(CommandTest, AddCopiesTheActiveCalibrationAndDeleteRemovesIt) {
    const std::vector<uint16_t> first = AllTables(meter_);
    ASSERT_TRUE(Command(MeterCommand::AddCalibration));
    // Adding gives three in both registers read from CalibrationCount and copies the active tables
    // unchanged.
    EXPECT_EQ(Read(reg::CalibrationCount, 2), (std::vector<uint16_t>{3, 3}));
    EXPECT_EQ(AllTables(meter_), first);
    ASSERT_TRUE(Command(MeterCommand::DeleteCalibration));
    EXPECT_EQ(Read(reg::CalibrationCount, 2), (std::vector<uint16_t>{2, 2}));
    ASSERT_TRUE(Command(MeterCommand::DeleteCalibration));
    ASSERT_TRUE(Command(MeterCommand::DeleteCalibration));
    // The third delete finds one calibration left and keeps it.
    EXPECT_EQ(Read(reg::CalibrationCount, 2), (std::vector<uint16_t>{1, 1})) << "the last one stays";
    EXPECT_EQ(AllTables(meter_), first);
    for (int add = 0; add < 10; ++add)
        ASSERT_TRUE(Command(MeterCommand::AddCalibration));
    // Ten adds from one stop at eight.
    EXPECT_EQ(ReadOne(reg::CalibrationCount), 8) << "the meter holds eight";
}

TEST(CommandOldFirmware, HoldsOneCalibration) {
    TGenOneOptions options;
    // With this older firmware the add command leaves a single calibration.
    options.firmware = {9, -1};
    TGenOneMeter meter(options);
    meter.HandleFrame(WriteRequest(1, reg::CommandRegister, {MeterCommand::AddCalibration}));
    EXPECT_EQ(meter.Register(reg::CalibrationCount), 1);
    EXPECT_EQ(meter.Register(reg::ActiveCalibration), 1);
}

TEST_F(CommandTest, NewAddressHoldsAfterTheAnswer) {
    // The answer still comes from address 1 and echoes register 21 with a count of 1; afterwards
    // frames to address 1 get no answer.
    EXPECT_EQ(meter_.HandleFrame(WriteRequest(1, reg::CommandRegister, {5 << 8 | MeterCommand::SetAddress})),
              WithCrc({1, 16, 0, 21, 0, 1}));
    EXPECT_TRUE(meter_.HandleFrame(ReadRequest(1, 0, 1)).empty());
    EXPECT_EQ(meter_.Address(), 5);
    EXPECT_EQ(ReadOne(reg::MeterAddress), 5);
    // Addresses 0, 248 and 255 are refused, so the meter stays at 5.
    for (uint16_t refused : {0, 248, 255}) {
        ASSERT_TRUE(Command(static_cast<uint16_t>(refused << 8 | MeterCommand::SetAddress)));
        EXPECT_EQ(meter_.Address(), 5) << refused;
    }
}

TEST_F(CommandTest, NewBaudRateAndStopBitsHoldAfterTheAnswer) {
    const struct {
        uint8_t parameter;
        uint8_t baudIndex;
        bool oneStopBit;
    } cases[] = {
        {7 | meter1::kBaudOneStopBit, 7, true},
        {3, 3, false},
        {11 | meter1::kBaudOneStopBit, 11, true},
        {12, 11, true},  // refused: index beyond the meter's rates
        {0x7F, 11, true},
        {0, 0, false},
    };
    for (const auto& item : cases) {
        ASSERT_TRUE(Command(static_cast<uint16_t>(item.parameter << 8 | MeterCommand::SetBaud)));
        EXPECT_EQ(meter_.BaudIndex(), item.baudIndex) << int(item.parameter);
        EXPECT_EQ(meter_.OneStopBit(), item.oneStopBit) << int(item.parameter);
    }
}

}  // namespace
}  // namespace zid::metersim::test
