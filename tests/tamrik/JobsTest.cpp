// The pages that write into the meter: current output range, averaging factor, verification mode
// with the two calibration commands, and the calibration table window.
#include <QMenu>
#include <QMenuBar>

#include "TamrikFixture.h"
#include "tables1/CalibrationSet.h"
#include "tables1/TableForm.h"
#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

TEST_F(TamrikTest, CurrentOutputRangeIsWrittenByItsJob) {
    Start();
    Run(1000);
    // Before any edit, the desired fields start with the meter's values.
    EXPECT_EQ(Field("NewMinHm"), Field("MinHm")) << "the desired values start as the meter's";
    ShowPage("CurrSheet");
    auto* newMin = Find<QLineEdit>("NewMinHm");
    newMin->setText("2,5");
    Find<QLineEdit>("NewMaxHm")->setText("30");
    EXPECT_TRUE(IsMarkedChanged(newMin));
    Click("SetCurrBtn");
    // After the click, the text is shown again with the system's decimal separator.
    EXPECT_EQ(newMin->text(), "2.5") << "shown with the system's decimal separator";
    EXPECT_EQ(Comm().JobState(), 108);
    Run(5000);
    // The registers hold moisture × 100: 2.5 becomes 250 and 30 becomes 3000.
    EXPECT_EQ(meter.Register(reg::CurrentMinMoisture), 250);
    EXPECT_EQ(meter.Register(reg::CurrentMaxMoisture), 3000);
    EXPECT_EQ(Comm().JobState(), 0);
    EXPECT_EQ(windows->Process().Percent(), 100);
    EXPECT_TRUE(windows->Process().isVisible());
    EXPECT_EQ(Field("MinHm"), "2.50");
    EXPECT_EQ(Field("MaxHm"), "30.00");
    EXPECT_EQ(newMin->text(), "2.5") << "not overwritten while the user is on the page";
    EXPECT_FALSE(IsMarkedChanged(newMin)) << "2.5 is the meter's 2.50";

    // Once the user leaves the page, the refresh replaces the desired text with the meter's value
    // in two decimals.
    ShowPage("MainSheet");
    Run(1000);
    EXPECT_EQ(newMin->text(), "2.50");
    EXPECT_FALSE(IsMarkedChanged(newMin));
}

TEST_F(TamrikTest, CurrentOutputTextThatIsNoMoistureStartsNothing) {
    Start();
    Run(1000);
    ShowPage("CurrSheet");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"abc", "'abc' is not a valid floating point value"},
                 {"700", "Moisture 700 % is outside 0..655.35 %"},
                 {"-1", "Moisture -1 % is outside 0..655.35 %"},
                 // What the meter refuses is not sent either.
                 {"150", "Maximal moisture: 150.00 is outside the range 0.00 to 100.00."},
                 {"10", "Minimal moisture must be below Maximal moisture."},
                 {"5", "Minimal moisture must be below Maximal moisture."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.ClearHistory();
        Find<QLineEdit>("NewMinHm")->setText("10");
        Find<QLineEdit>("NewMaxHm")->setText(c.text);
        Click("SetCurrBtn");
        ASSERT_EQ(dialogs.History().size(), 1u);
        EXPECT_EQ(dialogs.History().front().title, "Error");
        EXPECT_EQ(dialogs.History().front().text, c.message);
        EXPECT_EQ(Comm().JobState(), 0);
    }
    // Time passes so a deferred write would show up. None reaches the meter.
    Run(3000);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::CurrentOutput), 0);
}

TEST_F(TamrikTest, AveragingFactorIsWrittenKeepingTheOtherSearchParameters) {
    Start();
    Run(1000);
    std::vector<uint16_t> before;
    // The block from NonHorizontality to RejectLimit is snapshotted, so the check can prove that
    // the job changes only FreqAveraging in it.
    for (int index = reg::NonHorizontality; index <= reg::RejectLimit; ++index)
        before.push_back(meter.Register(index));
    ShowPage("AverSheet");
    EXPECT_EQ(Field("AvEdit").toInt(), meter.Register(reg::FreqAveraging));
    auto* factor = Find<QSpinBox>("NewAvEdit");
    factor->setValue(20);
    EXPECT_TRUE(IsMarkedChanged(factor));
    Click("SetAverBtn");
    EXPECT_EQ(Comm().JobState(), 111);
    Run(5000);
    EXPECT_EQ(Comm().JobState(), 0);
    EXPECT_EQ(meter.Register(reg::FreqAveraging), 20);
    for (int index = reg::NonHorizontality; index <= reg::RejectLimit; ++index) {
        if (index != reg::FreqAveraging) {
            // The vector index is the register's offset from the block start.
            EXPECT_EQ(meter.Register(index), before[static_cast<size_t>(index - reg::NonHorizontality)])
                << index;
        }
    }
    EXPECT_EQ(Field("AvEdit"), "20");
    EXPECT_FALSE(IsMarkedChanged(factor));
}

TEST_F(TamrikTest, VerificationModeGatesTheCalibrationCommands) {
    Start();
    Run(1000);
    auto* empty = Find<QAbstractButton>("EmptyBtn");
    auto* dry = Find<QAbstractButton>("CalibrBtn");
    auto* pover = Find<QAbstractButton>("BtnPover");
    // Both calibration commands and the length field stay unavailable until verification mode is
    // entered.
    EXPECT_FALSE(empty->isEnabled());
    EXPECT_FALSE(dry->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("LenEdit")->isVisibleTo(&Main()));
    EXPECT_EQ(Main().windowTitle(), "Tamrik 4.3");
    EXPECT_EQ(pover->text(), "Verification mode");

    pover->click();
    EXPECT_TRUE(empty->isEnabled());
    EXPECT_TRUE(dry->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("LenEdit")->isVisibleTo(&Main()));
    EXPECT_EQ(Main().windowTitle(), "Tamrik 4.3 - Verification mode");
    EXPECT_EQ(pover->text(), "Leave verification mode");
    Run(500);
    EXPECT_TRUE(Field("LenEdit").endsWith(" mm"));

    // Declined: nothing reaches the meter.
    dialogs.QueueAnswer(platform::MessageAnswer::No);
    // Answering No shows the warning once and sends no dry calibration command.
    dry->click();
    ASSERT_EQ(dialogs.History().size(), 1u);
    EXPECT_EQ(dialogs.History().back().title, "Warning!");
    EXPECT_EQ(dialogs.History().back().text, "Are you sure you want to change the device calibration?");
    Run(3000);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::DryCalibration), 0);

    // Confirmed: the empty-resonator calibration runs under the progress window.
    dialogs.QueueAnswer(platform::MessageAnswer::Yes);
    empty->click();
    // Job state 19 runs the empty-resonator calibration.
    EXPECT_EQ(Comm().JobState(), 19);
    Run(5000);
    EXPECT_EQ(Comm().JobState(), 0);
    // The command may be written more than once, so only at least one write is required.
    EXPECT_GE(CommandWrites(meter1::MeterCommand::EmptyCalibration), 1);
    EXPECT_EQ(windows->Process().Percent(), 100);

    // The caption follows the language; leaving disables the commands again.
    Main().menuBar()->findChild<QAction*>("Language1")->trigger();
    // After the language switch, the prefix stays and the mode suffix is translated.
    EXPECT_EQ(Main().windowTitle().left(13), "Tamrik 4.3 - ");
    EXPECT_NE(Main().windowTitle(), "Tamrik 4.3 - Verification mode");
    pover->click();
    EXPECT_FALSE(empty->isEnabled());
    EXPECT_FALSE(dry->isEnabled());
    EXPECT_EQ(Main().windowTitle(), "Tamrik 4.3");
}

TEST_F(TamrikTest, TablesButtonShowsTheMetersTables) {
    Start();
    Run(3000);
    Click("TablesBtn");
    tables1::TTableForm& tables = windows->Tables();
    EXPECT_TRUE(tables.isVisible());
    // After 3 s of the cycle, the tables have been read, so the checksum is no longer the empty
    // one.
    EXPECT_NE(tables.CheckSum(), tables1::TCalibrationSet::EmptyCheckSum);
    Main().menuBar()->findChild<QAction*>("Language2")->trigger();
    // The language choice propagates to the table window.
    EXPECT_EQ(tables.Language(), 2);
}

}  // namespace
}  // namespace zid::tamrik
