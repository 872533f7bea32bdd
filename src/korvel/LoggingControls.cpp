/*
 * Ties the station logger to its menu actions and toolbar buttons. The constructor enables the
 * four actions, makes the two toolbar buttons checkable with the logger's current states, and
 * sends triggers either to the logger or to the record and save dialogs. The logger's OnBlink and
 * OnFailed callbacks point back into this object and are cleared in the destructor. Failures are
 * shown through a zero-delay timer, so the error dialog opens from the event loop and not inside
 * the logger's own call.
 */
#include "korvel/LoggingControls.h"

#include <QAction>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include "common/MessageTables.h"
#include "common/StationSettings.h"
#include "korvel/AutoSaveForm.h"
#include "korvel/AutoSaveSetForm.h"
#include "platform/Dialogs.h"

namespace zid::korvel {
namespace {

constexpr int kAutoSave = 144;    // "AutoSave"
constexpr int kAutoRecord = 164;  // "AutoRecord"

constexpr char kMarkedProperty[] = "marked";
// An amber face that shows through every desktop style, checked or not.
constexpr char kMarkedStyle[] =
    "QToolButton { background-color: #ffd75e; border: 1px solid #c89600; border-radius: 3px; }";

void SetMarked(QAction* action, QToolBar* bar, bool marked) {
    // With no bar, or with the action not on the bar, nothing is marked.
    QWidget* button = bar ? bar->widgetForAction(action) : nullptr;
    if (!button)
        return;
    // The property lets Marked read the state back; an empty style sheet returns the button to the
    // desktop style's look.
    button->setProperty(kMarkedProperty, marked);
    button->setStyleSheet(marked ? kMarkedStyle : "");
}

}  // namespace

TLoggingControls::TLoggingControls(TStationLogger& logger, common::TNdxCfg& cfg,
                                   const TLoggingActions& actions, TAutoSaveForm& recordForm,
                                   TAutoSaveSetForm& saveForm, platform::Dialogs& dialogs, QObject* parent)
    : QObject(parent),
      logger_(logger),
      cfg_(cfg),
      actions_(actions),
      recordForm_(recordForm),
      saveForm_(saveForm),
      dialogs_(dialogs) {
    for (QAction* action :
         {actions_.AAutoRecord, actions_.AAutoSave, actions_.AutoRecordBtn, actions_.AutoSaveBtn})
        action->setEnabled(true);
    actions_.AutoRecordBtn->setCheckable(true);
    actions_.AutoSaveBtn->setCheckable(true);
    actions_.AutoRecordBtn->setChecked(logger_.Logging());
    actions_.AutoSaveBtn->setChecked(logger_.AutoSave());

    connect(actions_.AAutoRecord, &QAction::triggered, this, [this] { RecordDialog(); });
    connect(actions_.AAutoSave, &QAction::triggered, this, [this] { SaveDialog(); });
    connect(actions_.AutoRecordBtn, &QAction::triggered, this, [this](bool on) { logger_.SetLogging(on); });
    connect(actions_.AutoSaveBtn, &QAction::triggered, this, [this](bool on) { logger_.SetAutoSave(on); });
    logger_.OnBlink = [this](bool recordMarked, bool saveMarked) { ShowMarks(recordMarked, saveMarked); };
    logger_.OnFailed = [this](TLoggerChannel channel, const std::string& reason) {
        // channel and reason are captured by value so that they outlive the logger's call; because
        // the timer's context is this, the call is dropped if this object is gone before it fires.
        QTimer::singleShot(0, this, [this, channel, reason] { ShowFailure(channel, reason); });
    };
}

TLoggingControls::~TLoggingControls() {
    // Cleared so that the logger cannot call into a destroyed object.
    logger_.OnBlink = nullptr;
    logger_.OnFailed = nullptr;
}

void TLoggingControls::RecordDialog() {
    // The dialog works on copies, so cfg_ changes only when the user accepts.
    common::TLogParams params = cfg_.Logging;
    std::string directory = cfg_.AutoRecordDir;
    if (!recordForm_.Execute(params, directory))
        return;
    cfg_.Logging = params;
    cfg_.AutoRecordDir = directory;
    logger_.SetLogging(cfg_.Logging.Enable);
    // The header is written only after the new settings are in cfg_ and logging has been switched
    // to match them.
    logger_.WriteHeader();
    actions_.AutoRecordBtn->setChecked(cfg_.Logging.Enable);
}

void TLoggingControls::SaveDialog() {
    common::TLogParams params = cfg_.Logging;
    if (!saveForm_.Execute(params, cfg_.WorkDir))
        return;
    // Only SaveStep is stored in cfg_.Logging; the AutoSave flag goes to the logger and to the
    // button.
    cfg_.Logging.SaveStep = params.SaveStep;
    logger_.SetAutoSave(params.AutoSave);
    actions_.AutoSaveBtn->setChecked(params.AutoSave);
}

void TLoggingControls::ShowMarks(bool recordMarked, bool saveMarked) {
    SetMarked(actions_.AutoRecordBtn, actions_.Bar, recordMarked);
    SetMarked(actions_.AutoSaveBtn, actions_.Bar, saveMarked);
}

bool TLoggingControls::Marked(QAction* button, const QToolBar* bar) {
    const QWidget* widget = bar ? bar->widgetForAction(button) : nullptr;
    return widget && widget->property(kMarkedProperty).toBool();
}

void TLoggingControls::ShowFailure(TLoggerChannel channel, const std::string& reason) {
    // The results channel takes the AutoRecord caption; any other channel takes AutoSave.
    const int caption = channel == TLoggerChannel::Results ? kAutoRecord : kAutoSave;
    dialogs_.ShowError(common::MessageText(common::MessageTable::T1, caption, language_), reason);
}

}  // namespace zid::korvel
