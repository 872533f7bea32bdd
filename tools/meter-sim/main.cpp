// meter-sim: serves a simulated meter on a pseudo-terminal or a serial device.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "link/PortSettings.h"
#include "meter-sim/GenOneMeter.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter-sim/LineServer.h"
#include "meter-sim/SimLine.h"
#include "meter-sim/ToolOptions.h"
#include "platform/Version.h"

namespace {

using namespace zid::metersim;

// Written only by RequestStop and read by the loop in Serve; a volatile sig_atomic_t is the kind
// of object a signal handler may write.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag: the serve loop sees it once the current RunOnce call returns.
void RequestStop(int) {
    stopRequested = 1;
}

// Called only after parsing, --help and --version are done, so those exits keep the default signal
// behaviour.
void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: poll returns at once with EINTR.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // With SIGPIPE ignored, a write to a line whose peer has gone fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

/// The --link symlink: replaces an older symlink, never another file; removed at the end if it
/// still points to our line.
class TLineLink {
public:
    // An empty path means no --link: nothing is created and the destructor does nothing. Anything
    // at the path that is not a symlink makes it throw before anything is touched. An existing
    // symlink is removed first because create_symlink fails on an existing path.
    TLineLink(std::string path, const std::string& target) : path_(std::move(path)), target_(target) {
        if (path_.empty())
            return;
        namespace fs = std::filesystem;
        const fs::file_status status = fs::symlink_status(path_);
        if (fs::exists(status) && !fs::is_symlink(status)) {
            throw std::runtime_error(path_ + " exists and is not a symlink; it is left alone");
        }
        if (fs::is_symlink(status))
            fs::remove(path_);
        fs::create_symlink(target_, path_);
    }
    ~TLineLink() {
        std::error_code error;
        // The error_code overloads keep the destructor from throwing; a link that now points
        // elsewhere reads back differently and is kept.
        if (!path_.empty() && std::filesystem::read_symlink(path_, error) == target_) {
            std::filesystem::remove(path_, error);
        }
    }
    TLineLink(const TLineLink&) = delete;
    TLineLink& operator=(const TLineLink&) = delete;

private:
    std::string path_;
    std::filesystem::path target_;
};

// A negative sub-version means there is none: {3, -1} gives "3" and {3, 2} gives "3.2".
std::string FirmwareText(const TFirmware& firmware) {
    std::string text = std::to_string(firmware.version);
    if (firmware.subVersion >= 0)
        text += "." + std::to_string(firmware.subVersion);
    return text;
}

std::string FirmwareText(const TGenTwoOptions& options) {
    return FirmwareText(TFirmware{options.firmwareVersion, options.firmwareSubVersion});
}

std::unique_ptr<TSimulatedMeter> MakeMeter(const TToolOptions& options) {
    // Any generation other than 2 gets a first-generation meter.
    if (options.generation == 2)
        return std::make_unique<TGenTwoMeter>(options.meter2);
    return std::make_unique<TGenOneMeter>(options.meter);
}

int Serve(const TToolOptions& options) {
    const std::unique_ptr<TSimulatedMeter> model = MakeMeter(options);
    TSimulatedMeter& meter = *model;
    // The line is opened before the link so that line.Path() exists as the target; being declared
    // later, the link is destroyed and removed before the line.
    TSimLine line = options.pty ? TSimLine::OpenPseudoTerminal() : TSimLine::OpenDevice(options.device);
    line.Configure(zid::link::BaudRates[meter.BaudIndex()], meter.OneStopBit());
    TLineLink link(options.linkPath, line.Path());
    // The first line of standard output is the device path: scripts and tests read it.
    std::cout << line.Path() << std::endl;
    const std::string firmware =
        options.generation == 2 ? FirmwareText(options.meter2) : FirmwareText(options.meter.firmware);
    std::cerr << "meter-sim: generation " << options.generation << " meter, address " << int(meter.Address())
              << ", firmware " << firmware << ", " << zid::link::BaudRates[meter.BaudIndex()]
              << " baud, serving " << line.Path() << "\n";
    // The third argument is true only for a pseudo-terminal with --baud given, the case where the
    // meter's rate is emulated.
    TLineServer server(meter, line, options.pty && options.baudRate.has_value());
    while (!stopRequested) {
        // A failed round ends the tool with status 1 and the server's own message.
        if (!server.RunOnce(10)) {
            std::cerr << "meter-sim: " << server.LastError() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TToolOptions options;
    try {
        // Exit status 2 is kept for command-line mistakes, 1 for failures while serving and 0
        // otherwise.
        options = ParseToolOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "meter-sim: " << error.what() << "\nTry 'meter-sim --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << ToolHelpText();
        return 0;
    }
    if (options.version) {
        std::cout << "meter-sim " << zid::platform::SuiteVersion() << "\n";
        return 0;
    }
    InstallSignalHandlers();
    try {
        return Serve(options);
    } catch (const std::exception& error) {
        std::cerr << "meter-sim: " << error.what() << "\n";
        return 1;
    }
}
