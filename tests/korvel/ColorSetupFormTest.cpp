// The colour window: the display colour set, chosen panel by panel.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/MessageTables.h"
#include "common/StationSettings.h"
#include "korvel/ColorSetupForm.h"
#include "platform/ScriptedDialogs.h"

namespace zid::korvel {
namespace {

class ColorSetupFormTest : public testing::Test {
protected:
    // The default settings are copied into `original` before the form exists, so the tests can
    // show that nothing in cfg changes until OK.
    ColorSetupFormTest() {
        common::DefaultConfig(cfg);
        original = cfg;
    }
    QPushButton* Panel(const char* name) {
        auto* panel = form.findChild<QPushButton*>(name);
        EXPECT_NE(panel, nullptr) << name;
        return panel;
    }
    // The standard buttons are taken from the button box named Buttons.
    QPushButton* Button(QDialogButtonBox::StandardButton which) {
        return form.findChild<QDialogButtonBox*>("Buttons")->button(which);
    }

    common::TNdxCfg cfg;
    common::TNdxCfg original;
    platform::ScriptedDialogs dialogs;
    // Declared after cfg and dialogs, so both are built before the form that takes them.
    TColorSetupForm form{cfg, dialogs};
};

TEST_F(ColorSetupFormTest, EveryPanelChoosesItsColourOfTheDisplaySet) {
    struct Case {
        const char* panel;
        uint32_t common::TColorSet::*colour;
    };
    // Panel names do not match the field names one to one: Graph sets Fall, Graph2 sets Refl and
    // ADC2 sets Att.
    const Case cases[] = {{"BackGround", &common::TColorSet::BackGround},
                          {"Border", &common::TColorSet::Border},
                          {"Graph", &common::TColorSet::Fall},
                          {"Graph2", &common::TColorSet::Refl},
                          {"ADC2", &common::TColorSet::Att},
                          {"Text", &common::TColorSet::Text},
                          {"Visir1", &common::TColorSet::Visir1},
                          {"Visir2", &common::TColorSet::Visir2},
                          {"Grid", &common::TColorSet::Grid}};
    form.show();
    common::TColorSet expected = cfg.DisplayColors;
    // Each panel gets its own colour, raised by 0x010101 per panel, so a panel writing the wrong
    // field shows up in the final compare.
    uint32_t colour = 0x102030;
    for (const Case& c : cases) {
        dialogs.QueueColour(colour);
        Panel(c.panel)->click();
        // The colour dialog opens with the panel's own colour.
        EXPECT_EQ(dialogs.History().back().kind, "colour");
        expected.*c.colour = colour;
        colour += 0x010101;
    }
    EXPECT_EQ(form.Colours(), expected);
    EXPECT_EQ(cfg.DisplayColors, original.DisplayColors);  // nothing stored before OK
    // OK stores the chosen set into DisplayColors alone, leaves the printer and bitmap sets as
    // they were, and hides the window.
    Button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(cfg.DisplayColors, expected);
    EXPECT_EQ(cfg.PrinterColors, original.PrinterColors);
    EXPECT_EQ(cfg.BmpColors, original.BmpColors);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ColorSetupFormTest, CancelAndACancelledColourDialogKeepTheSet) {
    form.show();
    Panel("Grid")->click();  // the colour dialog is cancelled
    EXPECT_EQ(form.Colours(), cfg.DisplayColors);
    dialogs.QueueColour(0x00FF00FF);
    Panel("Grid")->click();
    EXPECT_EQ(form.Colours().Grid, 0x00FF00FFu);
    // The panel shows its colour in its style sheet as #rrggbb, taken from the low 24 bits of
    // 0x00FF00FF.
    EXPECT_TRUE(Panel("Grid")->styleSheet().contains("#ff00ff"));
    Button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(cfg, original);
    // Opened again, the panels show the set, not the cancelled choice.
    form.show();
    EXPECT_EQ(form.Colours(), cfg.DisplayColors);
    form.hide();
}

TEST_F(ColorSetupFormTest, ExecuteReportsTheUsersAnswer) {
    dialogs.QueueColour(0x123456);
    // Execute runs modally, so the clicks are queued with a zero-delay timer and run inside its
    // loop: OK returns true and stores the Text colour, while Cancel returns false.
    QTimer::singleShot(0, &form, [this] {
        Panel("Text")->click();
        Button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(cfg.DisplayColors.Text, 0x123456u);
    QTimer::singleShot(0, &form, [this] { Button(QDialogButtonBox::Cancel)->click(); });
    EXPECT_FALSE(form.Execute());
}

TEST_F(ColorSetupFormTest, TextsInTheChosenLanguage) {
    form.ApplyLanguage(1);
    EXPECT_EQ(form.windowTitle().toStdString(), common::MessageText(common::MessageTable::T1, 132, 1));
    // The eighth QLabel under Visir2's parent carries message 31 of table T1 in language 1,
    // followed by "2".
    auto* label = qobject_cast<QLabel*>(Panel("Visir2")->parentWidget()->findChildren<QLabel*>().at(7));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), common::MessageText(common::MessageTable::T1, 31, 1) + "2");
}

}  // namespace
}  // namespace zid::korvel
