// meter-sim as a program on a real pseudo-terminal: the few tests that run in real time.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "MeterTestSupport.h"
#include "meter1/MeterCommands.h"
#include "support/ChildProcess.h"

namespace zid::metersim::test {
namespace {

namespace reg = meter1::reg;
using Clock = std::chrono::steady_clock;

/// meter-sim started with `arguments`.
class SimProcess : public testsupport::ChildProcess {
public:
    // Runs METER_SIM_PATH as a child process with the given arguments.
    explicit SimProcess(std::vector<std::string> arguments)
        : ChildProcess(METER_SIM_PATH, std::move(arguments)) {}
    // The simulator's first output line is the device path of its pseudo-terminal, which the tests
    // then open.
    std::string FirstLine() { return ReadLine(); }
};

/// The master's end: the device opened raw, as a serial program opens it.
class PtyClient {
public:
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. Raw mode turns
    // off echo and line editing, so binary frames pass byte for byte. A failed open leaves fd_
    // negative for IsOpen to report.
    explicit PtyClient(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios settings{};
        if (fd_ >= 0 && tcgetattr(fd_, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(fd_, TCSANOW, &settings);
        }
    }
    ~PtyClient() {
        if (fd_ >= 0)
            close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }

    /// Sends a request and collects `expected` answer bytes (fewer if 2 s pass first).
    std::vector<uint8_t> Exchange(const std::vector<uint8_t>& request, size_t expected) {
        // A short write gives up at once and returns an empty answer.
        if (write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
            return {};
        std::vector<uint8_t> answer;
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        // Each poll waits at most 50 ms, so the 2 s deadline is checked often. Reads append
        // whatever has arrived, and a poll timeout or error just loops again.
        while (answer.size() < expected && Clock::now() < deadline) {
            pollfd entry{fd_, POLLIN, 0};
            if (poll(&entry, 1, 50) <= 0)
                continue;
            uint8_t buffer[512];
            const ssize_t count = read(fd_, buffer, sizeof buffer);
            if (count > 0)
                answer.insert(answer.end(), buffer, buffer + count);
        }
        return answer;
    }

private:
    int fd_;
};

// The process id in the name keeps parallel test runs that share the temporary directory from
// colliding.
std::string TemporaryPath(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()))).string();
}

/// Runs a command line through the shell; its output (both streams) and its exit code.
std::pair<std::string, int> RunCommand(const std::string& command) {
    std::string output;
    // "2>&1" merges standard error into the captured text. A failed popen, or a child ended by a
    // signal, reports -1 as its code.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return {"", -1};
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

/// The value mbpoll printed for register `number` ("[4]: \t3115"), or an empty text.
std::string MbpollValue(const std::string& output, int number) {
    // The opening bracket keeps "[4]:" from matching inside "[44]:". The value runs from the first
    // non-blank after the label to the next space or line end, or else to the end of the output.
    const std::string label = "[" + std::to_string(number) + "]:";
    const size_t at = output.find(label);
    if (at == std::string::npos)
        return {};
    const size_t start = output.find_first_not_of(" \t", at + label.size());
    const size_t end = output.find_first_of(" \r\n", start);
    return start == std::string::npos ? std::string() : output.substr(start, end - start);
}

// 22 registers answer in 3 + 2 × 22 + 2 = 49 bytes, with byte count 44, and register n's bytes sit
// at 3 + 2n and 4 + 2n. The CRC is checked by recomputing it over all but the last two bytes.
TEST(ToolProcess, ServesTheMeterOnAPseudoTerminalUntilStopped) {
    const std::string link = TemporaryPath("meter-link");
    SimProcess sim({"--generation", "1", "--pty", "--link", link, "--address", "3"});
    const std::string device = sim.FirstLine();
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    EXPECT_EQ(std::filesystem::read_symlink(link), device);

    PtyClient client(link);
    ASSERT_TRUE(client.IsOpen());
    const std::vector<uint8_t> answer = client.Exchange(ReadRequest(3, 0, 22), 49);
    ASSERT_EQ(answer.size(), 49u);
    EXPECT_EQ(answer, WithCrc(std::vector<uint8_t>(answer.begin(), answer.end() - 2)));
    EXPECT_EQ(answer[0], 3);
    EXPECT_EQ(answer[2], 44);
    EXPECT_EQ(answer[3 + 2 * reg::FirmwareVersion], 0x0C);
    EXPECT_EQ(answer[4 + 2 * reg::FirmwareVersion], 0x2B);

    // A new address holds from the next request on.
    const std::vector<uint8_t> change =
        WriteRequest(3, reg::CommandRegister, {9 << 8 | meter1::MeterCommand::SetAddress});
    // The address command is still answered from address 3, echoing a write of 1 register at 21.
    // Only the next request uses address 9.
    EXPECT_EQ(client.Exchange(change, 8), WithCrc({3, 16, 0, 21, 0, 1}));
    EXPECT_EQ(client.Exchange(ReadRequest(9, reg::MeterAddress, 1), 7), WithCrc({9, 3, 2, 0, 9}));

    // SIGTERM ends the simulator with exit status 0, and the simulator removes its symlink as it
    // goes.
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link))) << "the symlink is removed";
}

TEST(ToolProcess, EmulatedBaudRateHoldsTheAnswerBackAsAWireWould) {
    SimProcess sim({"--generation", "1", "--pty", "--baud", "1200"});
    const std::string device = sim.FirstLine();
    ASSERT_FALSE(device.empty());
    PtyClient client(device);
    const auto start = Clock::now();
    // 10 registers answer in 3 + 20 + 2 = 25 bytes.
    const std::vector<uint8_t> answer = client.Exchange(ReadRequest(1, 0, 10), 25);
    const auto elapsed = Clock::now() - start;
    ASSERT_EQ(answer.size(), 25u);
    // 8 + 25 bytes of 10 bits at 1200 baud take 275 ms on a wire; a lower bound only.
    EXPECT_GE(elapsed, std::chrono::milliseconds(260));
    EXPECT_EQ(sim.Stop(SIGINT), 0);
}

TEST(ToolProcess, MbpollReadsTheRegisters) {
    if (access("/usr/bin/mbpoll", X_OK) != 0)
        GTEST_SKIP() << "mbpoll is not installed";
    SimProcess sim({"--generation", "1", "--pty"});
    const std::string device = sim.FirstLine();
    ASSERT_FALSE(device.empty());
    // mbpoll counts registers from 1: its register 4 is our register 3, the firmware 43.2.
    const auto [output, code] =
        RunCommand("/usr/bin/mbpoll -m rtu -a 1 -b 9600 -P none -t 4 -r 1 -c 10 -1 " + device);
    EXPECT_EQ(code, 0) << output;
    // 3115 is 0x0C2B, the default firmware word.
    EXPECT_EQ(MbpollValue(output, 4), "3115") << output;
    EXPECT_EQ(MbpollValue(output, 5), "15") << output;
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
}

TEST(ToolProcess, MbpollReadsTheSecondGenerationMeasurementBlock) {
    if (access("/usr/bin/mbpoll", X_OK) != 0)
        GTEST_SKIP() << "mbpoll is not installed";
    SimProcess sim({"--generation", "2", "--pty", "--baud", "115200"});
    const std::string device = sim.FirstLine();
    ASSERT_FALSE(device.empty());
    // Registers 0..43 are mbpoll's 1..44: firmware 66.1 is 0x0842 in its register 4, the serial
    // number 2408 in 6, the first active table in 34.
    const auto [output, code] =
        RunCommand("/usr/bin/mbpoll -m rtu -a 1 -b 115200 -P none -t 4 -r 1 -c 44 -1 " + device);
    EXPECT_EQ(code, 0) << output;
    // 2114 is 0x0842. Register 44 is the last of the 44 read, so a value for it means the whole
    // block arrived.
    EXPECT_EQ(MbpollValue(output, 4), "2114") << output;
    EXPECT_EQ(MbpollValue(output, 6), "2408") << output;
    EXPECT_EQ(MbpollValue(output, 34), "1") << output;
    EXPECT_NE(MbpollValue(output, 44), "") << output;
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
}

TEST(ToolProcess, ExplainsWhatItCannotDo) {
    // Exit code 2 marks a refused command line, 0 a help request, and 1 a failure at run time,
    // which here is a link path that is a regular file.
    const auto [generation3, code3] = RunCommand(std::string(METER_SIM_PATH) + " --generation 3 --pty");
    EXPECT_EQ(code3, 2);
    EXPECT_NE(generation3.find("generation 1 and 2"), std::string::npos) << generation3;
    const auto [help, helpCode] = RunCommand(std::string(METER_SIM_PATH) + " --help");
    EXPECT_EQ(helpCode, 0);
    EXPECT_NE(help.find("--pty"), std::string::npos);
    const std::string file = TemporaryPath("not-a-link");
    {
        // The inner scope closes the file before the simulator is asked to use its path.
        std::FILE* created = std::fopen(file.c_str(), "w");
        ASSERT_NE(created, nullptr);
        std::fclose(created);
    }
    const auto [refused, refusedCode] = RunCommand(std::string(METER_SIM_PATH) + " --pty --link " + file);
    EXPECT_EQ(refusedCode, 1);
    EXPECT_NE(refused.find("not a symlink"), std::string::npos) << refused;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "an existing file is left alone";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace zid::metersim::test
