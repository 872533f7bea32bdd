#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/EventLoop.h"
#include "ziduriva/CliOptions.h"
#include "ziduriva/MeterSession.h"

namespace zid::cli {

/// A command that could not do its work; the text is the one line the user sees.
class TCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What every command works with.
struct TCommandContext {
    const TCliOptions& Options;
    platform::EventLoop& Timers;
    std::ostream& Out;
    std::ostream& Err;
    bool ProgressOnTerminal = false;  ///< standard error is a terminal: show a progress line
    std::function<bool()> StopRequested = [] { return false; };  ///< SIGINT or SIGTERM came
};

/// Finds the meter at the options' port, rate and address and opens its session. Throws
/// TCommandError saying what did not answer.
std::unique_ptr<TMeterSession> Connect(const TCommandContext& context);
/// How long a command waits for the meter's answers: a few exchange cycles at the answer time.
int PatienceMs(const TCliOptions& options, int cycles);
/// The progress line "what: N %" on a terminal; ends the line at 100.
void ShowProgress(const TCommandContext& context, const std::string& what, int percent);

class TSession1;
/// Runs job `state` of the first-generation job machine to its end with a progress line. Throws
/// TCommandError when interrupted or when the meter stops confirming (the job is then aborted).
void RunJob(TCommandContext& context, TSession1& session, uint8_t state, const std::string& what);
/// Runs the first-generation cycle until every block and the four tables have been read once.
void ReadWholeMeter(TCommandContext& context, TSession1& session);

int RunProbe(TCommandContext& context);
int RunRead(TCommandContext& context);
int RunLog(TCommandContext& context);
int RunSaveConfig(TCommandContext& context);
int RunLoadConfig(TCommandContext& context);
int RunSpectrum(TCommandContext& context);
int RunTables(TCommandContext& context);

}  // namespace zid::cli
