#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "widgets/ResultsLogger.h"

namespace zid::common {
struct TNdxCfg;
}
namespace zid::meter1 {
class TZidurivaComm;
}
namespace zid::platform {
class TimerService;
}

namespace zid::korvel {

using widgets::TLoggerChannel;

/// The station's results logging and spectrum autosave on the suite's logger, driven by a
/// one-second timer that is always enabled. Each tick counts the seconds, blinks the marks of the two tool
/// buttons while their function is on, and, while the station receives from an open port, appends a record to
/// the results log at the logging period and writes a configuration file at the autosave step.
///
/// The switches, period, step, columns and directories are those of the settings record, which
/// the main window and the dialogs change. A file that cannot be written is tried again at the next
/// tick; the logger reports only the first failure of a streak and its recovery, so the window
/// shows one box per streak instead of one a second.
class TStationLogger {
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kMinPeriod = widgets::TResultsLogger::kMinPeriod;
    static constexpr int kMinSaveStep = widgets::TResultsLogger::kMinSaveStep;
    static constexpr char kAppVersion[] = "Korvel 4.3";

    /// `comm` and `cfg` must outlive the logger: the meter image is recorded, the configuration
    /// written through the protocol object, and `cfg` holds the switches and directories.
    TStationLogger(platform::TimerService& timers, meter1::TZidurivaComm& comm, common::TNdxCfg& cfg);
    ~TStationLogger();

    /// The tool buttons. Either call starts a new failure streak (the user acted).
    void SetLogging(bool on);
    void SetAutoSave(bool on);
    bool Logging() const;
    bool AutoSave() const;

    /// Appends the header line to the log file at once (the log dialog's OK), so that a header
    /// separates successive recordings in one file. A failure is reported like a tick's.
    void WriteHeader();

    int RecordNumber() const { return engine_.RecordNumber(); }
    int RelativeTime() const { return engine_.RelativeTime(); }
    int SecondsSinceRecord() const { return engine_.SecondsSinceRecord(); }
    int SecondsSinceSave() const { return engine_.SecondsSinceSave(); }
    /// Marked look of AutoRecordBtn and AutoSaveBtn; it changes at every tick while switched on.
    bool RecordMarked() const { return engine_.RecordMarked(); }
    bool SaveMarked() const { return engine_.SaveMarked(); }
    bool Failing(TLoggerChannel channel) const { return engine_.Failing(channel); }

    /// The local time of records and file names; tests set a fixed one.
    std::function<std::tm()> Clock;
    /// Adds the moisture graph's section to a configuration file just written.
    std::function<void(const std::string& fileName)> SaveGraph;
    /// After every tick that changed a mark.
    std::function<void(bool recordMarked, bool saveMarked)> OnBlink;
    /// The first failure of a streak, with the reason (the file and why); called after the tick's
    /// work is done, so a handler may show a modal box.
    std::function<void(TLoggerChannel channel, const std::string& reason)> OnFailed;
    /// The first success after a streak of failures.
    std::function<void(TLoggerChannel channel)> OnRecovered;

private:
    bool Receiving() const;
    void WriteAutoSaveFile(const std::tm& now);
    void WriteRecord(int number, int relativeTime, const std::tm& now);
    std::string LogFile() const;

    meter1::TZidurivaComm& comm_;
    common::TNdxCfg& cfg_;
    widgets::TResultsLogger engine_;
};

}  // namespace zid::korvel
