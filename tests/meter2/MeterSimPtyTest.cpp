// The protocol object on a real pseudo-terminal, served by the meter-sim program as a
// second-generation meter with wire timing: the queue, the polls and the device driver together.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "link/PortSettings.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"
#include "support/ChildProcess.h"
#include "support/RealTimeTimers.h"

namespace zid::meter2 {
namespace {

constexpr int kDeadlineMs = 15000;

TEST(MeterSimPty, BlocksTableRoundTripAndAFullSweep) {
    if (access(METER_SIM_PATH, X_OK) != 0)
        GTEST_SKIP() << "meter-sim is not built: " << METER_SIM_PATH;
    testsupport::ChildProcess sim(METER_SIM_PATH, {"--generation", "2", "--pty", "--baud", "19200"});
    const std::string device = sim.ReadLine();
    ASSERT_EQ(device.rfind("/dev/", 0), 0u) << "first line: '" << device << "'";

    testsupport::RealTimeTimers timers;
    TZidurivaComm2 comm(link::DefaultSerialDevices(), timers);
    link::TPortSettings settings;
    settings.PortName = device.substr(5);
    settings.BaudRate = 7;  // 19200
    settings.TimeOut = 500;
    comm.SetSettings(settings);
    ASSERT_TRUE(comm.IsOpen()) << comm.LastOpenError();
    std::vector<std::string> errors;
    comm.OnError = [&](uint8_t f, uint8_t c) {
        errors.push_back(std::to_string(f) + "/" + std::to_string(c));
    };
    comm.Start();

    // A short scan range: 201 points, five chunks.
    bool committed = false;
    comm.WriteScanRange(3600, 200, 250);  // 900 .. 950 MHz
    comm.SendCommand(cmd::Commit, 0, 0, [&](int, int) { committed = true; });
    comm.ReadMeasurements();
    comm.ReadSetup();
    TTableImage image{};
    std::iota(image.begin(), image.end(), uint8_t{1});
    int writtenChecksum = -1;
    comm.WriteTable(4, image, [&](int, int value) { writtenChecksum = value; });
    comm.RequestTable(4);
    comm.ReadTableChecksums();
    int blocks = 0;
    comm.OnRegistersRead = [&](uint16_t, uint16_t) { ++blocks; };
    ASSERT_TRUE(timers.RunUntil([&] { return blocks == 3; }, kDeadlineMs)) << errors.size() << " errors";
    EXPECT_TRUE(committed);
    EXPECT_GE(VersionNumber(comm.RegisterImage[reg::FirmwareVersion]), kFirstVersion);
    EXPECT_EQ(comm.RegisterImage[reg::ScanStepCount], 200);
    EXPECT_NEAR(comm.RegisterImage[reg::Moisture], 1250, 60);
    EXPECT_EQ(writtenChecksum, TableChecksum(image));
    EXPECT_EQ(comm.TableStore[4], image);
    EXPECT_EQ(comm.RegisterImage[reg::TableChecksum(4)], TableChecksum(comm.TableStore[4]));

    std::vector<int> hits(201, 0);
    comm.OnSpectrumChunk = [&](uint16_t first, uint16_t step, uint8_t count) {
        EXPECT_EQ(step, 250);
        for (int v = 0; v < count && first + v < 201; ++v) {
            ++hits[first + v];
            EXPECT_LT(comm.ReplyRegister(static_cast<uint16_t>(3 * v)), 4096);
        }
        if (std::count(hits.begin(), hits.end(), 0) > 0)
            comm.RequestSpectrumChunk();
    };
    comm.RequestSpectrumChunk();
    // A loaded machine may stall the simulator in the middle of a reply for longer than a poll;
    // the master then takes it as complete, finds a CRC error and asks again. The sweep still
    // covers every point.
    ASSERT_TRUE(timers.RunUntil([&] { return std::count(hits.begin(), hits.end(), 0) == 0; }, kDeadlineMs))
        << errors.size() << " link errors";
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace zid::meter2
