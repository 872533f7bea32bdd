// The protocol object on a real pseudo-terminal, served by the meter-sim program: the one place
// where the cycle meets a device driver, a second process and wall-clock time together.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/ComPort.h"
#include "link/PortSettings.h"
#include "meter1/ZidurivaComm.h"
#include "support/RealTimeTimers.h"

extern char** environ;

namespace zid::meter1 {
namespace {

constexpr int kDeadlineMs = 10000;

/// `meter-sim --generation 1 --pty` as a child process; killed at the end if a test left it running.
class MeterSimProcess {
public:
    MeterSimProcess() {
        int output[2];
        if (pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<std::string> arguments = {METER_SIM_PATH, "--generation", "1", "--pty"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, METER_SIM_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        output_ = output[0];
    }
    ~MeterSimProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0)
            close(output_);
    }
    MeterSimProcess(const MeterSimProcess&) = delete;
    MeterSimProcess& operator=(const MeterSimProcess&) = delete;

    /// The device path the tool prints first ("/dev/pts/4"); empty if 5 s pass without a line.
    std::string DevicePath() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{output_, POLLIN, 0};
            if (poll(&entry, 1, 100) <= 0)
                continue;
            char c;
            if (read(output_, &c, 1) != 1)
                break;
            if (c == '\n')
                return line;
            line += c;
        }
        return {};
    }

    /// SIGTERM and wait; the exit code, or -1 when the tool did not end normally.
    int Stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

TEST(MeterSimPty, CycleReadsMoistureAndSpectrumFromTheTool) {
    if (access(METER_SIM_PATH, X_OK) != 0)
        GTEST_SKIP() << "meter-sim is not built: " << METER_SIM_PATH;
    MeterSimProcess sim;
    const std::string device = sim.DevicePath();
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
    EXPECT_EQ(sim.Stop(), 0) << "the tool ends cleanly on SIGTERM";
}

}  // namespace
}  // namespace zid::meter1
