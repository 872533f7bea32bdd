#pragma once
#include <QObject>
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>

#include "widgets/ResultsLogger.h"

class QWidget;

namespace zid::platform {
class Dialogs;
class TimerService;
}  // namespace zid::platform

namespace zid::denvola {

class TAutoRecordForm;
class TAutoSaveForm2;
class TManagerActions;
struct TQxMngrCfg;

/// The manager's results log and configuration autosave on the suite's logger: the two dialogs
/// behind `ARecordSet` and `AAutoSaveSetup`, the tool buttons that switch and blink, and an error
/// box for the first failure of each streak (shown after the timer tick, never inside it).
class TManagerLogging : public QObject {
public:
    /// What the logger asks of the main window.
    struct THost {
        std::function<bool()> PortOpen;
        std::function<std::span<const uint16_t>()> Image;
        std::function<int()> Precision;
        /// Writes a configuration file (with the graph); throws platform::FileError.
        std::function<void(const std::string& fileName)> SaveConfiguration;
    };

    /// Everything passed in must outlive this object; the dialogs are children of `owner`.
    TManagerLogging(platform::TimerService& timers, platform::Dialogs& dialogs, TQxMngrCfg& cfg,
                    TManagerActions& actions, THost host, QWidget* owner);
    ~TManagerLogging() override;

    void ApplyLanguage(int language);
    /// `ARecordSet` and `AAutoSaveSetup`.
    void RecordDialog();
    void SaveDialog();

    widgets::TResultsLogger& Logger() { return logger_; }
    TAutoRecordForm& RecordForm() { return *recordForm_; }
    TAutoSaveForm2& SaveForm() { return *saveForm_; }
    /// The local time of records and file names (the logger's clock).
    std::tm Now() const { return logger_.Clock(); }
    /// The log file of the settings.
    std::string LogFile() const;
    /// The marked look of a tool button, as it blinks.
    bool Marked(bool recordButton) const;

private:
    void WriteRecord(int number, int relativeTime, const std::tm& now);
    void WriteHeader();
    void ShowMarks(bool recordMarked, bool saveMarked);
    void ShowFailure(widgets::TLoggerChannel channel, const std::string& reason);

    platform::Dialogs& dialogs_;
    TQxMngrCfg& cfg_;
    TManagerActions& actions_;
    THost host_;
    widgets::TResultsLogger logger_;
    TAutoRecordForm* recordForm_;
    TAutoSaveForm2* saveForm_;
    int language_ = 0;
};

}  // namespace zid::denvola
