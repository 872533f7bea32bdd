#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zid::platform {
class Timer;
class TimerService;
}  // namespace zid::platform

namespace zid::widgets {

/// The two kinds of file the logger writes; each has its own failure streak.
enum class TLoggerChannel { Results, AutoSave };

/// Results logging and configuration autosave of a meter program, driven by a one-second timer
/// that is always enabled. Each tick counts the seconds, blinks the marks of the two tool buttons
/// while their function is on, and, while the program receives from an open port, appends a
/// record at the logging period and writes a configuration file at the autosave step. What a
/// record holds and what an autosave writes is the program's: it hands in the writers.
///
/// A file that cannot be written is tried again at the next tick; the logger reports only the
/// first failure of a streak and its recovery, so the window shows one box per streak instead of
/// one a second.
class TResultsLogger {
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kMinPeriod = 1;    ///< seconds between records
    static constexpr int kMinSaveStep = 5;  ///< seconds between autosaves; less floods the disk

    /// The program's switches and periods, asked at every tick (the dialogs change them).
    struct TPlan {
        bool Logging = false;
        int Period = kMinPeriod;  ///< seconds between records
        bool AutoSave = false;
        int SaveStep = kMinSaveStep;  ///< seconds between autosaves
    };

    explicit TResultsLogger(platform::TimerService& timers);
    ~TResultsLogger();

    /// The tool buttons were switched: a new failure streak starts (the user acted).
    void RestartStreak(TLoggerChannel channel);
    /// Runs `write` (the header line at the dialog's OK) as a fresh attempt on the results channel;
    /// a failure is reported like a tick's.
    void WriteNow(const std::function<void()>& write);

    int RecordNumber() const { return recordNumber_; }
    int RelativeTime() const { return relativeTime_; }
    int SecondsSinceRecord() const { return sinceRecord_; }
    int SecondsSinceSave() const { return sinceSave_; }
    bool RecordMarked() const { return recordMarked_; }
    bool SaveMarked() const { return saveMarked_; }
    bool Failing(TLoggerChannel channel) const;

    // What the program hands in.
    std::function<TPlan()> Plan;
    /// Whether records and autosaves may be written now (the port is open).
    std::function<bool()> Receiving;
    /// Writes one record (number and relative time as counted here). Throws on failure; the
    /// record keeps its number and is tried again at the next tick.
    std::function<void(int number, int relativeTime, const std::tm& now)> WriteRecord;
    /// Writes one autosave file. Throws on failure.
    std::function<void(const std::tm& now)> WriteAutoSave;
    /// The local time of records and file names; tests set a fixed one.
    std::function<std::tm()> Clock;

    /// After every tick that changed a mark.
    std::function<void(bool recordMarked, bool saveMarked)> OnBlink;
    /// The first failure of a streak, with the reason; called after the tick's work is done, so a
    /// handler may show a modal box.
    std::function<void(TLoggerChannel channel, const std::string& reason)> OnFailed;
    /// The first success after a streak of failures.
    std::function<void(TLoggerChannel channel)> OnRecovered;

private:
    struct TReport {
        TLoggerChannel Channel;
        bool Failed;
        std::string Reason;
    };

    void Tick();
    void Blink(const TPlan& plan);
    void AutoSaveStep(const TPlan& plan);
    void RecordStep(const TPlan& plan);
    bool IsReceiving() const;
    bool Attempt(TLoggerChannel channel, const std::function<void()>& write);
    void Deliver();
    bool& FailingFlag(TLoggerChannel channel);

    std::unique_ptr<platform::Timer> timer_;
    int recordNumber_ = 0;
    int relativeTime_ = 0;
    int sinceRecord_ = 0;
    int sinceSave_ = 0;
    bool recordMarked_ = false;
    bool saveMarked_ = false;
    bool recordFailing_ = false;
    bool saveFailing_ = false;
    std::vector<TReport> reports_;
};

}  // namespace zid::widgets
