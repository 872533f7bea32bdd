// The link, scan range, algorithm, calibration frequency and averaging dialogs of the manager,
// used as a user uses them against a simulated second-generation meter in virtual time: what a
// dialog saves lands in the meter's registers and comes back into the dialog, and nothing the
// user types is overwritten by the polling.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "common/SuiteTexts.h"
#include "denvola/ManagerFixture.h"
#include "denvola/ManagerSpectrum.h"
#include "denvola/setup/AverageForm.h"
#include "denvola/setup/BoundsSetupForm2.h"
#include "denvola/setup/ScanRangeEntry.h"
#include "denvola/setup/SetClbForm2.h"
#include "denvola/setup/SetComFrm2.h"
#include "denvola/setup/SetParamsForm2.h"
#include "link/ModbusSlave.h"
#include "meter2/ValueText.h"
#include "platform/WindowsColour.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

// Fixture for the setup-dialog tests. Its helpers find widgets by object name, type into fields
// the way a user would, read and set the simulated meter's registers, and count Modbus writes.
// Each test calls Start() and then works only through actions, widgets and virtual time.
class SetupDialogsTest : public ManagerFixture {
protected:
    // Records a non-fatal failure that names the missing widget and returns null. A wrong name
    // therefore fails the test with the name attached instead of passing silently.
    template <typename Widget>
    static Widget* Find(QWidget& dialog, const char* name) {
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QLineEdit* Edit(QWidget& dialog, const char* name) { return Find<QLineEdit>(dialog, name); }
    static QSpinBox* Spin(QWidget& dialog, const char* name) { return Find<QSpinBox>(dialog, name); }
    static QPushButton* Button(QWidget& dialog, const char* name) { return Find<QPushButton>(dialog, name); }
    static QString Label(QWidget& dialog, const char* name) { return Find<QLabel>(dialog, name)->text(); }

    /// Replaces the field's text key by key, as a user types it.
    static void Type(QLineEdit* edit, const QString& text) {
        // Selecting all first makes the keystrokes replace the old text instead of being inserted
        // into it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // A field counts as edited when its Base palette colour equals the configured ChangedColor.
    // The dialogs mark a field this way once its text differs from the meter's value, and clear
    // the mark when the two agree again.
    bool Marked(QWidget* field) {
        return field->palette().color(QPalette::Base) ==
               platform::FromWindowsColour(Main().Config().ChangedColor);
    }
    // Asserts that the action is enabled, so a disabled menu entry fails the test instead of
    // leaving the dialog closed. processEvents then lets the show and the first update run before
    // the test checks the widgets.
    void Open(QAction* action) {
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
    }
    // Frequencies are kept in two consecutive registers, with the high word at `index` and the low
    // word at `index + 1`. PairValue joins the two into kilohertz.
    uint32_t MeterKHz(int index) const {
        return meter2::PairValue(meter.Register(index), meter.Register(index + 1));
    }
    // Mirrors MeterKHz: the high half goes to `index` and the low half to `index + 1`, so
    // MeterKHz(index) reads back `kiloHertz`.
    void SetMeterKHz(int index, uint32_t kiloHertz) {
        meter.SetRegister(index, meter2::PairHigh(kiloHertz));
        meter.SetRegister(index + 1, meter2::PairLow(kiloHertz));
    }
    /// Function-16 requests on the line to the meter that start at `start`.
    int WritesTo(int start) const {
        // Each frame is checked for byte 1 equal to function code 16 and bytes 2 and 3 forming the
        // big-endian start address. The size check keeps the four reads inside the frame.
        int writes = 0;
        for (const std::vector<uint8_t>& frame : line.WrittenFrames())
            writes += frame.size() > 4 && frame[1] == 16 && (frame[2] << 8 | frame[3]) == start;
        return writes;
    }
    // Formats kilohertz the same way the dialogs do, for example 950125 as "950.125". This lets
    // the tests compare field text without hard-coding the format.
    static QString KHz(int64_t kiloHertz) { return QString::fromStdString(meter2::KHzText(kiloHertz)); }
    // Returns an empty string when no message box has been shown, so comparisons never index an
    // empty list.
    std::string LastMessage() const { return dialogs.Messages().empty() ? "" : dialogs.Messages().back(); }
};

// ---- Calibration frequency ----

TEST_F(SetupDialogsTest, CalibrationFrequencyIsSavedAndComesBackWhileTypingSurvivesThePolls) {
    Start();
    TSetClbForm2& form = windows->SetClbForm();
    Open(Actions().ASetCalibFreq);
    ASSERT_TRUE(form.isVisible());
    QLineEdit* newClb = Edit(form, "NewClb");
    // Waits up to five virtual seconds for the first poll of the setup block to fill the field
    // with the meter's frequency. A value that arrives from the meter must not mark the field.
    ASSERT_TRUE(RunUntil([&] { return newClb->text() == KHz(MeterKHz(reg::CalibrationFreq)); }, 5000));
    EXPECT_FALSE(Marked(newClb));
    EXPECT_EQ(Edit(form, "EditCorr")->text().toStdString(),
              meter2::CorrectionText(meter.Register(reg::CalibrationCorrection)));

    // The comma typed here is shown as a dot, and the text no longer matches the meter, so the
    // field turns marked.
    Type(newClb, "950,125");
    EXPECT_EQ(newClb->text(), "950.125") << "either separator becomes the system's";
    EXPECT_TRUE(Marked(newClb));
    // Three seconds cover several poll cycles. Each one would otherwise copy the meter's frequency
    // back over the typed text.
    Run(3000);
    EXPECT_EQ(newClb->text(), "950.125") << "the polls do not overwrite an edit";
    EXPECT_TRUE(Marked(newClb));

    // Saving raises the pending flag before anything reaches the line. An update that arrives in
    // this state must leave the field alone.
    Button(form, "SaveClbBtn")->click();
    EXPECT_TRUE(form.Flags().Pending());
    // Calls the form's update directly with a stale reading, as if a setup-block reply were
    // handled between the click and the write.
    form.UpdateFrequency(700000);  // a setup block read before the write went out
    EXPECT_EQ(newClb->text(), "950.125") << "a pending value is not overwritten";
    ASSERT_TRUE(RunUntil([&] { return !form.Flags().Pending(); }, 3000));
    EXPECT_EQ(MeterKHz(reg::CalibrationFreq), 950125u);
    EXPECT_FALSE(Marked(newClb));

    // Once nothing is pending, an external change on the meter shows up in the unmarked field
    // within a few polls.
    SetMeterKHz(reg::CalibrationFreq, 960000);  // the meter's value changes: the dialog follows
    ASSERT_TRUE(RunUntil([&] { return newClb->text() == "960.000"; }, 3000));
    // 960.0001 MHz rounds to 960000 kHz, the meter's value, so the field compares equal and stays
    // unmarked. The next line's 960.1 MHz is 960100 kHz and does mark it.
    Type(newClb, "960,0001");
    EXPECT_FALSE(Marked(newClb)) << "the same kHz as the meter's";
    Type(newClb, "960,1");
    EXPECT_TRUE(Marked(newClb));
    // Reopening through the action reloads the field from the last known meter value and drops
    // both the unsaved text and the mark.
    form.hide();
    Open(Actions().ASetCalibFreq);
    EXPECT_EQ(newClb->text(), "960.000") << "opening forgets the edit";
    EXPECT_FALSE(Marked(newClb));
}

TEST_F(SetupDialogsTest, AValueTypedWhileASaveIsOnItsWaySurvivesTheAcknowledgement) {
    Start();
    TSetClbForm2& form = windows->SetClbForm();
    Open(Actions().ASetCalibFreq);
    QLineEdit* newClb = Edit(form, "NewClb");
    ASSERT_TRUE(RunUntil([&] { return !newClb->text().isEmpty(); }, 5000));
    // The click sends 950 MHz. The 955 typed right after it must not be taken as the acknowledged
    // value.
    Type(newClb, "950");
    Button(form, "SaveClbBtn")->click();
    Type(newClb, "955");
    ASSERT_TRUE(RunUntil([&] { return !form.Flags().Pending(); }, 3000));
    // The meter holds 950000 kHz, the value captured at the click, not the later 955.
    EXPECT_EQ(MeterKHz(reg::CalibrationFreq), 950000u);
    Run(3000);
    // After the acknowledgement, the field still differs from the meter (955 against 950), so the
    // polls leave it as typed and it stays marked.
    EXPECT_EQ(newClb->text(), "955") << "the next edit is still the user's";
    EXPECT_TRUE(Marked(newClb));
}

TEST_F(SetupDialogsTest, EmptyAndDryCalibrationsRunInTheMeterAndTheirResultsComeBack) {
    Start();
    TSetClbForm2& form = windows->SetClbForm();
    Open(Actions().ASetCalibFreq);
    QLineEdit* newClb = Edit(form, "NewClb");
    QLineEdit* editCorr = Edit(form, "EditCorr");
    ASSERT_TRUE(RunUntil([&] { return !newClb->text().isEmpty(); }, 5000));

    // The empty-resonator calibration marks the frequency field at once. It then waits for the
    // meter to compute a new frequency, different from the 1000000 kHz it started with, and for
    // the dialog to show it unmarked.
    Button(form, "EmptyBtn")->click();
    EXPECT_TRUE(Marked(newClb));
    ASSERT_TRUE(RunUntil(
        [&] {
            return MeterKHz(reg::CalibrationFreq) != 1000000 && !Marked(newClb) &&
                   newClb->text() == KHz(MeterKHz(reg::CalibrationFreq));
        },
        5000));

    // The dry calibration marks the correction field and keeps it read-only while the meter works.
    // The mark clears once the correction register's text comes back.
    Button(form, "CalibrBtn")->click();
    EXPECT_TRUE(Marked(editCorr));
    EXPECT_TRUE(editCorr->isReadOnly());
    ASSERT_TRUE(RunUntil(
        [&] {
            return !Marked(editCorr) &&
                   editCorr->text().toStdString() ==
                       meter2::CorrectionText(meter.Register(reg::CalibrationCorrection));
        },
        5000));
}

TEST_F(SetupDialogsTest, AFrequencyThatIsNoNumberOrTooLargeIsRefusedAndNothingIsWritten) {
    Start();
    TSetClbForm2& form = windows->SetClbForm();
    Open(Actions().ASetCalibFreq);
    QLineEdit* newClb = Edit(form, "NewClb");
    ASSERT_TRUE(RunUntil([&] { return !newClb->text().isEmpty(); }, 5000));
    struct Case {
        const char* typed;
        const char* message;
    };
    // Each case is rejected before anything is queued: one is not a number, one is too large, and
    // one is negative. Each time, the message names the typed text and the dialog's title is used
    // as the message box title.
    for (const Case& c : {Case{"12x", "'12x' is not a valid floating point value"},
                          Case{"5000000", "'5000000' is out of range"}, Case{"-1", "'-1' is out of range"}}) {
        // Clearing the captured frames first lets WritesTo count only the writes caused by this
        // case.
        line.ClearWrittenFrames();
        Type(newClb, c.typed);
        Button(form, "SaveClbBtn")->click();
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(dialogs.History().back().title, form.windowTitle().toStdString());
        EXPECT_FALSE(form.Flags().Pending());
        Run(2000);
        EXPECT_EQ(WritesTo(reg::CalibrationFreq), 0) << c.typed;
        EXPECT_EQ(newClb->text(), c.typed) << "the typed text stays for mending";
    }
    // None of the refused saves reached the meter, so the calibration frequency is still the value
    // it started with.
    EXPECT_EQ(MeterKHz(reg::CalibrationFreq), 1000000u);
}

// ---- Scan range ----

TEST_F(SetupDialogsTest, ScanRangeIsQuantisedWrittenTakenOverAndShownBack) {
    Start();
    TBoundsSetupForm2& form = windows->BoundsSetupForm();
    Open(Actions().ASetupBounds);
    QLineEdit* newBot = Edit(form, "NewBot");
    QLineEdit* newTop = Edit(form, "NewTop");
    QLineEdit* newStep = Edit(form, "NewStep");
    // The bottom field is filled from the meter's current scan. The size label reports the meter's
    // point count from the same reading.
    ASSERT_TRUE(RunUntil([&] { return newBot->text() == KHz(meter.Scan().BottomKHz()); }, 5000));
    EXPECT_EQ(Label(form, "LblSize").toStdString(),
              "Spectrum size= " + std::to_string(meter.Scan().Points()) + " points");

    // 200 to 1000 MHz in 0.1 MHz steps: 0.1 MHz is 100 kHz, so the start index is 200000 / 100 =
    // 2000, and the step count is (1000 − 200) / 0.1 = 8000, which gives 8001 points.
    Type(newBot, "200");
    Type(newTop, "1000");
    Type(newStep, "0,1");
    for (QLineEdit* edit : {newBot, newTop, newStep})
        EXPECT_TRUE(Marked(edit));
    Run(3000);
    EXPECT_EQ(newBot->text(), "200");
    EXPECT_EQ(newStep->text(), "0.1");

    // Saving reformats the fields to three decimals and updates the size and sweep-time labels at
    // once, before the meter answers. The sweep time is derived from the 8000 steps and the
    // meter's digitize delay.
    Button(form, "SaveFrBtn")->click();
    EXPECT_EQ(newBot->text(), "200.000");
    EXPECT_EQ(newTop->text(), "1000.000");
    EXPECT_EQ(newStep->text(), "0.100");
    EXPECT_EQ(Label(form, "LblSize"), "Spectrum size= 8001 points");
    EXPECT_EQ(
        Label(form, "LblTime").toStdString(),
        "Sweep time= " + std::to_string(SweepMilliseconds(8000, meter.Register(reg::DigitizeDelay))) + " ms");
    // Changing the range empties the chart, so points from the old range are never drawn against
    // the new frequency axis.
    EXPECT_EQ(Main().Chart().Points().Size(), 0) << "the old range's points are gone";
    // The meter has taken the range over once its scan start index reads 2000 and the form is no
    // longer pending. The three registers checked next hold the index, the count and the 100 kHz
    // step.
    ASSERT_TRUE(RunUntil([&] { return meter.Scan().startIndex == 2000 && !form.Flags().Pending(); }, 5000));
    EXPECT_EQ(meter.Register(reg::ScanStartIndex), 2000);
    EXPECT_EQ(meter.Register(reg::ScanStepCount), 8000);
    EXPECT_EQ(meter.Register(reg::ScanStep), 100);
    EXPECT_EQ(meter.Scan().stepCount, 8000u) << "the meter took the range over";
    Run(2000);
    EXPECT_EQ(newBot->text(), "200.000");
    EXPECT_EQ(newTop->text(), "1000.000");
    for (QLineEdit* edit : {newBot, newTop, newStep})
        EXPECT_FALSE(Marked(edit));
}

TEST_F(SetupDialogsTest, ABottomBetweenStepsMovesToTheNearestMultiple) {
    Start();
    TBoundsSetupForm2& form = windows->BoundsSetupForm();
    Open(Actions().ASetupBounds);
    ASSERT_TRUE(RunUntil([&] { return !Edit(form, "NewBot")->text().isEmpty(); }, 5000));
    // With a 0.2 MHz step, 300.07 MHz is 1500.35 steps and rounds to index 1500, so the bottom is
    // shown as 300.000. The top gives (400 − 300) / 0.2 = 500 steps.
    Type(Edit(form, "NewBot"), "300,07");
    Type(Edit(form, "NewTop"), "400");
    Type(Edit(form, "NewStep"), "0.2");
    Button(form, "SaveFrBtn")->click();
    EXPECT_EQ(Edit(form, "NewBot")->text(), "300.000");
    EXPECT_EQ(Edit(form, "NewTop")->text(), "400.000");
    ASSERT_TRUE(RunUntil([&] { return meter.Scan().stepKHz == 200; }, 5000));
    EXPECT_EQ(meter.Scan().startIndex, 1500u);
    EXPECT_EQ(meter.Scan().stepCount, 500u);
}

TEST_F(SetupDialogsTest, AScanRangeTheMeterCannotTakeIsRefusedAndNothingIsQueued) {
    Start();
    TBoundsSetupForm2& form = windows->BoundsSetupForm();
    Open(Actions().ASetupBounds);
    ASSERT_TRUE(RunUntil([&] { return !Edit(form, "NewBot")->text().isEmpty(); }, 5000));
    // Remembered so the end of the test can show that no refused range changed the meter's start
    // index.
    const uint16_t startIndex = meter.Register(reg::ScanStartIndex);
    struct Case {
        const char *bottom, *top, *step;
        std::string message;
    };
    // The cases are: a zero step, a step that rounds to zero kilohertz, a bottom with letter O
    // instead of zero, a bottom above the top, and a range wider than the meter allows. Each has
    // the message that must appear.
    const Case cases[] = {
        {"200", "1000", "0", common::SuiteMessage(common::SuiteText::ScanStepZero, 0)},
        {"200", "1000", "0,0001", common::SuiteMessage(common::SuiteText::ScanStepZero, 0)},
        {"2OO", "1000", "0,1", "'2OO' is not a valid floating point value"},
        {"1000", "200", "0,1", "Bottom must be below Top."},
        {"0", "7000", "0,1", common::SuiteMessage(common::SuiteText::ScanRangeTooWide, 0)},
    };
    for (const Case& c : cases) {
        line.ClearWrittenFrames();
        Type(Edit(form, "NewBot"), c.bottom);
        Type(Edit(form, "NewTop"), c.top);
        Type(Edit(form, "NewStep"), c.step);
        // The chart's point count before the click. A refused range must not clear the chart the
        // way an accepted one does.
        const int points = Main().Chart().Points().Size();
        Button(form, "SaveFrBtn")->click();
        EXPECT_EQ(LastMessage(), c.message) << c.bottom << " " << c.top << " " << c.step;
        // The fields keep the typed values; only a comma turns into a dot. This is why the
        // expected text replaces ',' with '.'.
        EXPECT_EQ(Edit(form, "NewStep")->text(), QString(c.step).replace(',', '.'))
            << "the fields stay as typed";
        EXPECT_GE(Main().Chart().Points().Size(), points) << "the chart stays";
        Run(2000);
        // Neither the scan registers nor the command register may be written for a refused range.
        EXPECT_EQ(WritesTo(reg::ScanStartIndex), 0);
        EXPECT_EQ(WritesTo(reg::CommandCode), 0);
    }
    EXPECT_EQ(meter.Register(reg::ScanStartIndex), startIndex);
}

// ---- Minimum search ----

TEST_F(SetupDialogsTest, AlgorithmParametersAreSavedAndComeBack) {
    // Set before Start so the first setup read brings a peak width of 5. The wait below can then
    // tell the real value apart from the spin box's default.
    meter.SetRegister(reg::PeakWidth, 5);
    Start();
    TSetParamsForm2& form = windows->SetParamsForm();
    Open(Actions().ASetAlgoritm);
    QSpinBox* editAlg = Spin(form, "EditAlg");
    QLineEdit* editHorz = Edit(form, "EditHorz");
    QLineEdit* editDepth = Edit(form, "EditDepth");
    QSpinBox* editTailSize = Spin(form, "EditTailSize");
    ASSERT_TRUE(RunUntil([&] { return editTailSize->value() == 5; }, 5000));
    EXPECT_EQ(editAlg->value(), meter.Register(reg::SearchAlgorithm));
    EXPECT_EQ(editHorz->text(), QString::number(meter.Register(reg::NonHorizontality)));
    EXPECT_EQ(editDepth->text(), QString::number(meter.Register(reg::MinDepth)));
    const int step = meter.Register(reg::ScanStep);
    // The label shows the peak width as a frequency: width times the scan step register, formatted
    // as MHz. For a width of 5 that is KHz(5 * step).
    EXPECT_EQ(Label(form, "FrecStep"), "(" + KHz(5 * step) + " MHz)");

    editAlg->setValue(7);
    Type(editHorz, "12");
    Type(editDepth, "300");
    // A tail size of −1 is allowed. The label then shows −1 times the step.
    editTailSize->setValue(-1);
    EXPECT_EQ(Label(form, "FrecStep"), "(" + KHz(-step) + " MHz)") << "the width follows the spin box";
    for (QWidget* field : std::initializer_list<QWidget*>{editAlg, editHorz, editDepth, editTailSize})
        EXPECT_TRUE(Marked(field));
    Run(3000);
    EXPECT_EQ(editAlg->value(), 7);
    EXPECT_EQ(editTailSize->value(), -1);

    Button(form, "SaveParBtn")->click();
    ASSERT_TRUE(RunUntil([&] { return !form.Flags().Pending(); }, 5000));
    EXPECT_EQ(meter.Register(reg::SearchAlgorithm), 7);
    EXPECT_EQ(meter.Register(reg::NonHorizontality), 12);
    EXPECT_EQ(meter.Register(reg::MinDepth), 300);
    // A signed 16-bit −1 is stored in the register as 0xFFFF, and reading it back gives −1 again
    // in the spin box.
    EXPECT_EQ(meter.Register(reg::PeakWidth), 0xFFFF) << "-1 in two's complement";
    Run(2000);
    EXPECT_EQ(editTailSize->value(), -1);
    for (QWidget* field : std::initializer_list<QWidget*>{editAlg, editHorz, editDepth, editTailSize})
        EXPECT_FALSE(Marked(field));

    // The depth register holds 16 bits, so 70000 is refused at the click and none of the parameter
    // block is written.
    line.ClearWrittenFrames();
    Type(editDepth, "70000");
    EXPECT_TRUE(Marked(editDepth));
    Button(form, "SaveParBtn")->click();
    EXPECT_EQ(LastMessage(), "'70000' is out of range");
    Run(2000);
    EXPECT_EQ(WritesTo(reg::SearchAlgorithm), 0);
}

// ---- Averaging ----

TEST_F(SetupDialogsTest, AveragingIsSavedBehindTheWaitingRequestsAndComesBack) {
    Start();
    TAverageForm& form = windows->AverageForm();
    Open(Actions().ASetAvg);
    QSpinBox* editAvg = Spin(form, "EditAvg");
    QSpinBox* editJump = Spin(form, "EditJump");
    QSpinBox* editEdge = Spin(form, "EditEdge");
    // AverageCount arrives first. The extra 600 ms lets the remaining registers of the same dialog
    // be read before they are compared.
    ASSERT_TRUE(RunUntil([&] { return editAvg->value() == meter.Register(reg::AverageCount); }, 5000));
    Run(600);
    EXPECT_EQ(editJump->value(), meter.Register(reg::AllowedJump));
    EXPECT_EQ(editEdge->value(), meter.Register(reg::AllowedOutliers));

    editAvg->setValue(17);
    editJump->setValue(250);
    editEdge->setValue(4);
    EXPECT_TRUE(Marked(editAvg));
    Run(3000);
    EXPECT_EQ(editAvg->value(), 17) << "the polls do not overwrite an edit";

    // The number of requests already waiting. The save must add exactly one request at the end of
    // the queue and not jump ahead of the polls.
    const size_t waiting = Comm().QueueCount();
    Button(form, "SaveBtn")->click();
    EXPECT_EQ(Comm().QueueCount(), waiting + 1) << "the write queues behind the waiting requests";
    ASSERT_TRUE(RunUntil([&] { return !form.Flags().Pending(); }, 5000));
    EXPECT_EQ(meter.Register(reg::AverageCount), 17);
    EXPECT_EQ(meter.Register(reg::AllowedJump), 250);
    EXPECT_EQ(meter.Register(reg::AllowedOutliers), 4);
    for (QSpinBox* spin : {editAvg, editJump, editEdge})
        EXPECT_FALSE(Marked(spin));
    // Once the form is no longer pending, a change made on the meter side reaches the spin box
    // unmarked.
    meter.SetRegister(reg::AverageCount, 33);
    ASSERT_TRUE(RunUntil([&] { return editAvg->value() == 33; }, 3000));
    EXPECT_FALSE(Marked(editAvg));
}

// ---- Link ----

TEST_F(SetupDialogsTest, ChangingTheMetersLinkEndsInPollingOnTheNewAddressAndRate) {
    // The dialog first shows the configured port, address 1 and 9600 baud, unmarked. The wait
    // confirms polling works on the old link before it is changed.
    Start();
    TSetComFrm2& form = windows->SetComFrm();
    Open(Actions().ASetupComm);
    QSpinBox* newAdr = Spin(form, "NewAdr");
    QComboBox* newBaud = Find<QComboBox>(form, "NewBaud");
    EXPECT_EQ(Find<QComboBox>(form, "PortBox")->currentText(), kPort);
    EXPECT_EQ(newAdr->value(), 1);
    EXPECT_EQ(newBaud->currentText(), "9600");
    // Twelve selectable rates. The baud setting is stored as an index into this list, and that is
    // what BaudIndex and Settings().BaudRate compare against.
    EXPECT_EQ(newBaud->count(), 12) << "300 to 115200 baud";
    EXPECT_FALSE(Marked(newAdr));
    ASSERT_TRUE(
        RunUntil([&] { return PanelText(TQxStatusBar::LinkPanel).startsWith("Connection OK"); }, 3000));

    newAdr->setValue(7);
    // Index 7 corresponds to 19200 baud, which is what the line reports at the end of the test.
    newBaud->setCurrentIndex(7);  // 19200 baud
    EXPECT_TRUE(Marked(newAdr));
    EXPECT_TRUE(Marked(newBaud));
    Button(form, "SetupAdr")->click();
    // Following() turns true once the meter acknowledges the new address and rate. It turns false
    // again after the manager's own port has switched over, so the order is: acknowledgement,
    // meter switch, then the manager follows.
    ASSERT_TRUE(RunUntil([&] { return form.Following(); }, 3000)) << "the meter acknowledged the link";
    EXPECT_FALSE(Marked(newAdr));
    ASSERT_TRUE(RunUntil([&] { return meter.Address() == 7; }, 1000)) << "the commit switched the meter";
    EXPECT_EQ(meter.BaudIndex(), 7);
    ASSERT_TRUE(RunUntil([&] { return !form.Following(); }, 1500));
    EXPECT_EQ(Comm().Settings().SlaveAddress, 7);
    EXPECT_EQ(Comm().Settings().BaudRate, 7);
    EXPECT_EQ(Main().Config().Port.SlaveAddress, 7);
    EXPECT_EQ(line.LineSettings().baudRate, 19200u);
    EXPECT_EQ(Spin(form, "CurAdr")->value(), 7);
    EXPECT_EQ(Find<QComboBox>(form, "SpeedBox")->currentText(), "19200");
    EXPECT_TRUE(Main().Polling());
    // A register changed after the switch has to appear in the manager's image. That only happens
    // if it polls at address 7 and 19200 baud.
    meter.SetRegister(reg::NormalizationConst, 4242);
    ASSERT_TRUE(RunUntil([&] { return Comm().RegisterImage[reg::NormalizationConst] == 4242; }, 3000))
        << "the manager reads the meter on its new link";
    EXPECT_EQ(PanelText(TQxStatusBar::AddressPanel), "Addr: 7");
    EXPECT_EQ(PanelText(TQxStatusBar::BaudPanel), "19200 Baud");
}

TEST_F(SetupDialogsTest, ApplyReopensThePortWithThePcSide) {
    Start();
    TSetComFrm2& form = windows->SetComFrm();
    Open(Actions().ASetupComm);
    // Apply reopens the line once. OpenCount measured here shows exactly one reopen, and that it
    // carries the new timeout and stop bits.
    const int opens = line.OpenCount();
    QSpinBox* tmOut = Spin(form, "TmOut");
    EXPECT_EQ(tmOut->value(), 300);
    tmOut->setValue(500);
    Find<QComboBox>(form, "StopBitBox")->setCurrentIndex(1);
    Button(form, "ApplyBtn")->click();
    EXPECT_EQ(line.OpenCount(), opens + 1);
    EXPECT_EQ(Comm().Settings().TimeOut, 500);
    EXPECT_EQ(Comm().Settings().StopBits, 2);
    EXPECT_EQ(Main().Config().Port.TimeOut, 500);
    meter.SetRegister(reg::NormalizationConst, 4343);
    ASSERT_TRUE(RunUntil([&] { return Comm().RegisterImage[reg::NormalizationConst] == 4343; }, 3000));

    // A port that does not open is reported above the dialog and shown closed.
    line.SetMissing("ttyUSB9");
    // The port is chosen from the combo box text. A missing device makes Apply show the open error
    // and the Closed status, but the chosen name is still saved in the configuration.
    Find<QComboBox>(form, "PortBox")->setCurrentText("ttyUSB9");
    Button(form, "ApplyBtn")->click();
    EXPECT_EQ(LastMessage().rfind("Unable to open port ttyUSB9", 0), 0u) << LastMessage();
    EXPECT_EQ(PanelText(TQxStatusBar::BaudPanel), "<Closed>");
    EXPECT_EQ(Main().Config().Port.PortName, "ttyUSB9");

    // Stopped, the manager keeps its port closed: the next start takes the settings.
    Actions().AStop->trigger();
    // While stopped, Apply only stores the settings and leaves the line closed. The next Start
    // opens it with the 700 ms timeout.
    Find<QComboBox>(form, "PortBox")->setCurrentText(kPort);
    tmOut->setValue(700);
    Button(form, "ApplyBtn")->click();
    EXPECT_FALSE(line.IsOpen());
    Actions().AStart->trigger();
    EXPECT_TRUE(line.IsOpen());
    EXPECT_EQ(Comm().Settings().TimeOut, 700);
}

TEST_F(SetupDialogsTest, TheSlavePageSwitchesTheSlavePort) {
    Start();
    TSetComFrm2& form = windows->SetComFrm();
    Open(Actions().ASetupComm);
    // The slave page has its own port name and address, which Apply saves even while the slave
    // port is off.
    auto* enable = Find<QCheckBox>(form, "SlavePortEnable");
    EXPECT_FALSE(enable->isChecked());
    Find<QComboBox>(form, "VirtPortBox")->setCurrentText("ttyS1");
    Spin(form, "VirtAdr")->setValue(5);
    Button(form, "BtnSlaveApp")->click();
    EXPECT_EQ(Main().Config().SlavePort.PortName, "ttyS1");
    EXPECT_EQ(Main().Config().SlavePort.SlaveAddress, 5);
    EXPECT_FALSE(Main().SlavePort().IsOpen()) << "switched off, the slave port holds no device";

    // Each click of the check box switches the slave port. The test reads SlavePort.TimeOut as 1
    // while it is on and 0 while it is off, and follows whether the peer side is open.
    enable->click();
    EXPECT_EQ(Main().Config().SlavePort.TimeOut, 1);
    EXPECT_TRUE(Main().SlavePort().Running());
    EXPECT_TRUE(secondMaster.IsOpen());
    enable->click();
    EXPECT_EQ(Main().Config().SlavePort.TimeOut, 0);
    EXPECT_FALSE(Main().SlavePort().Running());
    EXPECT_FALSE(secondMaster.IsOpen());
}

TEST_F(SetupDialogsTest, ALinkCommandTheListCannotNameIsRefused) {
    // A stored BaudRate of 13 is past the twelve entries, so the rate combo box has no current
    // item.
    WriteSettings("[Port]\nPortName=ttyUSB0\nBaudRate=13\nTimeOut=300\nSlaveAddress=1\n");
    Start();
    TSetComFrm2& form = windows->SetComFrm();
    Open(Actions().ASetupComm);
    // With no rate chosen, SetupAdr shows the ChooseMeterBaud message and writes no command to the
    // meter.
    EXPECT_EQ(Find<QComboBox>(form, "NewBaud")->currentIndex(), -1) << "256000 baud is not offered";
    line.ClearWrittenFrames();
    Button(form, "SetupAdr")->click();
    EXPECT_EQ(LastMessage(), common::SuiteMessage(common::SuiteText::ChooseMeterBaud, 0));
    Run(1000);
    EXPECT_EQ(WritesTo(reg::CommandCode), 0);
}

// ---- Languages ----

TEST_F(SetupDialogsTest, CaptionsFollowTheLanguage) {
    Start();
    // Language item 1 gives the Russian captions and item 2 the German ones. Captions, group
    // titles and the size label of dialogs already open are translated again without reopening
    // them.
    Actions().LanguageItems[1]->trigger();
    EXPECT_EQ(windows->AverageForm().windowTitle(), "Обработка измерений");
    EXPECT_EQ(windows->SetClbForm().windowTitle(), "Частота калибровки");
    EXPECT_EQ(Button(windows->SetClbForm(), "EmptyBtn")->text(), "<F> Калибровка по пустому резонатору");
    QStringList groups;
    for (const QGroupBox* group : windows->AverageForm().findChildren<QGroupBox*>())
        groups << group->title();
    EXPECT_TRUE(groups.contains("Степень усреднения"));
    EXPECT_TRUE(groups.contains("Фильтр выпадающих значений"));
    // The size label is built from the meter's scan, so the test waits for the first read before
    // comparing the translated wording.
    Open(Actions().ASetupBounds);
    ASSERT_TRUE(
        RunUntil([&] { return Label(windows->BoundsSetupForm(), "LblSize").startsWith("Размер"); }, 5000));
    EXPECT_EQ(Label(windows->BoundsSetupForm(), "LblSize").toStdString(),
              "Размер спектра= " + std::to_string(meter.Scan().Points()) + " точек");
    Actions().LanguageItems[2]->trigger();
    EXPECT_TRUE(Label(windows->BoundsSetupForm(), "LblSize").startsWith("Spektrumgröße= "));
    EXPECT_EQ(windows->SetComFrm().windowTitle(), "Verbindungseinstellungen");
}

}  // namespace
}  // namespace zid::denvola
