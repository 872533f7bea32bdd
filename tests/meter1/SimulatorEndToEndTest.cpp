/*
 * Runs the protocol object against the first-generation meter simulator over an in-memory line,
 * with both sides advanced together in 10 ms virtual steps. Each frame the object sends is decoded
 * into the requests log and then answered by the simulator. After each step, any bytes the
 * simulator streamed on its own are injected into the line. The tests cover the read cycle,
 * spectrum scanning, the scan-range job and its refusal, the fast stream, and moving a saved
 * configuration from one simulated meter to another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeMeter.h"
#include "TempDirectory.h"
#include "link/PortSettings.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/MeterCommands.h"
#include "meter1/ZidurivaComm.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter1 {
namespace {

using test::Bytes;
using test::Request;
using test::Write;

/// The protocol object against the simulated meter, both in the same virtual time.
class SimulatedMeter {
public:
    // Drift is turned off so the moisture register stays exactly at the value a test sets, for
    // example 17.25 read back as 1725.
    SimulatedMeter() {
        sim.SetDrift(false);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.TimeOut = 100;
        comm.SetSettings(settings);
        comm.SetLanguage(1);  // the job texts as the meter's users know them
        comm.OnError = [this](uint8_t function, uint8_t code) { errors.emplace_back(function, code); };
        comm.OnProgress = [this](int percent) { progress.push_back(percent); };
    }

    // Time advances only in 10 ms ticks, so 5000 ms is 500 ticks, and a limit that is not a
    // multiple of 10 rounds up.
    void RunFor(int milliseconds) {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
            Tick();
    }
    // The condition is tested before each tick. The result is the condition at the end, so it is
    // false only when the limit ran out first.
    template <typename Done>
    bool RunUntil(Done done, int limitMs = 120000) {
        for (int elapsed = 0; elapsed < limitMs && !done(); elapsed += 10)
            Tick();
        return done();
    }
    size_t CountOf(const Request& request) const {
        return static_cast<size_t>(std::count(requests.begin(), requests.end(), request));
    }
    void SetScan(uint16_t start, uint16_t end, uint16_t step) {
        sim.SetRegister(reg::ScanStart, start);
        sim.SetRegister(reg::ScanEnd, end);
        sim.SetRegister(reg::ScanStep, step);
    }

    // Members are built in declaration order, so timers, sim and line must stay above comm, which
    // is constructed from line and timers.
    platform::VirtualTimers timers;
    metersim::TGenOneMeter sim;
    std::vector<Request> requests;
    // Every frame is logged as a decoded request before the simulator answers it, so CountOf can
    // see commands the meter refused.
    testsupport::MemoryLine line{[this](const Bytes& frame) {
        requests.push_back(test::DecodeRequest(frame));
        return sim.HandleFrame(frame);
    }};
    TZidurivaComm comm{line, timers};
    std::vector<std::pair<int, int>> errors;
    std::vector<int> progress;

private:
    // Both clocks move first, then whatever the simulator streamed during that step is handed to
    // the line.
    void Tick() {
        timers.Advance(10);
        sim.Advance(10);
        line.InjectBytes(sim.TakeStreamBytes());
    }
};

class SimulatorEndToEnd : public ::testing::Test, public SimulatedMeter {};

// 17.25 % is stored as 1725. In 5000 ms the cycle is expected to complete at least 9 measurements
// with no link error.
TEST_F(SimulatorEndToEnd, CycleFillsTheMeterImage) {
    sim.SetMoisture(17.25);
    int measurements = 0;
    comm.OnMeasurement = [&] { ++measurements; };
    comm.RestartCycle();
    RunFor(5000);
    EXPECT_TRUE(errors.empty());
    EXPECT_GE(measurements, 9);
    EXPECT_EQ(comm.MeterImage[reg::Moisture], 1725);
    EXPECT_EQ(comm.MeterImage[reg::Moisture], sim.Register(reg::Moisture));
    EXPECT_EQ(comm.FirmwareVersionText(), "43.2");
    EXPECT_EQ(comm.TablePoints(), 15);
    EXPECT_NEAR(comm.CoefficientValue(), sim.Coefficient(), 0.01);
    EXPECT_EQ(comm.MeterImage[reg::SerialNumber], 1207);
}

TEST_F(SimulatorEndToEnd, SpectrumFillsAllThreeChannelsOverTheScan) {
    // Scanning 9000 to 9200 in steps of 2 covers the codes 9000 to 9198, and the expected count of
    // 100 is exactly those codes.
    SetScan(9000, 9200, 2);
    comm.RestartCycle();
    auto complete = [&] {
        for (int code = 9000; code < 9200; code += 2) {
            const TSpectrumPoint& point = comm.LiveSpectrum[code];
            if (!point.HasValue() || point.Reflected == kNoValue || point.Attenuation == kNoValue)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(complete, 30000));
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 100);
    for (int code = 9000; code < 9200; code += 2) {
        EXPECT_LT(comm.LiveSpectrum[code].Falling, kAdcLimit);
        EXPECT_EQ(comm.LiveSpectrum[code].Code, code);
    }
}

TEST_F(SimulatorEndToEnd, ScanRangeJobReachesTheMeter) {
    comm.RestartCycle();
    // The cycle runs for 2 s first, so the job starts on an image already read from the meter.
    RunFor(2000);
    comm.TargetImage[reg::ScanStart] = 9000;
    comm.TargetImage[reg::ScanEnd] = 9400;
    comm.TargetImage[reg::ScanStep] = 4;
    // Job 101 sends the three TargetImage scan registers. It is done when JobState returns to 0
    // with the last progress report at 100.
    comm.SetJobState(101);
    ASSERT_TRUE(RunUntil([&] { return comm.JobState() == 0; }));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(sim.Register(reg::ScanEnd), 9400);
    EXPECT_EQ(comm.MeterImage[reg::ScanStep], 4);
}

TEST_F(SimulatorEndToEnd, RefusedValueRepeatsTheCommandUntilCorrected) {
    comm.RestartCycle();
    RunFor(2000);
    comm.TargetImage[reg::ScanStart] = 9000;
    comm.TargetImage[reg::ScanEnd] = 9010;  // narrower than one chunk: the meter refuses it
    comm.TargetImage[reg::ScanStep] = 1;
    comm.SetJobState(101);
    // Three scan-range writes with the job still unfinished show the command is repeated, while
    // the meter keeps its start value of 8500.
    ASSERT_TRUE(
        RunUntil([&] { return CountOf(Write(reg::CommandRegister, {MeterCommand::ScanRange})) >= 3; }));
    EXPECT_NE(comm.JobState(), 0);
    EXPECT_EQ(sim.Register(reg::ScanStart), 8500);

    // Correcting only the target lets the same running job succeed, so each retry reads
    // TargetImage afresh.
    comm.TargetImage[reg::ScanEnd] = 9100;
    ASSERT_TRUE(RunUntil([&] { return comm.JobState() == 0; }));
    EXPECT_EQ(sim.Register(reg::ScanEnd), 9100);
}

TEST_F(SimulatorEndToEnd, FastStreamDeliversTheSweep) {
    // Step 1 from 9000 to 9100 gives 101 codes. Only packets that StoreStreamPacket accepts are
    // counted.
    SetScan(9000, 9100, 1);
    std::vector<uint16_t> codes;
    comm.OnStreamPacket = [&] {
        const TStreamPacket packet = comm.StreamPacket();
        if (StoreStreamPacket(packet, comm.LiveSpectrum))
            codes.push_back(packet.Code);
    };
    comm.RestartCycle();
    RunFor(500);
    comm.StartFastStream();
    comm.SendStreamCommand();
    ASSERT_TRUE(RunUntil([&] { return !sim.Streaming() && codes.size() >= 101; }, 10000));
    EXPECT_EQ(codes.front(), 9000);
    EXPECT_EQ(codes.back(), 9100);
    EXPECT_TRUE(errors.empty());

    // After the stream stops, the first request sent is a read of 22 registers from 0, which shows
    // the normal cycle resuming.
    const size_t before = requests.size();
    comm.StopFastStream();
    RunFor(1000);
    EXPECT_GT(requests.size(), before);
    EXPECT_EQ(requests[before], test::Read(0, 22));
}

TEST(SimulatorConfiguration, FileSavedFromOneMeterConfiguresAnother) {
    test::TempDirectory directory;
    // Each SimulatedMeter owns its own timers and simulator, so the two meters share nothing but
    // the saved file.
    SimulatedMeter first;
    first.SetScan(9000, 9400, 4);
    first.sim.SetRegister(reg::CurrentMaxMoisture, 2500);
    first.comm.RestartCycle();
    first.RunFor(6000);  // a round reads one table: four rounds read them all
    first.comm.SaveConfigFile("Korvel 4.3", directory.PathOf("first.cfg"));

    SimulatedMeter second;
    second.comm.RestartCycle();
    second.RunFor(2000);
    std::vector<std::string> messages;
    // The message hook is set only after the second meter's cycle has run, so only messages from
    // the file load are kept.
    second.comm.OnMessage = [&](const std::string& text) { messages.push_back(text); };
    second.comm.LoadConfigFile(directory.PathOf("first.cfg"), true);
    ASSERT_TRUE(second.RunUntil([&] { return second.comm.JobState() == 0; }));
    EXPECT_EQ(second.progress.back(), 100);
    EXPECT_EQ(messages.back(), "Запись четвёртой таблицы ОК!");
    for (int index :
         {reg::ScanStart, reg::ScanEnd, reg::ScanStep, reg::CurrentMaxMoisture, reg::TableStart(4) + 30})
        EXPECT_EQ(second.sim.Register(index), first.sim.Register(index)) << index;
}

}  // namespace
}  // namespace zid::meter1
