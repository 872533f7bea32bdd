/*
 * Tests the progress window shown during a long meter job. Progress(percent) shows the window,
 * clamps the gauge to 0..100 and picks the label and caption for the current language. Abort stays
 * enabled below 100 and Close from 100 on. Abort calls the owner's callback and shows the text it
 * returns. Fail shows a reason and leaves only Close. Closing hides the window and resets it to 0,
 * but while a job runs neither the window manager nor Escape can hide it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "widgets/ProcessForm.h"

namespace zid::widgets {
namespace {

// Counts how often the abort callback runs, so each test can tell whether a job was stopped; the
// returned string is the text the form must show after Abort.
struct ProcessFormFixture : testing::Test {
    int aborts = 0;
    TProcessForm form{[this] {
        ++aborts;
        return QString("Aborted: the command already on the line may still take effect.");
    }};

    // The helpers look children up by object name; findChild returns null for a renamed widget, so
    // a rename in the form makes these tests crash rather than fail cleanly.
    QLabel* Label() { return form.findChild<QLabel*>("Label"); }
    QProgressBar* Gauge() { return form.findChild<QProgressBar*>("Gauge"); }
    QPushButton* Abort() { return form.findChild<QPushButton*>("AbortBtn"); }
    QPushButton* Close() { return form.findChild<QPushButton*>("CloseBtn"); }
};

TEST_F(ProcessFormFixture, ProgressShowsTheWindowWithTheTextsOfTheJobState) {
    struct Case {
        int percent;
        int language;
        int gauge;
        QString label;
        bool abortEnabled;
        QString caption;
    };
    // -5 shows a gauge of 0 and 130 shows 100. Abort is enabled exactly while the percent is below
    // 100, and Close exactly when it is not.
    const std::vector<Case> cases = {
        {0, 0, 0, "Attention! Loading process in progress", true, "Loading process"},
        {37, 0, 37, "Attention! Loading process in progress", true, "Loading process"},
        {99, 1, 99, "Внимание! Идёт процесс загрузки конфигурации", true, "Ход загрузки"},
        {100, 0, 100, "Loading process is over", false, "Loading process"},
        {100, 1, 100, "Загрузка завершена", false, "Ход загрузки"},
        {130, 0, 100, "Loading process is over", false, "Loading process"},  // never past the gauge
        {-5, 0, 0, "Attention! Loading process in progress", true, "Loading process"},
    };
    // One form is reused without closing, so each Progress call must rebuild the gauge, texts and
    // buttons from the new percent alone, not from the previous case.
    for (const Case& c : cases) {
        form.ApplyLanguage(c.language);
        form.Progress(c.percent);
        EXPECT_TRUE(form.isVisible()) << c.percent;
        EXPECT_EQ(Gauge()->value(), c.gauge) << c.percent;
        EXPECT_EQ(Label()->text(), c.label) << c.percent;
        EXPECT_EQ(form.windowTitle(), c.caption) << c.percent;
        EXPECT_EQ(Abort()->isEnabled(), c.abortEnabled) << c.percent;
        EXPECT_EQ(Close()->isEnabled(), !c.abortEnabled) << c.percent;
    }
    // The buttons follow the language; the Russian captions stay as users know them.
    EXPECT_EQ(Abort()->text(), "Abort");
    form.ApplyLanguage(1);
    EXPECT_EQ(Abort()->text(), "Прекратить");
    EXPECT_EQ(Close()->text(), "Закрыть");
    form.ApplyLanguage(2);
    EXPECT_EQ(Close()->text(), "Schließen");
    // Neither Progress nor a language switch may call the abort callback.
    EXPECT_EQ(aborts, 0);
}

TEST_F(ProcessFormFixture, AbortStopsTheJobAndSaysWhatMayStillReachTheMeter) {
    form.Progress(40);
    // At 40 % the click runs the callback once; the window then stays up with the callback's text
    // until Close, which resets the percent and the gauge to 0.
    Abort()->click();
    EXPECT_EQ(aborts, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Label()->text(), "Aborted: the command already on the line may still take effect.");
    EXPECT_FALSE(Abort()->isEnabled());
    Close()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Percent(), 0);
    EXPECT_EQ(Gauge()->value(), 0);
}

TEST_F(ProcessFormFixture, AFailedJobStaysOnScreenWithItsReasonUntilClosed) {
    form.Progress(18);
    form.Fail("The meter did not accept the values; the job has ended.");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Label()->text(), "The meter did not accept the values; the job has ended.");
    EXPECT_FALSE(Abort()->isEnabled());
    EXPECT_TRUE(Close()->isEnabled());
    // Once the job has failed it no longer counts as running, so reject hides the window.
    form.reject();
    EXPECT_FALSE(form.isVisible());
    // The failure text must not survive into the next job.
    form.Progress(0);  // the next job starts afresh
    EXPECT_EQ(Label()->text(), "Attention! Loading process in progress");
}

TEST_F(ProcessFormFixture, CloseHidesAndResetsWithoutStoppingAnything) {
    form.Progress(100);
    Close()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(aborts, 0);
    EXPECT_EQ(Gauge()->value(), 0);
    // Close resets the window to 0 %, which re-enables Abort, without calling the callback.
    EXPECT_TRUE(Abort()->isEnabled());  // reset to p = 0
    form.Progress(10);                  // the next job shows it again
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ProcessFormFixture, ARunningJobIsNeverHiddenByTheWindowManagerOrEscape) {
    form.Progress(50);
    // At 50 % both close and reject are refused; at 100 the same close hides the window.
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.reject();
    EXPECT_TRUE(form.isVisible());
    form.Progress(100);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(aborts, 0);
}

TEST(ProcessForm, AboveItsOwnerWithoutSystemButtonsCentredOnIt) {
    QWidget owner;
    owner.setGeometry(200, 150, 800, 600);
    owner.show();
    TProcessForm form({}, &owner);
    // Above its owner as a dialog, never above every window of the desktop and the owner's boxes.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.parentWidget(), &owner);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    form.Progress(30);
    // Centred means the frame centres of form and owner differ by at most 4 pixels, counting both
    // axes.
    const QPoint offset = form.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4);
    // With an empty callback, Abort has nothing to stop and hides the window.
    form.findChild<QPushButton*>("AbortBtn")->click();  // an owner without an abort callback
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace zid::widgets
