#pragma once
#include <QObject>
#include <string>

#include "korvel/StationLogger.h"

class QAction;
class QToolBar;

namespace zid::common {
struct TNdxCfg;
}
namespace zid::platform {
class Dialogs;
}

namespace zid::korvel {

class TAutoSaveForm;
class TAutoSaveSetForm;

/// The main window's actions of logging and autosave.
struct TLoggingActions {
    QAction* AAutoRecord = nullptr;    ///< opens the log dialog
    QAction* AAutoSave = nullptr;      ///< opens the autosave dialog
    QAction* AutoRecordBtn = nullptr;  ///< checkable: logging on or off
    QAction* AutoSaveBtn = nullptr;    ///< checkable: autosave on or off
    QToolBar* Bar = nullptr;           ///< the tool bar that shows the two buttons
};

/// Binds the logger to the station's window: the two dialogs behind their actions, the tool
/// buttons that switch and blink, and an error box for the first failure of each streak (shown
/// after the timer tick, so a box never runs inside one).
class TLoggingControls : public QObject {
public:
    /// Enables the four actions. Everything passed in must outlive this object.
    TLoggingControls(TStationLogger& logger, common::TNdxCfg& cfg, const TLoggingActions& actions,
                     TAutoSaveForm& recordForm, TAutoSaveSetForm& saveForm, platform::Dialogs& dialogs,
                     QObject* parent = nullptr);
    ~TLoggingControls() override;

    /// The captions of the error boxes.
    void ApplyLanguage(int language) { language_ = language; }

    /// The marked look of a tool button, as it blinks.
    static bool Marked(QAction* button, const QToolBar* bar);

private:
    void RecordDialog();
    void SaveDialog();
    void ShowMarks(bool recordMarked, bool saveMarked);
    void ShowFailure(TLoggerChannel channel, const std::string& reason);

    TStationLogger& logger_;
    common::TNdxCfg& cfg_;
    TLoggingActions actions_;
    TAutoSaveForm& recordForm_;
    TAutoSaveSetForm& saveForm_;
    platform::Dialogs& dialogs_;
    int language_ = 0;
};

}  // namespace zid::korvel
