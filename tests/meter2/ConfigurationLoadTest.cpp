// A saved configuration written back into the simulated meter in the loader's order, in virtual time.
#include <gtest/gtest.h>

#include <numeric>

#include "link/PortSettings.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/ConfigurationLoad.h"
#include "platform/Errors.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter2 {
namespace {

// Runs the protocol object against the simulated meter over an in-memory line, with both driven by
// the same virtual clock, so a whole load completes without real waiting.
class ConfigurationLoad : public ::testing::Test {
protected:
    ConfigurationLoad() {
        sim.SetDrift(false);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.TimeOut = 200;
        comm.SetSettings(settings);
        // Each error is packed into one int, with the function code in the high byte and the error
        // code in the low byte. Any entry fails the errors.empty() checks.
        comm.OnError = [this](uint8_t f, uint8_t c) { errors.push_back(f << 8 | c); };
        comm.Start();
    }
    // Advances the timers and the simulator together in 10 ms steps, checking the queue after each
    // step. It gives up after 60000 ms of virtual time, and false means requests were still
    // queued.
    bool RunUntilIdle() {
        for (int elapsed = 0; elapsed < 60000; elapsed += 10) {
            timers.Advance(10);
            sim.Advance(10);
            if (comm.QueueCount() == 0)
                return true;
        }
        return false;
    }
    /// The meter's own setup with one change, as a file saved from another meter would hold it.
    TArrayOfRegisters SavedImage() {
        comm.ReadSetup();
        EXPECT_TRUE(RunUntilIdle());
        // The image is zero-filled to 1024 registers, so registers the meter did not return read
        // as 0. The copy requires RegisterImage to be no longer than 1024.
        TArrayOfRegisters image(1024, 0);
        std::copy(comm.RegisterImage.begin(), comm.RegisterImage.end(), image.begin());
        // 7 becomes 8 and any other value becomes 7, so the image differs from the meter in at
        // least one main-range register.
        image[reg::AverageCount] = image[reg::AverageCount] == 7 ? 8 : 7;
        return image;
    }

    platform::VirtualTimers timers;
    metersim::TGenTwoMeter sim;
    testsupport::MemoryLine line{
        [this](const std::vector<uint8_t>& frame) { return sim.HandleFrame(frame); }};
    TZidurivaComm2 comm{line, timers};
    std::vector<int> errors;
};

TEST_F(ConfigurationLoad, EveryGroupReachesTheMeterAndEachConfirmedWriteIsOneStep) {
    TArrayOfRegisters image = SavedImage();
    // The tables start their runs at 1 and at 7, so their checksums differ and a table written to
    // the wrong slot is caught.
    std::vector<TTableImage> tables(2);
    std::iota(tables[0].begin(), tables[0].end(), uint8_t{1});
    std::iota(tables[1].begin(), tables[1].end(), uint8_t{7});
    for (int t = 1; t <= 2; ++t) {
        // Gives table 1 the values 10, 101 and 1001 and table 2 the values 20, 102 and 1002, so a
        // range shifted by one register shows up.
        image[reg::MoistureShift(t)] = static_cast<uint16_t>(10 * t);
        image[reg::KCorrection(t)] = static_cast<uint16_t>(100 + t);
        image[reg::TableDensity(t)] = static_cast<uint16_t>(1000 + t);
    }
    TLoadGroups all;
    all.MoistureShifts = all.Corrections = all.Densities = true;
    int steps = 0;
    const int planned = QueueConfigurationLoad(comm, image, tables, all, [&] { ++steps; });
    EXPECT_EQ(planned, 1 + 1 + 2 + 3) << "main, erase, two tables, three per-table ranges";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(steps, planned);
    EXPECT_TRUE(errors.empty());

    // Reads back everything the load touched. Registers 261..313 are the main range, which the
    // plan writes first.
    comm.ReadSetup();
    comm.ReadTableCorrections();
    comm.ReadMoistureShifts();
    comm.ReadTableChecksums();
    comm.ReadMeasurements();
    ASSERT_TRUE(RunUntilIdle());
    for (int r = 261; r <= 313; ++r)
        EXPECT_EQ(comm.RegisterImage[r], image[r]) << "register " << r;
    EXPECT_EQ(comm.RegisterImage[reg::TableCount], 2) << "the erase went first";
    for (int t = 1; t <= 2; ++t) {
        EXPECT_EQ(comm.RegisterImage[reg::TableChecksum(t)], TableChecksum(tables[t - 1]));
        EXPECT_EQ(comm.RegisterImage[reg::MoistureShift(t)], image[reg::MoistureShift(t)]);
        EXPECT_EQ(comm.RegisterImage[reg::KCorrection(t)], image[reg::KCorrection(t)]);
        EXPECT_EQ(comm.RegisterImage[reg::TableDensity(t)], image[reg::TableDensity(t)]);
    }
}

TEST_F(ConfigurationLoad, AnEmptyCollectionPlansNoPerTableWritesAndTooManyTablesQueueNothing) {
    const TArrayOfRegisters image = SavedImage();
    TLoadGroups all;
    all.MoistureShifts = all.Corrections = all.Densities = true;
    int steps = 0;
    EXPECT_EQ(QueueConfigurationLoad(comm, image, {}, all, [&] { ++steps; }), 2) << "main and erase";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(steps, 2) << "so the progress reaches 100 %";

    // 57 tables is more than the loader accepts, and a 300-register image cannot hold the main
    // range ending at 313. Both throw before anything is queued.
    const std::vector<TTableImage> tooMany(57);
    EXPECT_THROW(QueueConfigurationLoad(comm, image, tooMany, all, {}), platform::RangeError);
    EXPECT_THROW(QueueConfigurationLoad(comm, TArrayOfRegisters(300), {}, all, {}), platform::RangeError);
    EXPECT_EQ(comm.QueueCount(), 0u);
}

// Checks the plan without a line: main range, erase, one step per table, shifts, corrections,
// densities, then commit. With n tables the shifts cover 462..461+n, so five tables give 462..466.
TEST(ConfigurationLoadPlan, StepsFollowTheGroupsInTheLoadersOrder) {
    using S = TLoadStep;
    // Only Tables is turned off here and the plan holds just main and commit. So by default Main
    // and Tables are on and the three per-table groups are off.
    TLoadGroups mainOnly;
    mainOnly.Tables = false;
    TLoadGroups tablesAndShifts;
    tablesAndShifts.Main = false;
    tablesAndShifts.MoistureShifts = true;
    TLoadGroups all;
    all.MoistureShifts = all.Corrections = all.Densities = true;
    const struct {
        const char* name;
        int tables;
        TLoadGroups groups;
        std::vector<TLoadStep> steps;
    } cases[] = {
        {"main only", 5, mainOnly, {{S::MainSettings, 0, 261, 313}, {S::Commit}}},
        {"tables and shifts",
         5,
         tablesAndShifts,
         {{S::EraseTables},
          {S::CalibrationTable, 1},
          {S::CalibrationTable, 2},
          {S::CalibrationTable, 3},
          {S::CalibrationTable, 4},
          {S::CalibrationTable, 5},
          {S::MoistureShifts, 0, 462, 466},
          {S::Commit}}},
        {"everything, one table",
         1,
         all,
         {{S::MainSettings, 0, 261, 313},
          {S::EraseTables},
          {S::CalibrationTable, 1},
          {S::MoistureShifts, 0, 462, 462},
          {S::Corrections, 0, 350, 350},
          {S::Densities, 0, 406, 406},
          {S::Commit}}},
        {"no tables: the erase still goes, no per-table range",
         0,
         all,
         {{S::MainSettings, 0, 261, 313}, {S::EraseTables}, {S::Commit}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanConfigurationLoad(c.tables, c.groups), c.steps) << c.name;
}

}  // namespace
}  // namespace zid::meter2
