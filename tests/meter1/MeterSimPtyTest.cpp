// The protocol object on a real pseudo-terminal, served by the meter-sim program: the one place
// where the cycle meets a device driver, a second process and wall-clock time together.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/ComPort.h"
#include "link/PortSettings.h"
#include "meter1/ZidurivaComm.h"
#include "support/ChildProcess.h"
#include "support/RealTimeTimers.h"

namespace zid::meter1 {
namespace {

constexpr int kDeadlineMs = 10000;

TEST(MeterSimPty, CycleReadsMoistureAndSpectrumFromTheTool) {
    if (access(METER_SIM_PATH, X_OK) != 0)
        GTEST_SKIP() << "meter-sim is not built: " << METER_SIM_PATH;
    testsupport::ChildProcess sim(METER_SIM_PATH, {"--generation", "1", "--pty"});
    const std::string device = sim.ReadLine();
    ASSERT_EQ(device.rfind("/dev/", 0), 0u) << "first line: '" << device << "'";

    testsupport::RealTimeTimers timers;
    TZidurivaComm comm(link::DefaultSerialDevices(), timers);
    link::TPortSettings settings;
    settings.PortName = device.substr(5);  // the port name is the path below /dev
    settings.TimeOut = 100;
    comm.SetSettings(settings);
    ASSERT_TRUE(comm.IsOpen()) << comm.LastOpenError();

    std::vector<std::string> errors;
    comm.OnError = [&](uint8_t function, uint8_t code) {
        errors.push_back(std::to_string(function) + "/" + std::to_string(code));
    };
    int measurements = 0;
    std::vector<std::pair<uint16_t, int>> points;
    comm.OnMeasurement = [&] { ++measurements; };
    comm.OnSpectrumPoint = [&](uint16_t answerCode, int frequencyCode) {
        points.emplace_back(answerCode, frequencyCode);
    };
    comm.RestartCycle();
    const bool arrived = timers.RunUntil(
        [&] { return measurements > 0 && points.size() >= size_t{reg::SpectrumChunk}; }, kDeadlineMs);
    ASSERT_TRUE(arrived) << measurements << " measurements, " << points.size() << " spectrum points, "
                         << errors.size() << " link errors in " << kDeadlineMs << " ms";

    // The tool's material holds 12.5 % and drifts a little around it.
    EXPECT_NEAR(comm.MeterImage[reg::Moisture], 1250, 40);
    EXPECT_EQ(comm.FirmwareVersionText(), "43.2");
    const int scanStart = comm.MeterImage[reg::ScanStart];
    const int scanEnd = comm.MeterImage[reg::ScanEnd];
    for (const auto& [answerCode, frequencyCode] : points) {
        ASSERT_GE(answerCode, 81);
        ASSERT_LE(answerCode, 83);
        EXPECT_GE(frequencyCode, scanStart);
        EXPECT_LE(frequencyCode, scanEnd);
        // Answer code 80 + channel: the value of that channel is a 12-bit count now.
        const auto channel = static_cast<SpectrumChannel>(answerCode - 80);
        EXPECT_LT(comm.LiveSpectrum[frequencyCode].Value(channel), kAdcLimit) << frequencyCode;
    }
    EXPECT_TRUE(comm.LinkOk());
    EXPECT_EQ(sim.Stop(SIGTERM), 0) << "the tool ends cleanly on SIGTERM";
}

}  // namespace
}  // namespace zid::meter1
