/*
 * Tests the job state machine of TZidurivaComm, which writes TargetImage values to the meter
 * through commands carried by the polling cycle. The fixture sets a 1000..1100 step 1 scan and 5
 * table points and starts the cycle; each test sets a job state with SetJobState or StartJob, then
 * runs virtual time until JobState is back to 0. Checks cover messages, progress percentages,
 * counts of command code writes, repeats on refused values, aborts, refusal to start, a silent
 * meter, calibration commands, unknown states and a dead link.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CycleFixture.h"
#include "meter1/MeterCommands.h"

namespace zid::meter1::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class JobMachine : public CycleFixture {
protected:
    JobMachine() {
        SetScan(1000, 1100, 1);
        meter.registers[reg::TablePointCount] = 5;
        comm.RestartCycle();
    }

    /// Target values for every register job 1 writes, all different from the meter's.
    void FillTargetForConfigurationJob() {
        // 5000 + index differs from every register the meter holds, so each stage has something to
        // write.
        for (int index = reg::CalibrationFreq; index <= reg::RejectLimit; ++index)
            comm.TargetImage[index] = static_cast<uint16_t>(5000 + index);
        comm.TargetImage[reg::ScanStart] = 2000;
        comm.TargetImage[reg::ScanEnd] = 2200;
        comm.TargetImage[reg::ScanStep] = 2;
    }
    // A job is over once JobState reads 0.
    bool Idle() const { return comm.JobState() == 0; }
};

TEST_F(JobMachine, ScanRangeJobEndsAfterOneMatchingCheck) {
    comm.TargetImage[reg::ScanStart] = 2000;
    comm.TargetImage[reg::ScanEnd] = 2200;
    comm.TargetImage[reg::ScanStep] = 2;
    comm.SetJobState(101);
    // Progress goes 0, 5, 100: the command code is written once, and one matching check ends the
    // job.
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_THAT(messages, ElementsAre("Запись границ перестройки...", "Запись границ перестройки ОК!"));
    EXPECT_THAT(progress, ElementsAre(0, 5, 100));
    EXPECT_EQ(CountOf(Write(21, {MeterCommand::ScanRange})), 1u);
    EXPECT_EQ(meter.registers[reg::ScanEnd], 2200);
}

TEST_F(JobMachine, ConfigurationJobWritesEveryStageInTurn) {
    FillTargetForConfigurationJob();
    comm.SetJobState(1);
    // Every stage needs several rounds, so the time limit is doubled.
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 120000));
    EXPECT_THAT(messages,
                ElementsAreArray(std::vector<std::string>{
                    "Запись границ перестройки...", "Запись границ перестройки ОК!",
                    "Запись калибровочной частоты...", "Запись калибровочной частоты ОК!",
                    "Запись параметров токового выхода...", "Запись параметров токового выхода ОК!",
                    "Запись параметров алгоритма...", "Запись параметров алгоритма ОК!",
                    "Запись первой таблицы...", "Запись первой таблицы ОК!", "Запись второй таблицы...",
                    "Запись второй таблицы ОК!", "Запись третьей таблицы...", "Запись третьей таблицы ОК!",
                    "Запись четвёртой таблицы...", "Запись четвёртой таблицы ОК!"}));
    EXPECT_THAT(progress, ElementsAre(0, 5, 10, 15, 18, 22, 30, 35, 48, 54, 62, 70, 78, 86, 92, 100));
    // A table command carries the header and the N = 5 points in use: 11 words.
    EXPECT_EQ(CountOf(Write(
                  31, std::vector<uint16_t>(comm.TargetImage.begin() + 31, comm.TargetImage.begin() + 42))),
              1u);
    // Table 4 starts at 124: its eleventh word is written, the word after it keeps the meter's
    // value.
    EXPECT_EQ(meter.registers[124 + 10], comm.TargetImage[124 + 10]);
    EXPECT_NE(meter.registers[124 + 11], comm.TargetImage[124 + 11]);
}

TEST_F(JobMachine, RefusedValueRepeatsTheCommandUntilTheMeterTakesIt) {
    int refusals = 2;
    // The first two writes at CurrentMinMoisture are refused (refusals goes 2, 1), the third is
    // taken.
    meter.accept = [&](const Request& request) {
        return request.start != reg::CurrentMinMoisture || refusals-- <= 0;
    };
    comm.TargetImage[reg::CurrentMinMoisture] = 500;
    comm.TargetImage[reg::CurrentMaxMoisture] = 2500;
    comm.SetJobState(108);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    // Three refusals-or-acceptance rounds mean three code writes, and progress repeats 18, 22 for
    // each.
    EXPECT_EQ(CountOf(Write(21, {MeterCommand::CurrentOutput})), 3u);
    EXPECT_THAT(progress, ElementsAre(18, 22, 18, 22, 18, 22, 100));
    EXPECT_EQ(messages.back(), "Запись параметров токового выхода ОК!");
}

TEST_F(JobMachine, WaitForStepThreeIsNotReleasedWhileTheCommandIsPending) {
    comm.TargetImage[reg::CalibrationFreq] = 9100;
    comm.TargetImage[reg::MinCoefficient] = 6000;
    comm.SetJobState(105);
    Answers(1);  // the link is up
    timers.Advance(850);
    comm.RestartCycle();  // at 950 ms: step 1 is outstanding when the job ticks at 1000 ms
    timers.Advance(50);
    // The job has recorded its command and waits for step 3.
    ASSERT_EQ(comm.CommandKind(), MeterCommand::CalibrationFreq);
    ASSERT_EQ(comm.WaitStep(), 3);
    const size_t afterTick = meter.requests.size();

    Answers(3);  // steps 1, 2 and 3 of this round: the command was not carried
    // Step 1 had left before the tick, so step 2 writes the access code, not the command code, and
    // the wait is not released.
    EXPECT_THAT(RequestsFrom(afterTick), ElementsAre(Write(20, {kAccessCode}), Read(22, 9), Read(155, 12)));
    EXPECT_EQ(comm.WaitStep(), 3);

    // The next round carries the command; the wait clears after that round's step 3.
    ASSERT_TRUE(RunUntil([&] { return comm.WaitStep() == 0; }));
    EXPECT_EQ(CountOf(Write(21, {MeterCommand::CalibrationFreq})), 1u);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_THAT(progress, ElementsAre(10, 15, 100));
}

TEST_F(JobMachine, AbortForgetsTheRecordedCommandAndTheJob) {
    comm.TargetImage[reg::ScanStart] = 2000;
    ASSERT_EQ(comm.StartJob(101), JobRefusal::None);
    // Runs until the job has recorded its command.
    ASSERT_TRUE(RunUntil([&] { return comm.CommandKind() != 0; }));
    // The return value says whether part of the command had already been written.
    const bool onLine = comm.AbortJob();
    timers.Advance(10000);
    // Only a command whose code was already on its way can reach the meter.
    EXPECT_EQ(CountOf(Write(21, {MeterCommand::ScanRange})), onLine ? 1u : 0u);
    EXPECT_EQ(comm.CommandKind(), 0);
    // Only the start message and progress 0 remain: the job never reports success after an abort.
    EXPECT_THAT(messages, ElementsAre("Запись границ перестройки..."));
    EXPECT_THAT(progress, ElementsAre(0));
    EXPECT_EQ(comm.JobState(), 0);
}

TEST_F(JobMachine, AbortSaysWhetherTheCommandWasAlreadyOnTheLine) {
    // Recorded while the cycle reads: nothing of it has left.
    comm.SetScanRange(2000, 2200, 2);
    // Recorded after step 1 left as a plain read: nothing was sent, so the abort reports false and
    // no data write follows.
    EXPECT_FALSE(comm.AbortJob());
    timers.Advance(5000);
    EXPECT_EQ(CountOf(Write(reg::ScanStart, {2000, 2200, 2})), 0u);

    // Its data written by step 1: the command was on the line, but its code never follows.
    comm.SetScanRange(2000, 2200, 2);
    ASSERT_TRUE(RunUntil([&] { return CountOf(Write(reg::ScanStart, {2000, 2200, 2})) == 1; }));
    // The data write of step 1 was answered, so the abort reports true, but the code write never
    // follows.
    EXPECT_TRUE(comm.AbortJob());
    timers.Advance(5000);
    EXPECT_EQ(CountOf(Write(21, {MeterCommand::ScanRange})), 0u);
}

TEST_F(JobMachine, AJobIsRefusedOnAClosedPortOrWhileAnotherRuns) {
    ASSERT_EQ(comm.StartJob(101), JobRefusal::None);
    // A second job is refused and the running one keeps its state.
    EXPECT_EQ(comm.StartJob(108), JobRefusal::JobRunning);
    EXPECT_EQ(comm.JobState(), 101);
    comm.AbortJob();
    comm.Close();
    // After Close, StartJob refuses and the state stays 0.
    EXPECT_EQ(comm.StartJob(108), JobRefusal::PortClosed);
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_NE(JobRefusalText(JobRefusal::PortClosed, 0), JobRefusalText(JobRefusal::JobRunning, 0));
}

TEST_F(JobMachine, AMeterThatKeepsRefusingEndsTheJobAfterVisibleRepeats) {
    // Every write at CurrentMinMoisture is refused, so each check fails.
    meter.accept = [](const Request& request) { return request.start != reg::CurrentMinMoisture; };
    std::vector<std::string> failures;
    comm.OnJobFailed = [&](const std::string& text) { failures.push_back(text); };
    comm.TargetImage[reg::CurrentMinMoisture] = 500;
    comm.TargetImage[reg::CurrentMaxMoisture] = 2500;
    ASSERT_EQ(comm.StartJob(108), JobRefusal::None);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 120000));
    const int attempts = TZidurivaComm::kJobAttempts;
    // The command code is written exactly kJobAttempts times, and no more after the job gives up.
    EXPECT_EQ(CountOf(Write(21, {MeterCommand::CurrentOutput})), static_cast<size_t>(attempts));
    EXPECT_THAT(messages, ::testing::Contains("Прибор не принял значения; повторная отправка (2 из 10)."));
    EXPECT_THAT(messages, ::testing::Contains("Прибор не принял значения; повторная отправка (10 из 10)."));
    EXPECT_THAT(failures, ElementsAre("Прибор не принял значения; задание прекращено."));
    // The last message is the same text passed to OnJobFailed.
    EXPECT_EQ(messages.back(), failures.back());
    timers.Advance(10000);
    EXPECT_EQ(CountOf(Write(21, {MeterCommand::CurrentOutput})), static_cast<size_t>(attempts));
}

TEST_F(JobMachine, AJobEndsWhenTheMeterStaysSilent) {
    std::vector<std::string> failures;
    comm.OnJobFailed = [&](const std::string& text) { failures.push_back(text); };
    ASSERT_EQ(comm.StartJob(17), JobRefusal::None);
    // Silencing the line after the start ends the job with a failure text instead of waiting
    // forever.
    line.SetSilent(true);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 60000));
    EXPECT_THAT(failures, ElementsAre("Прибор не отвечает; задание прекращено."));
}

TEST_F(JobMachine, AbortFromTheProgressWindowDuringACheckWins) {
    comm.TargetImage[reg::ScanStart] = 2000;
    // Setting the state to 0 inside the progress callback, as the check begins, must not be undone
    // by the job.
    comm.OnProgress = [&](int percent) {
        progress.push_back(percent);
        if (percent == 5)
            comm.SetJobState(0);  // the user presses "abort" as the check begins
    };
    comm.SetJobState(101);
    timers.Advance(10000);
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_THAT(progress, ElementsAre(0, 5));
    EXPECT_THAT(messages, ElementsAre("Запись границ перестройки..."));
}

TEST_F(JobMachine, CalibrationCommandsEndWhenTheMeterHasFinished) {
    int busyReads = 3;  // the meter reports the command in register 21 for a while
    // The dry calibration code is refused, but the command register is left holding it, so the
    // meter looks busy.
    meter.accept = [&](const Request& request) {
        if (request.start == reg::CommandRegister && request.values[0] == MeterCommand::DryCalibration) {
            meter.registers[reg::CommandRegister] = MeterCommand::DryCalibration;
            return false;
        }
        return true;
    };
    // Each measurement while busy counts down; after three, the register clears and the job can
    // finish.
    comm.OnMeasurement = [&] {
        if (meter.registers[reg::CommandRegister] != 0 && --busyReads <= 0)
            meter.registers[reg::CommandRegister] = 0;
    };
    comm.SetJobState(17);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_EQ(messages.front(), "Послана команда калибровки по сухому веществу...");
    EXPECT_EQ(messages.back(), "Команда калибровки по сухому веществу выполнена!");
    EXPECT_EQ(progress.back(), 100);
}

// One calibration job: its state, the write that must appear in the log, and its first and last
// messages.
struct SimpleJob {
    uint8_t state;
    Request command;  ///< the code write that must reach the meter
    const char* sent;
    const char* done;
};

// Names each case by its job state in test output.
void PrintTo(const SimpleJob& job, std::ostream* out) {
    *out << "job " << int(job.state);
}

class CalibrationJob : public JobMachine, public ::testing::WithParamInterface<SimpleJob> {};

TEST_P(CalibrationJob, SendsItsCommandAndReports) {
    const SimpleJob& job = GetParam();
    // Select writes ActiveCalibration (3) to 164; configuration writes TempAtAdcMin (250) first at
    // 214.
    comm.TargetImage[reg::ActiveCalibration] = 3;
    comm.TargetImage[reg::TempAtAdcMin] = 250;
    comm.SetJobState(job.state);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    // At least once, since a job may send its write again after an early check.
    EXPECT_GE(CountOf(job.command), 1u);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front(), job.sent);
    EXPECT_EQ(messages.back(), job.done);
    // Calibration jobs report 50 when the command is sent and 100 when done.
    EXPECT_EQ(progress.front(), 50);
    EXPECT_EQ(progress.back(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalibrationJob,
    ::testing::Values(
        SimpleJob{19, Write(21, {33}), "Послана команда калибровки по пустому резонатору...",
                  "Команда калибровки по пустому резонатору выполнена!"},
        SimpleJob{21, Write(21, {29}), "Послана команда добавления калибровки...",
                  "Команда добавления калибровки выполнена!"},
        SimpleJob{23, Write(21, {31}), "Послана команда удаления калибровки...",
                  "Команда удаления калибровки выполнена!"},
        // Selecting writes register 164, then the access code instead of a command code.
        SimpleJob{25, Write(164, {3}), "Послана команда установки калибровки...",
                  "Команда установки калибровки выполнена!"},
        // Waits for step 4 although 214 is read in step 10: a check may come early and repeat it.
        SimpleJob{27, Write(214, {250, 0, 0, 0, 0, 0, 0, 0, 0}), "Послана команда установки конфигурации...",
                  "Команда установки конфигурации выполнена."}));

TEST_F(JobMachine, UnknownStatesWaitForAnotherValue) {
    // None of these states is a job: each is left in place for three seconds and records no
    // command.
    for (uint8_t state : {29, 100, 103, 125, 255}) {
        comm.SetJobState(state);
        timers.Advance(3000);
        EXPECT_EQ(comm.JobState(), state);
        EXPECT_EQ(comm.CommandKind(), 0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(JobMachine, NoJobProceedsWhileTheLinkIsDown) {
    // With the line silent for three answers the link is down, so job 101 stays recorded but never
    // starts.
    line.SetSilent(true);
    Answers(3);
    comm.SetJobState(101);
    timers.Advance(5000);
    EXPECT_FALSE(comm.LinkOk());
    EXPECT_EQ(comm.JobState(), 101);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace zid::meter1::test
