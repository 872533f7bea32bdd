/*
 * Tests three small windows on their own, with no meter behind them: the message log, the About
 * window and the smoothing parameters dialog. The message log is checked for its thousand-line
 * limit, its clear button and close hook, its texts in four languages and its scrolling when
 * shown. The smoothing dialog is modal, so the fixture queues the user's actions on a zero-delay
 * timer, and they run inside the event loop that Execute starts. Each window is built fresh in
 * every test, so no state carries over between them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include "korvel/DazAboutForm.h"
#include "korvel/GlissForm.h"
#include "korvel/NdxMessageForm.h"

namespace zid::korvel {
namespace {

// The log keeps 1000 lines. The 1001st line empties it and is itself not kept, so the count drops
// to 0 rather than 1.
TEST(NdxMessageForm, EmptiesItselfAfterMoreThanAThousandLines) {
    TNdxMessageForm form;
    auto* memo = form.findChild<QPlainTextEdit*>("Msg");
    for (int i = 1; i <= 1000; ++i)
        form.AddMessage(QString("line %1").arg(i));
    EXPECT_EQ(form.LineCount(), 1000);
    EXPECT_EQ(memo->document()->blockCount(), 1000);
    EXPECT_TRUE(memo->toPlainText().endsWith("line 1000"));
    form.AddMessage("line 1001");
    EXPECT_EQ(form.LineCount(), 0);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    form.AddMessage("");  // an empty text is a line too
    form.AddMessage("after");
    EXPECT_EQ(form.LineCount(), 2);
}

// Closing hides the window and calls OnClose exactly once.
TEST(NdxMessageForm, ClearButtonAndCloseAsTheUserDoes) {
    TNdxMessageForm form;
    int closed = 0;
    form.OnClose = [&] { ++closed; };
    form.show();
    form.AddMessage("Файл \"a.cfg\" успешно открыт.");
    form.findChild<QPushButton*>("ClrBtn")->click();
    EXPECT_EQ(form.LineCount(), 0);
    EXPECT_TRUE(form.findChild<QPlainTextEdit*>("Msg")->toPlainText().isEmpty());
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closed, 1);
}

TEST(NdxMessageForm, TextsInEveryLanguage) {
    TNdxMessageForm form;
    auto* button = form.findChild<QPushButton*>("ClrBtn");
    const struct {
        int language;
        const char* title;
        const char* button;
    } cases[] = {{0, "Messages", "Remove messages"},
                 {1, "Сообщения", "Удалить сообщения"},
                 {2, "Meldungen", "Meldungen löschen"},
                 {3, "消息", "删除消息"}};
    for (const auto& c : cases) {
        form.ApplyLanguage(c.language);
        EXPECT_EQ(form.windowTitle(), c.title);
        EXPECT_EQ(button->text(), c.button);
    }
}

// The cursor and scroll bar are first moved to the top, so the check proves that show itself moves
// to the last line. processEvents lets the layout set the scroll range, and the maximum above zero
// keeps the check from passing on an empty range.
TEST(NdxMessageForm, ShowingItScrollsToTheNewestLine) {
    TNdxMessageForm form;
    form.resize(300, 150);
    for (int line = 0; line < 200; ++line)
        form.AddMessage(QString("line %1").arg(line));
    auto* memo = form.findChild<QPlainTextEdit*>("Msg");
    memo->moveCursor(QTextCursor::Start);  // where the user left it, or where it starts
    memo->verticalScrollBar()->setValue(0);
    form.show();
    QApplication::processEvents();
    EXPECT_GT(memo->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
}

TEST(DazAboutForm, TitleVersionAndMakerLines) {
    TDazAboutForm form;
    form.ApplyLanguage(1);
    EXPECT_EQ(form.windowTitle(), "О программе");
    EXPECT_EQ(form.findChild<QLabel*>("ProgramTitle")->text(), "Korvel 4.3");
    const QString memo = form.findChild<QTextEdit*>("Memo")->toPlainText();
    EXPECT_TRUE(memo.startsWith("Программа Korvel предназначена для работы с влагомерами NORDAX-Tamrik"));
    EXPECT_EQ(memo.split('\n').size(), 5);  // the purpose, a gap and three maker lines
    EXPECT_TRUE(form.findChild<QTextEdit*>("Memo")->isReadOnly());
    form.ApplyLanguage(0);
    EXPECT_EQ(form.windowTitle(), "About");
}

struct GlissFormFixture : testing::Test {
    TGlissForm form;
    QSpinBox* Factor() { return form.findChild<QSpinBox*>("GlissFactorEdit"); }
    QCheckBox* Box(const char* name) { return form.findChild<QCheckBox*>(name); }

    /// Runs the modal dialog, lets `user` change it, then presses OK or Cancel.
    bool RunDialog(TSmoothingParams& params, std::function<void()> user, bool ok) {
        QTimer::singleShot(0, &form, [&, user, ok] {
            user();
            ok ? form.accept() : form.reject();
        });
        return form.Execute(params);
    }
};

// On OK, all four fields are taken back from the widgets. The order is factor, attenuation,
// reflected, falling.
TEST_F(GlissFormFixture, ShowsTheParametersAndTakesThemBackOnOk) {
    TSmoothingParams params{12, false, true, false};
    const bool accepted = RunDialog(
        params,
        [this] {
            EXPECT_EQ(Factor()->value(), 12);
            EXPECT_FALSE(Box("AttBox")->isChecked());
            EXPECT_TRUE(Box("ReflBox")->isChecked());
            EXPECT_FALSE(Box("FallBox")->isChecked());
            Factor()->setValue(30);
            Box("FallBox")->setChecked(true);
        },
        true);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(params, (TSmoothingParams{30, false, true, true}));
}

// On Cancel, Execute returns false and params keeps every value, whatever was changed in the
// widgets.
TEST_F(GlissFormFixture, CancelChangesNothing) {
    TSmoothingParams params{5, true, false, false};
    const bool accepted = RunDialog(
        params,
        [this] {
            Factor()->setValue(99);
            Box("AttBox")->setChecked(false);
        },
        false);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(params, (TSmoothingParams{5, true, false, false}));
}

// ShowParams clamps the factor into 1..100: 0 becomes 1 and 250 becomes 100.
TEST_F(GlissFormFixture, FactorStaysInsideOneToHundred) {
    form.ShowParams({0, true, false, false});
    EXPECT_EQ(form.Params().Factor, 1);
    form.ShowParams({250, true, false, false});
    EXPECT_EQ(form.Params().Factor, 100);
}

TEST_F(GlissFormFixture, TextsFromTheTablesAndTheFixedGroupCaption) {
    form.ApplyLanguage(0);
    EXPECT_EQ(form.windowTitle(), "Smooth spectr");
    EXPECT_EQ(Box("AttBox")->text(), "Attenuation");
    EXPECT_EQ(Box("ReflBox")->text(), "Reflected wave");
    EXPECT_EQ(Box("FallBox")->text(), "Falling wave");
    EXPECT_EQ(form.findChild<QGroupBox*>()->title(), "What to smooth");
    form.ApplyLanguage(1);
    EXPECT_EQ(form.findChild<QGroupBox*>()->title(), "Что сглаживать");  // as users know it
    form.ApplyLanguage(0);
    bool pointsLabel = false;
    // The points label has no object name here, so it is found by scanning every label for its
    // English text.
    for (QLabel* label : form.findChildren<QLabel*>())
        pointsLabel = pointsLabel || label->text() == "Points for smooth";
    EXPECT_TRUE(pointsLabel);
}

}  // namespace
}  // namespace zid::korvel
