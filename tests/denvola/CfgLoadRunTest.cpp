// One configuration load against the simulated meter in virtual time: the order, the gauge, the
// stop at the first unconfirmed write and the report of what the meter holds.
#include <gtest/gtest.h>

#include "common/SuiteTexts.h"
#include "denvola/loader/CfgLoadRun.h"
#include "link/PortSettings.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using State = TCfgLoadRun::TState;

// The fixture wires a simulated meter to the comm object through an in-memory line and virtual
// timers. It also builds a configuration equal to the meter's own except where the loads below
// must show an effect.
class CfgLoadRunTest : public ::testing::Test {
protected:
    CfgLoadRunTest() {
        meter.SetDrift(false);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.TimeOut = 200;
        comm.SetSettings(settings);
        comm.Start();
        // The meter's own registers and tables with other settings, as a file would hold them.
        for (int r = 0; r < reg::kRegisterCount; ++r) {
            // Every register is copied from the meter and marked present; only the two overrides
            // that follow differ from what it already holds.
            content.Registers[static_cast<size_t>(r)] = meter.Register(r);
            content.Present.set(static_cast<size_t>(r));
        }
        // These two values are read back from the meter later to tell that the main settings and
        // the moisture corrections arrived.
        content.Registers[reg::AverageCount] = 17;
        content.Registers[reg::MoistureShift(2)] = 65500;
        content.Tables.Result = 0;
        content.Tables.Count = 3;
        for (int t = 1; t <= 3; ++t) {
            // The source table alternates with t % 2: t = 1 and 3 copy table 2, and t = 2 copies
            // table 1. Byte 33 is raised by t, so each image differs from the table it was copied
            // from.
            meter2::TTableImage image = meter.Table(1 + t % 2);
            image[33] = static_cast<uint8_t>(image[33] + t);
            content.Tables.Images.push_back(image);
        }
        // Asking for the moisture shifts adds the sixth write, so with the start the gauge counts
        // seven steps.
        groups.MoistureShifts = true;
    }
    // The timers and the meter advance together in 10 ms steps, and done is checked before each
    // step. The default 20000 ms allows 2000 steps, and the result is done() after the last one.
    bool RunUntil(const std::function<bool()>& done, int milliseconds = 20000) {
        for (int t = 0; t < milliseconds && !done(); t += 10) {
            timers.Advance(10);
            meter.Advance(10);
        }
        return done();
    }
    // Report's argument picks the language: 0 gives the English lines, and 1 gives the Russian
    // ones that the stop test checks.
    std::vector<std::string> Report(const TCfgLoadRun& run) { return run.Report(0); }
    static std::string Suite(common::SuiteText entry) { return common::SuiteMessage(entry, 0); }

    platform::VirtualTimers timers;
    metersim::TGenTwoMeter meter;
    testsupport::MemoryLine line{
        [this](const std::vector<uint8_t>& frame) { return meter.HandleFrame(frame); }};
    meter2::TZidurivaComm2 comm{line, timers};
    calib::TConfigImage2 content;
    meter2::TLoadGroups groups;
    int changes = 0;
};

TEST_F(CfgLoadRunTest, EveryConfirmedWriteMovesTheGaugeAndTheCommitEndsTheLoad) {
    TCfgLoadRun run(comm, content, groups, [this] { ++changes; });
    EXPECT_EQ(run.State(), State::Loading);
    // 100 / 7 rounds down to 14, because one of the seven steps already counts at construction.
    EXPECT_EQ(run.Gauge(), 100 / 7) << "main, erase, three tables, the shifts: six writes and the start";
    EXPECT_EQ(Report(run), std::vector<std::string>{Suite(common::SuiteText::CfgLoading)});
    ASSERT_TRUE(RunUntil([&] { return run.State() != State::Loading; }));
    EXPECT_EQ(run.State(), State::Done);
    EXPECT_EQ(run.Gauge(), 100);
    EXPECT_EQ(changes, 7) << "six writes and the commit";
    EXPECT_EQ(meter.Register(reg::AverageCount), 17);
    EXPECT_EQ(meter.Register(reg::MoistureShift(2)), 65500);
    EXPECT_EQ(meter.Register(reg::TableCount), 3);
    EXPECT_EQ(meter.Table(3), content.Tables.Images[2]);
    EXPECT_EQ(Report(run), (std::vector<std::string>{
                               "The configuration is loaded.",
                               "Written: Main meter settings, erasing the calibrations, calibrations 1..3, "
                               "Moisture corrections, the command to keep the settings."}));
}

TEST_F(CfgLoadRunTest, TheFirstDroppedWriteStopsTheLoadAndTheRestNeverGoesOut) {
    TCfgLoadRun run(comm, content, groups, [this] { ++changes; });
    // The meter's table count reads 1 once calibration 1 is in, so silencing the line here leaves
    // calibration 2 as the write without an answer.
    ASSERT_TRUE(RunUntil([&] { return meter.Register(reg::TableCount) == 1; }));
    line.SetSilent(true);
    ASSERT_TRUE(RunUntil([&] { return run.State() != State::Loading; }));
    // Older frames are cleared and the line answers again, so any frame in the next two seconds
    // could only be a leftover request of the load.
    line.ClearWrittenFrames();
    line.SetSilent(false);
    RunUntil([] { return false; }, 2000);
    EXPECT_TRUE(line.WrittenFrames().empty()) << "nothing of the load is left in the queue";
    EXPECT_EQ(run.State(), State::Failed);
    // 4 * 100 / 7 = 57: the start, the main settings, the erase and calibration 1.
    EXPECT_EQ(run.Gauge(), 4 * 100 / 7);
    EXPECT_EQ(Report(run),
              (std::vector<std::string>{
                  "Load stopped: the meter did not confirm calibration 2 (no answer).",
                  "Written: Main meter settings, erasing the calibrations, calibration 1.",
                  "Perhaps written (the meter's answer did not come): calibration 2.",
                  "Not written: calibration 3, Moisture corrections, the command to keep the settings.",
                  "The meter's calibrations were erased; it now holds 1 of the 3 in the file."}));
    EXPECT_EQ(run.Report(1)[0],
              "Загрузка остановлена: влагомер не подтвердил шаг «калибровка 2» (нет ответа).");
}

TEST_F(CfgLoadRunTest, AbortAndAQueueClearedElsewhereEndTheLoadAndAGoneRunIgnoresLateAnswers) {
    {
        TCfgLoadRun run(comm, content, groups, [this] { ++changes; });
        // AverageCount reads 17 once the main settings are written, so the abort lands after that
        // step, which the report lists as written.
        ASSERT_TRUE(RunUntil([&] { return meter.Register(reg::AverageCount) == 17; }));
        run.Abort();
        EXPECT_EQ(run.State(), State::Aborted);
        // The queue is drained and 500 ms more pass before the report is taken, so the report
        // already reflects any late answers.
        ASSERT_TRUE(RunUntil([&] { return comm.QueueCount() == 0; }));
        timers.Advance(500);
        const std::vector<std::string> report = Report(run);
        ASSERT_GE(report.size(), 3u);
        EXPECT_EQ(report[0].rfind("Load aborted before ", 0), 0u) << report[0];
        EXPECT_EQ(report[1].rfind("Written: Main meter settings", 0), 0u) << report[1];
        run.Abort();  // a second abort changes nothing
        EXPECT_EQ(Report(run), report);
    }
    {
        TCfgLoadRun run(comm, content, groups, [this] { ++changes; });
        // A table count of 0 shows that the run's erase step has reached the meter.
        ASSERT_TRUE(RunUntil([&] { return meter.Register(reg::TableCount) == 0; }));
        EXPECT_EQ(run.State(), State::Loading) << "its own clearing at the start does not count";
        comm.ClearQueue();  // another window writes
        EXPECT_EQ(run.State(), State::Interrupted);
        EXPECT_NE(Report(run)[0].find("the request queue was cleared"), std::string::npos);
    }
    // A run that is gone ignores the answers to its requests still on the line.
    {
        TCfgLoadRun run(comm, content, groups, [this] { ++changes; });
    }
    const int before = changes;
    // The queue drains with no run left, and changes stays put, so no callback of the gone run
    // fired.
    ASSERT_TRUE(RunUntil([&] { return comm.QueueCount() == 0; }));
    EXPECT_EQ(changes, before);
    EXPECT_EQ(meter.Register(reg::TableCount), 3) << "the requests themselves still went out";
}

}  // namespace
}  // namespace zid::denvola
