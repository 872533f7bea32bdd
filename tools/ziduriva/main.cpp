// ziduriva: the meters of both generations from a command line, without a window.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <map>

#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/EventLoop.h"
#include "platform/LocaleFormats.h"
#include "platform/Version.h"
#include "ziduriva/Commands.h"
#include "ziduriva/SystemLocale.h"

namespace {

// Set by the signal handler and polled through StopRequested. volatile sig_atomic_t is the type a
// handler may write to.
volatile std::sig_atomic_t stopSignal = 0;
// Points at Run's event loop while it runs, so the handler can wake it; it is null outside Run.
zid::platform::EventLoop* loop = nullptr;

void OnStopSignal(int signal) {
    stopSignal = signal;
    // Wakes the loop so a waiting command can look at StopRequested.
    if (loop)
        loop->Wake();
}

using TRunner = int (*)(zid::cli::TCommandContext&);

int Run(const zid::cli::TCliOptions& options) {
    static const std::map<std::string, TRunner> runners = {
        {"probe", zid::cli::RunProbe},
        {"read", zid::cli::RunRead},
        {"log", zid::cli::RunLog},
        {"save-config", zid::cli::RunSaveConfig},
        {"load-config", zid::cli::RunLoadConfig},
        {"spectrum", zid::cli::RunSpectrum},
        {"tables", zid::cli::RunTables},
    };
    // The locale is set before any command formats output.
    zid::platform::SetCurrentLocale(options.systemLocale ? zid::cli::SystemLocaleFormats()
                                                         : zid::cli::PlainLocaleFormats());
    zid::platform::EventLoop timers;
    loop = &timers;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // With SIGPIPE ignored, a closed output pipe gives a write error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    zid::cli::TCommandContext context{options, timers, std::cout, std::cerr};
    context.ProgressOnTerminal = isatty(STDERR_FILENO) == 1;
    context.StopRequested = [] { return stopSignal != 0; };
    // at() throws std::out_of_range for an unknown command name, which main reports as a failure.
    const int status = runners.at(options.command)(context);
    // Cleared once the command returns, before timers is destroyed.
    loop = nullptr;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int kFailure = 1;
    constexpr int kUsage = 2;
    zid::cli::TCliOptions options;
    try {
        options = zid::cli::ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "ziduriva: " << error.what() << "\n";
        // Exit codes: 2 for bad arguments, 1 for failed commands, and 0 for success, help and
        // version.
        return kUsage;
    }
    if (options.help) {
        std::cout << zid::cli::CliHelpText(options.command);
        return 0;
    }
    if (options.version) {
        std::cout << "ziduriva " << zid::platform::SuiteVersion() << "\n";
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::invalid_argument& error) {
        std::cerr << "ziduriva: " << error.what() << "\n";
        return kUsage;
    } catch (const std::exception& error) {
        // Command errors, and any file or range error a library raised: one line, never a trace.
        std::cerr << "ziduriva: " << error.what() << "\n";
        return kFailure;
    }
}
