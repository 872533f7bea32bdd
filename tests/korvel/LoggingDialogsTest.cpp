/*
 * Tests the results-log dialog, the auto-save dialog and the controls that bind both to tool-bar
 * actions and the station logger. Modal Execute calls are driven by WhenShown, which queues the
 * user's steps on the event loop before the dialog opens. File and message boxes come from
 * ScriptedDialogs, which records each one in its history. Every form and logger reads the fixed
 * clock, so proposed file names are predictable, and the controls tests move time only through
 * virtual timers advanced by Seconds.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "common/StationSettings.h"
#include "korvel/AutoSaveForm.h"
#include "korvel/AutoSaveSetForm.h"
#include "korvel/LogTestSupport.h"
#include "korvel/LoggingControls.h"
#include "korvel/StationLogger.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::korvel {
namespace {

/// Runs `user` once the modal dialog is up, as a user who fills it in and presses a button.
void WhenShown(const std::function<void()>& user) {
    // A zero-delay timer runs only when an event loop turns, which first happens inside the
    // dialog's modal loop; so the call must come before Execute, which blocks until the dialog
    // closes.
    QTimer::singleShot(0, user);
}

// Looks up a named child widget; a missing one records a failure that names it, but null is still
// returned to the caller.
template <typename T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class LogDialogTest : public logtest::LogFixture {
protected:
    // The form's clock is set before any test shows the form, since the proposed file names are
    // built from it.
    LogDialogTest() {
        common::DefaultConfig(cfg);
        form.Clock = logtest::FixedTime;
    }

    // Declared before form, which is constructed with a reference to it; members are built in
    // declaration order.
    platform::ScriptedDialogs dialogs;
    common::TNdxCfg cfg;
    TAutoSaveForm form{dialogs};
};

TEST_F(LogDialogTest, ShowsTheParamsWithAPreviewOfHeaderAndFile) {
    cfg.Logging.FileName = "run";
    // With the default columns the header preview is each column name followed by the list
    // separator, and the label joins directory, name and .csv.
    form.ShowParams(cfg.Logging, "/logs");
    EXPECT_EQ(Child<QSpinBox>(form, "IntrvEdit")->value(), 10);
    EXPECT_EQ(Child<QLineEdit>(form, "Header")->text(), "RTime,W,");
    EXPECT_TRUE(Child<QLineEdit>(form, "Header")->isReadOnly());
    EXPECT_EQ(Child<QLabel>(form, "Label5")->text(), "/logs/run.csv");

    // Each tick box updates the preview at once: number on, rate on and moisture off give
    // N,RTime,K, with the number column placed before the time.
    Child<QCheckBox>(form, "NumberBox")->setChecked(true);
    Child<QCheckBox>(form, "KoefBox")->setChecked(true);
    Child<QCheckBox>(form, "MoistureBox")->setChecked(false);
    EXPECT_EQ(Child<QLineEdit>(form, "Header")->text(), "N,RTime,K,");
    // An empty name is not refused; the preview still shows the bare extension after the
    // directory.
    Child<QLineEdit>(form, "NameEdit")->setText("");
    EXPECT_EQ(Child<QLabel>(form, "Label5")->text(), "/logs/.csv");
}

TEST_F(LogDialogTest, OkTakesTheValuesAndSwitchesLoggingOnCancelKeepsThem) {
    std::string directory = "/logs";
    // Queued before Execute, these steps run inside its loop; accepting copies every field into
    // the parameters and switches logging on.
    WhenShown([this] {
        Child<QSpinBox>(form, "IntrvEdit")->setValue(7);
        Child<QCheckBox>(form, "TemperatureBox")->setChecked(true);
        Child<QLineEdit>(form, "NameEdit")->setText("batch 12");
        form.accept();
    });
    ASSERT_TRUE(form.Execute(cfg.Logging, directory));
    EXPECT_TRUE(cfg.Logging.Enable);
    EXPECT_EQ(cfg.Logging.Period, 7);
    EXPECT_TRUE(cfg.Logging.Temperature);
    EXPECT_EQ(cfg.Logging.FileName, "batch 12");
    // Without Browse the directory argument comes back untouched.
    EXPECT_EQ(directory, "/logs");

    // Rejection must leave the whole parameter set as it was, not only the fields that were
    // touched.
    const common::TLogParams before = cfg.Logging;
    WhenShown([this] {
        Child<QSpinBox>(form, "IntrvEdit")->setValue(99);
        Child<QCheckBox>(form, "DateBox")->setChecked(true);
        form.reject();
    });
    EXPECT_FALSE(form.Execute(cfg.Logging, directory));
    EXPECT_EQ(cfg.Logging, before);
}

TEST_F(LogDialogTest, BrowseOpensInTheLogDirectoryWithAProposedName) {
    std::string directory = Dir();
    form.ShowParams(cfg.Logging, directory);
    // The scripted dialog answers the next file dialog with this path.
    dialogs.QueueFile("/data/trials/Kiln 3.csv");
    Child<QPushButton>(form, "Button1")->click();
    ASSERT_EQ(dialogs.History().size(), 1u);
    EXPECT_EQ(dialogs.History()[0].kind, "open");
    EXPECT_EQ(dialogs.History()[0].title, "Open");
    // The open dialog is seeded with the log directory and a name built from the fixed clock's
    // date.
    EXPECT_EQ(dialogs.History()[0].text, PathOf("Results_25_03_2021.csv"));
    // The chosen path is split: its base name without .csv goes to the name field, the full path
    // to the preview label.
    EXPECT_EQ(Child<QLineEdit>(form, "NameEdit")->text(), "Kiln 3");
    EXPECT_EQ(Child<QLabel>(form, "Label5")->text(), "/data/trials/Kiln 3.csv");
    // TakeParams writes the chosen directory back through its directory argument.
    form.TakeParams(cfg.Logging, directory);
    EXPECT_EQ(directory, "/data/trials");
    EXPECT_EQ(cfg.Logging.FileName, "Kiln 3");

    Child<QPushButton>(form, "Button1")->click();  // cancelled: nothing changes
    EXPECT_EQ(Child<QLineEdit>(form, "NameEdit")->text(), "Kiln 3");
}

TEST_F(LogDialogTest, TextsFollowTheLanguage) {
    // Language 0 sets the English texts; the window stays a tool window that does not stay on top.
    form.ApplyLanguage(0);
    EXPECT_EQ(form.windowTitle(), "AutoRecord");
    EXPECT_EQ(Child<QCheckBox>(form, "NumberBox")->text(), "Index");
    EXPECT_EQ(Child<QCheckBox>(form, "FreqBox")->text(), "Resonant frequency");
    EXPECT_EQ(Child<QCheckBox>(form, "KoefBox")->text(), "Deceleration rate");
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QStringList groups;
    // Group titles are compared in the order findChildren returns them.
    for (const QGroupBox* group : form.findChildren<QGroupBox*>())
        groups << group->title();
    EXPECT_EQ(groups, (QStringList{"Record control", "Record content", "File for storing results"}));
    EXPECT_EQ(Child<QPushButton>(form, "Button1")->text(), "Browse...");
    // Language 1 replaces the same texts.
    form.ApplyLanguage(1);
    EXPECT_NE(form.windowTitle(), "AutoRecord");
    EXPECT_EQ(Child<QPushButton>(form, "Button1")->text(), "Обзор...");
}

class AutoSaveDialogTest : public logtest::LogFixture {
protected:
    // This dialog is built without scripted dialogs; only its clock is fixed, for the example
    // name.
    AutoSaveDialogTest() {
        common::DefaultConfig(cfg);
        form.Clock = logtest::FixedTime;
    }

    common::TNdxCfg cfg;
    TAutoSaveSetForm form;
};

TEST_F(AutoSaveDialogTest, ShowsSwitchStepDirectoryAndAnExampleName) {
    cfg.Logging.AutoSave = true;
    cfg.Logging.SaveStep = 2;  // below the dialog's range: shown as its minimum
    form.ShowParams(cfg.Logging, "/data/work");
    EXPECT_TRUE(Child<QCheckBox>(form, "AutoSaveBox")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(form, "AutoSaveEdit")->value(), 5);
    EXPECT_EQ(Child<QLabel>(form, "Label5")->text(), "/data/work");
    // The example name is Conf_ followed by the fixed clock's date and time, each part joined by
    // underscores, and the field cannot be edited.
    EXPECT_EQ(Child<QLineEdit>(form, "NameEdit")->text(), "Conf_25_03_2021_14_05_10.cfg");
    EXPECT_TRUE(Child<QLineEdit>(form, "NameEdit")->isReadOnly());
    form.ApplyLanguage(0);
    EXPECT_EQ(form.windowTitle(), "AutoSave");
    EXPECT_EQ(Child<QCheckBox>(form, "AutoSaveBox")->text(), "Activate");
}

TEST_F(AutoSaveDialogTest, OkTakesSwitchAndStepCancelKeepsThem) {
    WhenShown([this] {
        Child<QCheckBox>(form, "AutoSaveBox")->setChecked(true);
        Child<QSpinBox>(form, "AutoSaveEdit")->setValue(300);
        form.accept();
    });
    ASSERT_TRUE(form.Execute(cfg.Logging, cfg.WorkDir));
    // OK copies the switch and the step; the step of 300 is taken as typed.
    EXPECT_TRUE(cfg.Logging.AutoSave);
    EXPECT_EQ(cfg.Logging.SaveStep, 300);
    EXPECT_FALSE(cfg.Logging.Enable);  // the results log is not this dialog's business

    WhenShown([this] {
        Child<QCheckBox>(form, "AutoSaveBox")->setChecked(false);
        form.reject();
    });
    // Cancel keeps AutoSave on although the box was unchecked inside the dialog.
    EXPECT_FALSE(form.Execute(cfg.Logging, cfg.WorkDir));
    EXPECT_TRUE(cfg.Logging.AutoSave);
}

/// The logging controls of a station on a silent line: actions on a tool bar, both dialogs,
/// scripted message boxes.
class LoggingControlsTest : public logtest::LogFixture {
protected:
    // Log and work files both go to the fixture's directory. The two register values are what the
    // logger writes: a moisture word of 1234 appears in records as 12.34.
    LoggingControlsTest() {
        common::DefaultConfig(cfg);
        cfg.AutoRecordDir = Dir();
        cfg.WorkDir = Dir();
        cfg.ReceiveMode = true;
        cfg.Logging.FileName = "run";
        logger.Clock = logtest::FixedTime;
        recordForm.Clock = logtest::FixedTime;
        saveForm.Clock = logtest::FixedTime;
        comm.MeterImage[meter1::reg::FirmwareVersion] = 20;
        comm.MeterImage[meter1::reg::Moisture] = 1234;
        comm.Open("COM1");
    }

    void Seconds(int count) {
        // Virtual time moves in whole seconds; processEvents then delivers whatever the timer
        // handlers queued.
        timers.Advance(count * 1000);
        QApplication::processEvents();
    }

    /// The actions as the main window builds them: disabled until logging is bound to them.
    static TLoggingActions DisabledActions(QToolBar& bar) {
        // Each action is parented to the bar, which owns and deletes them; only the two button
        // actions are added to it.
        TLoggingActions actions{new QAction("AutoRecord...", &bar), new QAction("AutoSave...", &bar),
                                new QAction("AutoRecord", &bar), new QAction("AutoSave", &bar), &bar};
        for (QAction* action :
             {actions.AAutoRecord, actions.AAutoSave, actions.AutoRecordBtn, actions.AutoSaveBtn})
            action->setEnabled(false);
        bar.addAction(actions.AutoRecordBtn);
        bar.addAction(actions.AutoSaveBtn);
        return actions;
    }

    // Declaration order is construction order: timers and the line come before comm, comm and cfg
    // before the logger, and the actions and both forms before the controls that bind them.
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    meter1::TZidurivaComm comm{line, timers};
    common::TNdxCfg cfg;
    TStationLogger logger{timers, comm, cfg};
    platform::ScriptedDialogs dialogs;
    TAutoSaveForm recordForm{dialogs};
    TAutoSaveSetForm saveForm;
    QToolBar bar;
    TLoggingActions actions = DisabledActions(bar);
    TLoggingControls controls{logger, cfg, actions, recordForm, saveForm, dialogs};
};

TEST_F(LoggingControlsTest, OkInTheLogDialogWritesAHeaderEachTimeAndPressesTheButton) {
    // Constructing the controls is what enables all four actions.
    for (QAction* action :
         {actions.AAutoRecord, actions.AAutoSave, actions.AutoRecordBtn, actions.AutoSaveBtn})
        EXPECT_TRUE(action->isEnabled());
    // Two OKs append a second header rather than replacing the file.
    for (int press = 0; press < 2; ++press) {
        WhenShown([this] { recordForm.accept(); });
        actions.AAutoRecord->trigger();
    }
    EXPECT_EQ(ReadFile(PathOf("run.csv")), "RTime,W,\r\nRTime,W,\r\n");
    EXPECT_TRUE(actions.AutoRecordBtn->isChecked());
    EXPECT_TRUE(logger.Logging());
    // With the default period of 10 seconds the first record comes after ten: relative time 10,
    // moisture 1234/100 = 12.34, each field closed by the list separator.
    Seconds(10);
    EXPECT_EQ(ReadFile(PathOf("run.csv")), "RTime,W,\r\nRTime,W,\r\n10,12.34,\r\n");

    actions.AutoRecordBtn->trigger();  // the tool button switches it off
    EXPECT_FALSE(logger.Logging());
}

TEST_F(LoggingControlsTest, OkInTheAutosaveDialogSwitchesItAndTheButtonFollows) {
    WhenShown([this] {
        Child<QCheckBox>(saveForm, "AutoSaveBox")->setChecked(true);
        Child<QSpinBox>(saveForm, "AutoSaveEdit")->setValue(5);
        saveForm.accept();
    });
    actions.AAutoSave->trigger();
    EXPECT_TRUE(logger.AutoSave());
    EXPECT_TRUE(actions.AutoSaveBtn->isChecked());
    Seconds(5);
    EXPECT_TRUE(std::filesystem::exists(PathOf("Conf_25_03_2021_14_05_10.cfg")));
    actions.AutoSaveBtn->trigger();
    EXPECT_FALSE(logger.AutoSave());
}

TEST_F(LoggingControlsTest, TheButtonsBlinkWhileOn) {
    // Switched on by the tool button alone, without the dialog.
    actions.AutoRecordBtn->trigger();
    ASSERT_TRUE(logger.Logging());
    std::vector<bool> marks;
    // The mark toggles once a second, starting marked after the first second: on, off, on, off
    // over four seconds.
    for (int i = 0; i < 4; ++i) {
        Seconds(1);
        marks.push_back(TLoggingControls::Marked(actions.AutoRecordBtn, &bar));
    }
    EXPECT_EQ(marks, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(TLoggingControls::Marked(actions.AutoSaveBtn, &bar));
    // Turning it off between two ticks must also clear the mark.
    Seconds(1);
    actions.AutoRecordBtn->trigger();
    Seconds(1);
    EXPECT_FALSE(TLoggingControls::Marked(actions.AutoRecordBtn, &bar));  // off: never left marked
}

TEST_F(LoggingControlsTest, AnUnwritableLogShowsOneBoxPerStreak) {
    // A directory that does not exist makes every one-second write fail.
    cfg.AutoRecordDir = PathOf("missing");
    cfg.Logging.Period = 1;
    controls.ApplyLanguage(0);
    actions.AutoRecordBtn->trigger();
    Seconds(10);
    // Ten failing writes in a row bring a single box, titled in the applied language, whose text
    // names the file.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.History().back().title, "AutoRecord");
    EXPECT_NE(dialogs.Messages()[0].find(PathOf("missing/run.csv")), std::string::npos);

    std::filesystem::create_directories(PathOf("missing"));
    // Once the directory exists the next write succeeds without a box and starts with a header,
    // followed by records at 11, 12 and 13 seconds; the failed ticks leave no lines.
    Seconds(3);
    EXPECT_EQ(dialogs.Messages().size(), 1u);  // recovered silently
    EXPECT_EQ(ReadFile(PathOf("missing/run.csv")), "RTime,W,\r\n11,12.34,\r\n12,12.34,\r\n13,12.34,\r\n");
}

}  // namespace
}  // namespace zid::korvel
