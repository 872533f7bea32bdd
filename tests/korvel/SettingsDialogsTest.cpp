// The five meter settings windows, driven as a user drives them, against a simulated meter.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <memory>

#include "DialogFixture.h"
#include "common/MessageTables.h"
#include "korvel/BoundsSetupForm.h"
#include "korvel/CurrSetupForm.h"
#include "korvel/HardwareForm.h"
#include "korvel/SetClbForm.h"
#include "korvel/SetParamsForm.h"
#include "meter1/MeterCommands.h"
#include "meter1/MeterText.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

/// The five windows over the simulated meter, their actual values refreshed as the main window
/// refreshes them: scan block, algorithm block and configuration block.
class SettingsDialogsTest : public MeterFixture {
protected:
    // The hooks are set before Run, so the very first round already reaches the windows. The forms
    // are members, and members are built before this body runs, so the lambdas never see a window
    // that does not yet exist.
    SettingsDialogsTest() {
        // One scan block feeds three windows: the bounds, calibration and current output windows
        // all take their actual fields from it.
        comm.OnScanBlock = [this] {
            bounds.ShowActualValues();
            clb.ShowActualValues();
            curr.ShowActualValues();
        };
        comm.OnAlgorithmBlock = [this] { params.ShowActualValues(); };
        comm.OnConfigurationBlock = [this] { hardware.ShowConfiguration(); };
        // One round of the exchange cycle: every block has been read once.
        Run(1000);
    }

    /// The target image is untouched and no job started: what a refused save must leave.
    void ExpectNothingStarted() {
        // A job state of 0 is what the tests treat as "no job running"; a started save sets the
        // form's kJob.
        EXPECT_EQ(comm.JobState(), 0);
        // A refused save must not have copied any value into the image that a job would send, so
        // every word is still zero.
        EXPECT_TRUE(
            std::all_of(comm.TargetImage.begin(), comm.TargetImage.end(), [](uint16_t v) { return v == 0; }));
    }
    // Tests clear the dialog history just before a click, so the size of this list counts only the
    // messages that click raised.
    std::vector<std::string> Messages() const { return dialogs.Messages(); }

    // All five windows share the one communication object, settings record and dialog helper, so a
    // job or message from any of them is seen through the same comm and dialogs.
    TBoundsSetupForm bounds{comm, cfg, dialogs};
    TSetClbForm clb{comm, cfg, dialogs};
    TCurrSetupForm curr{comm, cfg, dialogs};
    TSetParamsForm params{comm, cfg, dialogs};
    THardwareForm hardware{comm, cfg, dialogs};
};

// Frequencies travel as tenths: 800.5 becomes code 8005, 1000,0 becomes 10000 and 0.5 becomes 5.
// Both the point and the comma are accepted when typed.
TEST_F(SettingsDialogsTest, ScanRangeIsWrittenAndVerified) {
    EXPECT_EQ(Text(bounds, "BotFr").toStdString(), meter1::FrequencyCodeText(meter.Register(reg::ScanStart)));
    EXPECT_EQ(Text(bounds, "StepF").toStdString(), meter1::FrequencyCodeText(meter.Register(reg::ScanStep)));
    bounds.show();
    // Empty new fields take the actual values when the window opens.
    EXPECT_EQ(Text(bounds, "NewTop"), Text(bounds, "TopFr"));
    Type(bounds, "NewBot", "800.5");
    Type(bounds, "NewTop", "1000,0");
    Type(bounds, "NewStep", "0.5");
    // The click only starts a job. The registers change while the job runs, not at the click
    // itself.
    Click(bounds, "Button1");
    // The typed separator becomes the system's, in the edit too.
    EXPECT_EQ(Text(bounds, "NewBot"), "800,5");
    EXPECT_EQ(comm.JobState(), TBoundsSetupForm::kJob);
    // The assert stops the test if the job has not ended within the time limit, so the register
    // checks below never read a half-done write.
    ASSERT_TRUE(RunUntil([this] { return JobFinished(); }, 10000));
    EXPECT_EQ(meter.Register(reg::ScanStart), 8005);
    EXPECT_EQ(meter.Register(reg::ScanEnd), 10000);
    EXPECT_EQ(meter.Register(reg::ScanStep), 5);
    // Waiting for the next scan block is what refreshes the actual fields. They then show the
    // written values with the comma separator.
    Run(500);
    EXPECT_EQ(Text(bounds, "BotFr"), "800,5");
    EXPECT_EQ(Text(bounds, "StepF"), "0,5");
}

// NewMinK opens at "1" rather than at the actual value, while NewClb takes the actual calibration
// frequency. 905.3 is written as the code 9053, and CurMinK shows four decimals.
TEST_F(SettingsDialogsTest, CalibrationFrequencyIsWrittenAndVerified) {
    clb.show();
    EXPECT_EQ(Text(clb, "NewMinK"), "1");
    EXPECT_EQ(Text(clb, "NewClb"), Text(clb, "CurClb"));
    Type(clb, "NewClb", "905.3");
    Type(clb, "NewMinK", "1,2");
    Click(clb, "SaveClbBtn");
    ASSERT_TRUE(RunUntil([this] { return JobFinished(); }, 10000));
    EXPECT_EQ(meter.Register(reg::CalibrationFreq), 9053);
    EXPECT_EQ(meter.Register(reg::MinCoefficient), 6000);  // k × 5000 on this firmware
    Run(500);
    EXPECT_EQ(Text(clb, "CurClb"), "905,3");
    EXPECT_EQ(Text(clb, "CurMinK"), "1,2000");
}

// Moisture limits travel as hundredths: 2.5 becomes 250 and 40,75 becomes 4075. The actual fields
// show two decimals.
TEST_F(SettingsDialogsTest, CurrentOutputIsWrittenAndVerified) {
    curr.show();
    Type(curr, "NewMinHm", "2.5");
    Type(curr, "NewMaxHm", "40,75");
    Click(curr, "Button1");
    ASSERT_TRUE(RunUntil([this] { return JobFinished(); }, 10000));
    EXPECT_EQ(meter.Register(reg::CurrentMinMoisture), 250);
    EXPECT_EQ(meter.Register(reg::CurrentMaxMoisture), 4075);
    Run(500);
    EXPECT_EQ(Text(curr, "MinHm"), "2,50");
    EXPECT_EQ(Text(curr, "MaxHm"), "40,75");
}

// The spin boxes hold -1 until show fills them from the meter's values. Every new value set below
// must end up in one contiguous register block.
TEST_F(SettingsDialogsTest, SearchParametersAreWrittenAndVerified) {
    auto* alg = Find<QSpinBox>(params, "NewAlg");
    EXPECT_EQ(alg->value(), -1);  // not set until the window is shown with the meter's values
    params.show();
    EXPECT_EQ(alg->value(), meter.Register(reg::SearchAlgorithm));
    EXPECT_EQ(Find<QSpinBox>(params, "NewCutOff")->value(), meter.Register(reg::RejectLimit));
    EXPECT_EQ(Text(params, "NewHorz").toInt(), meter.Register(reg::NonHorizontality));
    alg->setValue(3);
    Find<QSpinBox>(params, "NewFrAver")->setValue(10);
    Find<QSpinBox>(params, "NewSweepFreq")->setValue(200);
    Find<QSpinBox>(params, "NewCutOff")->setValue(100);
    Find<QSpinBox>(params, "NewAmp")->setValue(1);
    Type(params, "NewHorz", "7");
    Type(params, "NewDepth", "30");
    Find<QSpinBox>(params, "NewTailSize")->setValue(12);
    Click(params, "SaveParBtn");
    ASSERT_TRUE(RunUntil([this] { return JobFinished(); }, 10000));
    const std::vector<uint16_t> expected = {7, 30, 12, 3, 1, 10, 200, 100};  // registers 155..162
    // The block is written in register order, not widget order: NewHorz 7, NewDepth 30,
    // NewTailSize 12, NewAlg 3, NewAmp 1, NewFrAver 10, NewSweepFreq 200, NewCutOff 100.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(meter.Register(reg::NonHorizontality + static_cast<int>(i)), expected[i]) << i;
    Run(500);
    EXPECT_EQ(Text(params, "Alg"), "3");
    EXPECT_EQ(Text(params, "CutOff"), "100");
}

// Saving stays disabled until ChangeBox is checked. Nine registers from TempAtAdcMin onward then
// take the temperatures, the ADC ends, one flags word built from the radio groups and boxes, the
// FreqEdit1 code, NormEdit, SerEdit and CorrEdit. A correction of -5 is stored as 0xFFFB, its
// 16-bit two's complement.
TEST_F(SettingsDialogsTest, HardwareConfigurationIsWrittenAndVerified) {
    hardware.show();
    auto* save = Find<QPushButton>(hardware, "SaveBtn1");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(Text(hardware, "SerEdit"), "1207");
    Click(hardware, "ChangeBox");
    ASSERT_TRUE(save->isEnabled());
    Type(hardware, "TempMin", "253");
    Type(hardware, "ADCMin", "1000");
    Type(hardware, "TempMax", "353");
    Type(hardware, "ADCMax", "3000");
    Click(hardware, "SintGroupItem1");
    Click(hardware, "ExtrLowBox");
    Click(hardware, "ADC1GroupItem0");
    Click(hardware, "ADC2GroupItem3");
    Click(hardware, "PrGroupItem1");
    Click(hardware, "InterpGroupItem1");
    Find<QCheckBox>(hardware, "RevertBox")->setChecked(false);
    Find<QSpinBox>(hardware, "FreqEdit1")->setValue(1);
    Type(hardware, "NormEdit", "1234");
    Type(hardware, "SerEdit", "4321");
    Type(hardware, "CorrEdit", "-5");
    // The meter's values keep coming; while the user changes them they must not overwrite.
    Run(500);
    // If the refresh during editing had written the meter's values back, this would read the
    // meter's 1207 again.
    EXPECT_EQ(Text(hardware, "SerEdit"), "4321");
    save->click();
    EXPECT_EQ(comm.JobState(), THardwareForm::kJob);
    ASSERT_TRUE(RunUntil([this] { return JobFinished(); }, 10000));
    const std::vector<uint16_t> expected = {253, 1000, 353, 3000, 0x01F3, 1, 1234, 4321, 0xFFFB};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(meter.Register(reg::TempAtAdcMin + static_cast<int>(i)), expected[i]) << i;
    // A forced correction becomes the correction in use, which the window shows signed.
    Click(hardware, "ChangeBox");
    Run(1000);
    EXPECT_EQ(Text(hardware, "CorrEdit"), "-5");
    // This label text is the one FreqEdit1 code 1 gives, as the loop in the next test confirms.
    EXPECT_EQ(Find<QLabel>(hardware, "FrLbl")->text(), "345600 Hz");
}

// Picking synthesizer item 0 disables the extra low range box. Saving then clears both its check
// and the HwExtraLowFrequency bit in the image to be sent, even though the box had been checked
// before.
TEST_F(SettingsDialogsTest, HardwareSynthesizerWithoutLowRangeAndTheModulationReadOut) {
    hardware.show();
    Click(hardware, "ChangeBox");
    Click(hardware, "SintGroupItem1");
    Click(hardware, "ExtrLowBox");
    ASSERT_TRUE(Find<QCheckBox>(hardware, "ExtrLowBox")->isChecked());
    Click(hardware, "SintGroupItem0");
    EXPECT_FALSE(Find<QCheckBox>(hardware, "ExtrLowBox")->isEnabled());
    Click(hardware, "SaveBtn1");
    EXPECT_FALSE(Find<QCheckBox>(hardware, "ExtrLowBox")->isChecked());
    EXPECT_EQ(comm.TargetImage[reg::HardwareFlags] & reg::HwExtraLowFrequency, 0);

    auto* code = Find<QSpinBox>(hardware, "FreqEdit1");
    auto* label = Find<QLabel>(hardware, "FrLbl");
    for (auto [value, text] :
         {std::pair{0, "off"}, std::pair{1, "345600 Hz"}, std::pair{255, "permanently on"}}) {
        // The label follows the spin box at once, with no save in between.
        code->setValue(value);
        EXPECT_EQ(label->text(), text);
    }
    // The code is still 255 at this point, so the label becomes entry 189 of table T1 in language
    // 1, not the English "permanently on".
    hardware.ApplyLanguage(1);
    EXPECT_EQ(label->text().toStdString(), common::MessageText(common::MessageTable::T1, 189, 1));
}

// Hiding keeps a typed value for the next opening. NewTop was never typed, so it is still filled
// from the actual value.
TEST_F(SettingsDialogsTest, ReopeningKeepsWhatTheUserTyped) {
    bounds.show();
    Type(bounds, "NewBot", "700");
    bounds.hide();
    bounds.show();
    EXPECT_EQ(Text(bounds, "NewBot"), "700");
    EXPECT_EQ(Text(bounds, "NewTop"), Text(bounds, "TopFr"));
}

TEST_F(SettingsDialogsTest, ACurrentOutputTheMeterWouldRefuseIsNotSent) {
    // The meter takes a current output only within 0..100 % and with its lower end below its upper.
    const struct {
        const char* minimum;
        const char* maximum;
        const char* message;
    } cases[] = {
        {"50", "20", "Minimal moisture must be below Maximal moisture."},
        {"20", "20", "Minimal moisture must be below Maximal moisture."},
        {"20", "120", "Maximal moisture: 120,00 is outside the range 0,00 to 100,00."},
        {"100.5", "200",
         "Minimal moisture: 100,50 is outside the range 0,00 to 100,00."},  // the fixture's decimal comma
    };
    // The same window is reused for every case. The fields are retyped and the history cleared on
    // each pass, so each case is judged on its own message.
    curr.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + ".." + c.maximum);
        dialogs.ClearHistory();
        Type(curr, "NewMinHm", c.minimum);
        Type(curr, "NewMaxHm", c.maximum);
        Click(curr, "Button1");
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], c.message);
        EXPECT_EQ(comm.JobState(), 0);
    }
    // After the loop, extra time shows that none of the refused saves sent a CurrentOutput command
    // later.
    Run(3000);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::CurrentOutput), 0);
}

// NormEdit 0 makes the meter refuse the configuration, so the register keeps its old value and the
// job resends it. After 8000 it has gone out at least three times.
TEST_F(SettingsDialogsTest, ARefusedHardwareConfigurationEndsAfterItsRepeatsOrWhenAborted) {
    hardware.show();
    Click(hardware, "ChangeBox");
    Type(hardware, "TempMin", "250");
    Type(hardware, "NormEdit", "0");  // the meter needs a normalisation constant
    Click(hardware, "SaveBtn1");
    Run(8000);
    EXPECT_NE(comm.JobState(), 0);
    EXPECT_NE(meter.Register(reg::TempAtAdcMin), 250);
    EXPECT_GE(CommandWrites(meter1::MeterCommand::HardwareConfig), 3);

    // Once aborted, no further sends follow: the count taken after 1000 is still the same 5000
    // later.
    comm.AbortJob();  // the progress window's abort
    Run(1000);
    const int sent = CommandWrites(meter1::MeterCommand::HardwareConfig);
    Run(5000);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::HardwareConfig), sent);

    // Left alone, the job gives up after a bounded number of sends.
    Click(hardware, "SaveBtn1");
    Run(60000);
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::HardwareConfig),
              sent + meter1::TZidurivaComm::kJobAttempts);
}

// Each case is refused before any job starts. The message box carries the form's window title.
TEST_F(SettingsDialogsTest, TextsThatAreNoNumbersEndTheSaveWithAMessage) {
    struct Case {
        TMeterSettingsForm* form;
        const char* field;
        QString text;
        const char* button;
        std::string message;
    };
    const std::vector<Case> cases = {
        {&bounds, "NewBot", "abc", "Button1", "'abc' is not a valid floating point value"},
        {&bounds, "NewStep", "", "Button1", "'' is not a valid floating point value"},
        {&bounds, "NewTop", "-5", "Button1", "'-5' is out of range"},
        {&bounds, "NewTop", "7000", "Button1", "'7000' is out of range"},
        {&clb, "NewMinK", "1,2,3", "SaveClbBtn", "'1,2,3' is not a valid floating point value"},
        {&clb, "NewMinK", "14", "SaveClbBtn", "'14' is out of range"},
        {&curr, "NewMaxHm", "12%", "Button1", "'12%' is not a valid floating point value"},
        {&params, "NewHorz", "1.5", "SaveParBtn", "'1.5' is not a valid integer value"},
        {&params, "NewDepth", "70000", "SaveParBtn", "'70000' is out of range"},
        {&hardware, "CorrEdit", "40000", "SaveBtn1", "'40000' is out of range"},
        {&hardware, "SerEdit", "s12", "SaveBtn1", "'s12' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        c.form->show();
        // The hardware save button stays disabled unless ChangeBox is checked, so the click would
        // do nothing without this.
        if (c.form == &hardware)
            Find<QCheckBox>(hardware, "ChangeBox")->setChecked(true);
        const QString before = Text(*c.form, c.field);
        Type(*c.form, c.field, c.text);
        dialogs.ClearHistory();
        Click(*c.form, c.button);
        ASSERT_EQ(Messages().size(), 1u) << c.field << " " << c.text.toStdString();
        EXPECT_EQ(Messages()[0], c.message);
        EXPECT_EQ(dialogs.History()[0].title, c.form->windowTitle().toStdString());
        ExpectNothingStarted();
        // Putting the old text back lets later cases on the same form fail only on their own
        // field. Without it, the NewStep case would report 'abc' from NewBot.
        Type(*c.form, c.field, before);
        c.form->hide();
    }
}

// The first field checked on save is the determining algorithm, so its -1 is what the message
// names.
TEST_F(SettingsDialogsTest, ParametersNotSetAreNotWritten) {
    // Shown before the meter's values arrived: the new values stay "not set".
    params.ClearActualValues();
    params.show();
    // ClearActualValues before the first show leaves the spin boxes at -1.
    EXPECT_EQ(Find<QSpinBox>(params, "NewTailSize")->value(), -1);
    Click(params, "SaveParBtn");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Determining algorithm: '-1' is out of range");
    ExpectNothingStarted();
    // Once they arrived, reopening fills them, and the cut-off limit follows the hopping.
    params.hide();
    // Hiding first matters: filling happens on show, and only for fields the user has not set.
    params.ShowActualValues();
    params.show();
    EXPECT_EQ(Find<QSpinBox>(params, "NewTailSize")->value(), meter.Register(reg::PeakWidth));
    EXPECT_EQ(Find<QSpinBox>(params, "NewCutOff")->value(), meter.Register(reg::RejectLimit));
    // A value the user set is kept on the next opening.
    Find<QSpinBox>(params, "NewTailSize")->setValue(33);
    params.hide();
    params.show();
    EXPECT_EQ(Find<QSpinBox>(params, "NewTailSize")->value(), 33);
}

TEST_F(SettingsDialogsTest, ARunningJobIsNotReplaced) {
    // A configuration load (job 1) runs; a save from a settings window would end it half done.
    comm.SetJobState(1);
    // The save is refused while job 1 runs. Its message has the title "Attention" instead of the
    // window title, and the image word stays zero.
    curr.show();
    Type(curr, "NewMinHm", "1");
    Type(curr, "NewMaxHm", "2");
    Click(curr, "Button1");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Another job is running: wait for it or abort it.");
    EXPECT_EQ(dialogs.History()[0].title, "Attention");
    EXPECT_EQ(comm.JobState(), 1);
    EXPECT_EQ(comm.TargetImage[reg::CurrentMinMoisture], 0);
    comm.SetJobState(0);
}

// ClearActualValues is called on four windows; the hardware window is not part of this check.
TEST_F(SettingsDialogsTest, OpeningAFileEmptiesTheActualFields) {
    bounds.ClearActualValues();
    clb.ClearActualValues();
    curr.ClearActualValues();
    params.ClearActualValues();
    for (auto [form, field] : {std::pair<QWidget*, const char*>{&bounds, "TopFr"},
                               {&clb, "CurMinK"},
                               {&curr, "MaxHm"},
                               {&params, "TailSize"}})
        EXPECT_TRUE(Text(*form, field).isEmpty()) << field;
}

// Every window's title comes from table T1 at its own caption index. Every save button uses entry
// 4.
TEST_F(SettingsDialogsTest, TextsInTheChosenLanguage) {
    struct Case {
        TMeterSettingsForm* form;
        int caption;
        const char* save;
    };
    const Case cases[] = {{&bounds, 11, "Button1"},
                          {&clb, 10, "SaveClbBtn"},
                          {&curr, 13, "Button1"},
                          {&params, 15, "SaveParBtn"},
                          {&hardware, 173, "SaveBtn1"}};
    for (const Case& c : cases) {
        for (int language = 0; language < common::LanguageCount; ++language) {
            c.form->ApplyLanguage(language);
            EXPECT_EQ(c.form->Language(), language);
            EXPECT_EQ(c.form->windowTitle().toStdString(),
                      common::MessageText(common::MessageTable::T1, c.caption, language));
            EXPECT_EQ(Find<QPushButton>(*c.form, c.save)->text().toStdString(),
                      common::MessageText(common::MessageTable::T1, 4, language));
        }
    }
    // A window built for a station in Russian starts in Russian.
    cfg.Language = 1;
    TCurrSetupForm russian(comm, cfg, dialogs);
    EXPECT_EQ(russian.windowTitle().toStdString(), common::MessageText(common::MessageTable::T1, 13, 1));
}

TEST_F(SettingsDialogsTest, AnOldMeterTakesItsMinimumCoefficientInHundredths) {
    comm.MeterImage[reg::FirmwareVersion] = 8;
    comm.MeterImage[reg::MinCoefficient] = 150;
    clb.ShowActualValues();
    EXPECT_EQ(Text(clb, "CurMinK"), "1,5000");
    clb.show();
    Type(clb, "NewClb", "905");
    Type(clb, "NewMinK", "1.25");
    Click(clb, "SaveClbBtn");
    // The image is checked straight after the click: it is filled when the save starts, before the
    // job runs.
    EXPECT_EQ(comm.TargetImage[reg::MinCoefficient], 125);
    EXPECT_EQ(comm.TargetImage[reg::CalibrationFreq], 9050);
    EXPECT_EQ(comm.JobState(), TSetClbForm::kJob);
}

}  // namespace
}  // namespace zid::korvel
