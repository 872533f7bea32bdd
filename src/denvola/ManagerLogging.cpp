/*
 * Drives the manager's results log and its configuration auto-save from the tool bar buttons and
 * two dialogs. TManagerLogging feeds a shared TResultsLogger with the plan from the settings'
 * Logging section, with whether the port is open, and with callbacks that write a record line or
 * save a configuration file. The logger calls back to mark the tool bar buttons and to report
 * failures. Buttons and dialogs write straight into the settings and restart the matching
 * channel's streak on the logger.
 */
#include "denvola/ManagerLogging.h"

#include <QAction>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include "common/MessageTables.h"
#include "denvola/AutoRecordForm.h"
#include "denvola/AutoSaveForm2.h"
#include "denvola/ManagerActions.h"
#include "denvola/ManagerLog.h"
#include "denvola/ManagerSettings.h"
#include "meter1/ConfigFile.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "widgets/ResultsLogFile.h"

namespace zid::denvola {
namespace {

constexpr int kAutoSave = 144;    // "AutoSave"
constexpr int kAutoRecord = 164;  // "AutoRecord"

// Also stored as a widget property, so Marked can read the state back from the button.
constexpr char kMarkedProperty[] = "marked";
// An amber face that shows through every desktop style, checked or not.
constexpr char kMarkedStyle[] =
    "QToolButton { background-color: #ffd75e; border: 1px solid #c89600; border-radius: 3px; }";

// Does nothing when there is no bar or the action has no button on it. Unmarking sets an empty
// style sheet, which also removes any other style set on the button.
void SetMarked(QAction* action, QToolBar* bar, bool marked) {
    QWidget* button = bar != nullptr ? bar->widgetForAction(action) : nullptr;
    if (button == nullptr)
        return;
    button->setProperty(kMarkedProperty, marked);
    button->setStyleSheet(marked ? kMarkedStyle : "");
}

}  // namespace

TManagerLogging::TManagerLogging(platform::TimerService& timers, platform::Dialogs& dialogs, TQxMngrCfg& cfg,
                                 TManagerActions& actions, THost host, QWidget* owner)
    : QObject(owner),
      dialogs_(dialogs),
      cfg_(cfg),
      actions_(actions),
      host_(std::move(host)),
      logger_(timers),
      recordForm_(new TAutoRecordForm(dialogs, owner)),
      saveForm_(new TAutoSaveForm2(dialogs, owner)) {
    // Both dialogs show the logger's clock, not their own.
    recordForm_->Clock = [this] { return logger_.Clock(); };
    saveForm_->Clock = [this] { return logger_.Clock(); };
    logger_.Plan = [this] {
        const TAutoSaveParams& log = cfg_.Logging;
        return widgets::TResultsLogger::TPlan{log.AutoRecord, log.RecordStep, log.AutoSave, log.SaveStep};
    };
    logger_.Receiving = [this] { return host_.PortOpen(); };
    logger_.WriteRecord = [this](int number, int relativeTime, const std::tm& now) {
        WriteRecord(number, relativeTime, now);
    };
    // The auto-save goes into the work directory under DefaultConfigName(now) with ".cfg" added,
    // so each save time gives its own name.
    logger_.WriteAutoSave = [this](const std::tm& now) {
        host_.SaveConfiguration(platform::JoinPath(cfg_.WorkDir, meter1::DefaultConfigName(now) + ".cfg"));
    };
    logger_.OnBlink = [this](bool recordMarked, bool saveMarked) { ShowMarks(recordMarked, saveMarked); };
    // Deferred with `this` as context: the box runs its own event loop, and the report is dropped
    // if this object is gone first.
    logger_.OnFailed = [this](widgets::TLoggerChannel channel, const std::string& reason) {
        QTimer::singleShot(0, this, [this, channel, reason] { ShowFailure(channel, reason); });
    };

    // The buttons start out matching the saved settings.
    actions_.AutoRecordBtn->setChecked(cfg_.Logging.AutoRecord);
    actions_.AutoSaveBtn->setChecked(cfg_.Logging.AutoSave);
    connect(actions_.ARecordSet, &QAction::triggered, this, [this] { RecordDialog(); });
    connect(actions_.AAutoSaveSetup, &QAction::triggered, this, [this] { SaveDialog(); });
    connect(actions_.AutoRecordBtn, &QAction::triggered, this, [this](bool on) {
        cfg_.Logging.AutoRecord = on;
        logger_.RestartStreak(widgets::TLoggerChannel::Results);
    });
    connect(actions_.AutoSaveBtn, &QAction::triggered, this, [this](bool on) {
        cfg_.Logging.AutoSave = on;
        logger_.RestartStreak(widgets::TLoggerChannel::AutoSave);
    });
}

// Cleared before the members are destroyed, so the logger cannot call back into this object's
// buttons or boxes while it is torn down.
TManagerLogging::~TManagerLogging() {
    logger_.OnBlink = nullptr;
    logger_.OnFailed = nullptr;
}

std::string TManagerLogging::LogFile() const {
    return widgets::LogFilePath(cfg_.WorkDir, cfg_.Logging.FileName);
}

// A header is written only when the file does not exist yet, so the first record of a new file
// comes with its column line.
void TManagerLogging::WriteRecord(int number, int relativeTime, const std::tm& now) {
    const std::string line =
        ManagerLogRecord(cfg_.Logging, host_.Image(), host_.Precision(), {number, relativeTime, now});
    const std::string fileName = LogFile();
    if (platform::FileExists(fileName))
        widgets::AppendLogLines(fileName, {line});
    else
        widgets::AppendLogLines(fileName, {ManagerLogHeader(cfg_.Logging), line});
}

// Appended even to an existing file, so records after a column change follow a header of their
// own.
void TManagerLogging::WriteHeader() {
    logger_.WriteNow([this] { widgets::AppendLogLines(LogFile(), {ManagerLogHeader(cfg_.Logging)}); });
}

// The dialog works on copies. On accept, the whole Logging section and the work directory are
// taken, the results streak restarts, a header is written and the button is synced. On cancel,
// only the eight column flags are kept.
void TManagerLogging::RecordDialog() {
    TAutoSaveParams params = cfg_.Logging;
    std::string workDir = cfg_.WorkDir;
    const bool accepted = recordForm_->Execute(params, workDir);
    // The column boxes take effect at once, even when the dialog is cancelled.
    cfg_.Logging = accepted ? params : [&] {
        TAutoSaveParams columns = cfg_.Logging;
        columns.Number = params.Number;
        columns.Date = params.Date;
        columns.Time = params.Time;
        columns.RelativeTime = params.RelativeTime;
        columns.Temperature = params.Temperature;
        columns.Freq = params.Freq;
        columns.Koef = params.Koef;
        columns.Moisture = params.Moisture;
        return columns;
    }();
    if (!accepted)
        return;
    cfg_.WorkDir = workDir;
    logger_.RestartStreak(widgets::TLoggerChannel::Results);
    WriteHeader();
    actions_.AutoRecordBtn->setChecked(cfg_.Logging.AutoRecord);
}

// Only AutoSave and SaveStep are taken from the dialog; the record settings in `params` are left
// out even if the dialog changed them.
void TManagerLogging::SaveDialog() {
    TAutoSaveParams params = cfg_.Logging;
    std::string workDir = cfg_.WorkDir;
    if (!saveForm_->Execute(params, workDir))
        return;
    cfg_.Logging.AutoSave = params.AutoSave;
    cfg_.Logging.SaveStep = params.SaveStep;
    cfg_.WorkDir = workDir;
    logger_.RestartStreak(widgets::TLoggerChannel::AutoSave);
    actions_.AutoSaveBtn->setChecked(params.AutoSave);
}

void TManagerLogging::ShowMarks(bool recordMarked, bool saveMarked) {
    SetMarked(actions_.AutoRecordBtn, actions_.MainBar, recordMarked);
    SetMarked(actions_.AutoSaveBtn, actions_.MainBar, saveMarked);
}

// Reads back the property SetMarked set; false when the button is not on the bar.
bool TManagerLogging::Marked(bool recordButton) const {
    const QWidget* widget =
        actions_.MainBar->widgetForAction(recordButton ? actions_.AutoRecordBtn : actions_.AutoSaveBtn);
    return widget != nullptr && widget->property(kMarkedProperty).toBool();
}

// The caption is the channel's name from message table T1 in the current language, and `reason` is
// the text of the box.
void TManagerLogging::ShowFailure(widgets::TLoggerChannel channel, const std::string& reason) {
    const int caption = channel == widgets::TLoggerChannel::Results ? kAutoRecord : kAutoSave;
    dialogs_.ShowError(common::MessageText(common::MessageTable::T1, caption, language_), reason);
}

// The language is kept for failure boxes and passed on to both dialogs.
void TManagerLogging::ApplyLanguage(int language) {
    language_ = language;
    recordForm_->ApplyLanguage(language);
    saveForm_->ApplyLanguage(language);
}

}  // namespace zid::denvola
