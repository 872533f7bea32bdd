// The manager's hardware setup and density dialogs driven as a user drives them, against a
// simulated second-generation meter on an in-memory line and in virtual time.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "denvola/ManagerFixture.h"
#include "denvola/setup/DensityForm.h"
#include "denvola/setup/SetupForm.h"
#include "meter2/ModeFlags.h"
#include "meter2/ValueText.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
namespace mode = meter2::mode;

// Drives the setup and density dialogs of the running manager through their named child widgets.
// The simulated meter answers on the in-memory line, so meter.Register reads the meter's own
// state, while Comm().RegisterImage holds what the manager last read.
class SetupDensityTest : public ManagerFixture {
protected:
    TSetupForm& SetupForm() { return windows->Setup(); }
    TDensityForm& Density() { return windows->Density(); }

    template <typename Widget>
    static Widget* Child(QWidget& dialog, const char* name) {
        auto* child = dialog.findChild<Widget*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QLineEdit* Edit(QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, name); }
    QSpinBox* Spin(const char* name) { return Child<QSpinBox>(SetupForm(), name); }
    QCheckBox* AllowChange(QWidget& dialog) { return Child<QCheckBox>(dialog, "AllowChange"); }
    QPushButton* Button(QWidget& dialog, const char* name) { return Child<QPushButton>(dialog, name); }
    // Radio buttons are named after their group with "Item" and the index appended, as in
    // TempSrcGroupItem3.
    void Choose(QWidget& dialog, const char* group, int item) {
        Child<QRadioButton>(dialog, (std::string(group) + "Item" + std::to_string(item)).c_str())->click();
    }
    bool Chosen(QWidget& dialog, const char* group, int item) {
        return Child<QRadioButton>(dialog, (std::string(group) + "Item" + std::to_string(item)).c_str())
            ->isChecked();
    }
    /// Whether the field shows the ChangedColor (red).
    static bool Marked(QWidget* field) { return field->palette().color(QPalette::Base) == QColor(Qt::red); }

    /// Starts the manager, waits for the setup block and opens `action`'s dialog.
    void StartAndOpen(QAction* TManagerActions::*action) {
        Start();
        // A nonzero ScanStep in the manager's image shows that the setup block has been read, so
        // the dialog opens with the meter's values instead of empty fields.
        ASSERT_TRUE(RunUntil([&] { return Comm().RegisterImage[reg::ScanStep] != 0; }, 5000));
        (Actions().*action)->trigger();
        QApplication::processEvents();
    }
    /// The first registers of the function-16 frames written since the last ClearWrittenFrames.
    std::vector<int> WrittenStarts() {
        std::vector<int> starts;
        // In each frame, byte 1 is the function code and bytes 2–3 are the start register, high
        // byte first. Frames of three bytes or fewer are skipped.
        for (const std::vector<uint8_t>& frame : line.WrittenFrames()) {
            if (frame.size() > 3 && frame[1] == 16)
                starts.push_back(frame[2] << 8 | frame[3]);
        }
        return starts;
    }
    /// Drops the meter's answers to writes that start at `start`, so that each fails.
    void RefuseWritesAt(int start) {
        // An empty reply leaves the request unanswered. Every other frame still goes to the
        // fixture's meter, not to a meter set by PutOnLine.
        line.SetPeer([this, start](const std::vector<uint8_t>& frame) {
            if (frame.size() > 3 && frame[1] == 16 && (frame[2] << 8 | frame[3]) == start)
                return std::vector<uint8_t>{};
            return meter.HandleFrame(frame);
        });
    }
};

TEST_F(SetupDensityTest, SetupShowsTheMeterAndSavesEveryFieldInOrder) {
    StartAndOpen(&TManagerActions::ASetup);
    TSetupForm& form = SetupForm();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(Spin("EditAmp")->value(), 1);
    EXPECT_EQ(Spin("EditPwr")->value(), 200);
    EXPECT_EQ(Spin("EditNorm")->value(), 1000);
    EXPECT_EQ(Spin("EditMod")->value(), 100);
    // The modulation frequency is 691200 / (code + 1) with the fraction dropped: 691200 / 101 =
    // 6844.55 shows as 6844, and code 1 later gives 345600.
    EXPECT_EQ(Child<QLabel>(form, "FrLbl")->text(), "6844 Hz");  // 691200 / 101
    EXPECT_EQ(Edit(form, "EditDelay")->text(), "0.5");
    EXPECT_EQ(Edit(form, "EditTemper")->text(), "20.0");
    EXPECT_EQ(Edit(form, "EditDefMoist")->text(), "0.00");
    EXPECT_TRUE(Chosen(form, "TempSrcGroup", 0));
    EXPECT_FALSE(Button(form, "BtnSave")->isEnabled());
    EXPECT_FALSE(Edit(form, "EditTemper")->isEnabled()) << "the fields open with AllowChange only";

    // Ticking AllowChange enables the save button and the fields, and it keeps the polls from
    // overwriting what is typed.
    AllowChange(form)->click();
    EXPECT_TRUE(Button(form, "BtnSave")->isEnabled());
    Spin("EditAmp")->setValue(0);
    Spin("EditPwr")->setValue(128);
    Spin("EditNorm")->setValue(990);
    Spin("EditMod")->setValue(7);
    // The delay is typed with a comma and stored in tenths, so 1,5 becomes register value 15.
    Edit(form, "EditDelay")->setText("1,5");
    Choose(form, "TempSrcGroup", 3);
    Edit(form, "EditTemper")->setText("35,5");
    Choose(form, "TempInterpGroup", 1);
    Choose(form, "WaveGroup", 2);
    Child<QCheckBox>(form, "InvBox")->click();
    Choose(form, "AltGroup", 1);
    Edit(form, "EditDefMoist")->setText("12.34");
    Choose(form, "PrecGroup", 1);
    Choose(form, "SyntMode", 1);
    EXPECT_EQ(Edit(form, "EditTemper")->text(), "35.5") << "normalised as typed";
    for (const char* name : {"EditAmp", "EditPwr", "EditNorm", "EditMod"})
        EXPECT_TRUE(Marked(Spin(name))) << name;
    for (const char* name : {"EditDelay", "EditTemper", "EditDefMoist"})
        EXPECT_TRUE(Marked(Edit(form, name))) << name;

    line.ClearWrittenFrames();
    Button(form, "BtnSave")->click();
    // The default moisture is the last of the five writes, 12.34 stored in hundredths as 1234.
    ASSERT_TRUE(RunUntil([&] { return meter.Register(reg::DefaultMoisture) == 1234; }, 5000));
    // A further 200 ms lets the meter's answer to that last write come back.
    Run(200);  // its acknowledgement
    // The save sends five frames in this order. Amplification, power and normalisation have no
    // start of their own in this list, yet the checks below find them written.
    EXPECT_EQ(WrittenStarts(), (std::vector<int>{reg::DigitizeDelay, reg::ModulationCode, reg::ModeFlags,
                                                 reg::ForcedTemperature, reg::DefaultMoisture}));
    EXPECT_EQ(meter.Register(reg::DigitizeDelay), 15);
    EXPECT_EQ(meter.Register(reg::Amplification), 0);
    EXPECT_EQ(meter.Register(reg::OutputPower), 128);
    EXPECT_EQ(meter.Register(reg::NormalizationConst), 990);
    EXPECT_EQ(meter.Register(reg::ModulationCode), 7);
    // Temperatures are stored in tenths of a degree above a zero of 2730, so 35.5 °C is 2730 + 355
    // = 3085, and 2730 later reads 0.0.
    EXPECT_EQ(meter.Register(reg::ForcedTemperature), 3085);
    const uint16_t flags = meter.Register(reg::ModeFlags);
    EXPECT_EQ(mode::TemperatureSource.Get(flags), 3);
    EXPECT_EQ(mode::TempInterpolation.Get(flags), 1);
    EXPECT_EQ(mode::WaveProcessingBits.Get(flags), 1) << "incident wave: bit 6 only";
    EXPECT_EQ(mode::Inversion.Get(flags), 1);
    EXPECT_EQ(mode::NoResonanceAction.Get(flags), 1);
    EXPECT_EQ(mode::Precision.Get(flags), 1);
    EXPECT_EQ(mode::SynthesizerStep.Get(flags), 1);
    // The forced temperature is the meter's temperature now.
    EXPECT_EQ(meter.Register(reg::Temperature), 3085);

    // The flags' acknowledgement ends the change; every acknowledged field is unmarked.
    EXPECT_FALSE(AllowChange(form)->isChecked());
    EXPECT_FALSE(Button(form, "BtnSave")->isEnabled());
    for (const char* name : {"EditAmp", "EditPwr", "EditNorm", "EditMod"})
        EXPECT_FALSE(Marked(Spin(name))) << name;
    for (const char* name : {"EditDelay", "EditTemper", "EditDefMoist"})
        EXPECT_FALSE(Marked(Edit(form, name))) << name;

    // From now on the meter's values come in again.
    meter.SetRegister(reg::OutputPower, 77);
    meter.SetRegister(reg::ForcedTemperature, 2730);
    Run(2000);
    EXPECT_EQ(Spin("EditPwr")->value(), 77);
    EXPECT_EQ(Edit(form, "EditTemper")->text(), "0.0");
    EXPECT_EQ(Edit(form, "EditDelay")->text(), "1.5");
    EXPECT_TRUE(Chosen(form, "WaveGroup", 2));
    // No message box appeared at any point during the save.
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(SetupDensityTest, AllowChangeKeepsTheEditsAcrossPollsUntilUntickedByHand) {
    StartAndOpen(&TManagerActions::ASetup);
    TSetupForm& form = SetupForm();
    AllowChange(form)->click();
    Spin("EditPwr")->setValue(5);
    Edit(form, "EditTemper")->setText("40.0");
    // The meter changes under the edits, and the polls of the next 3000 ms must not overwrite
    // them.
    meter.SetRegister(reg::OutputPower, 77);
    meter.SetRegister(reg::ForcedTemperature, 2830);
    Run(3000);
    EXPECT_EQ(Spin("EditPwr")->value(), 5);
    EXPECT_EQ(Edit(form, "EditTemper")->text(), "40.0");
    EXPECT_TRUE(Marked(Spin("EditPwr")));
    // Back at the meter's value: no longer marked.
    Spin("EditPwr")->setValue(77);
    EXPECT_FALSE(Marked(Spin("EditPwr")));
    Spin("EditPwr")->setValue(6);

    // Unticking drops the edits, so the fields take the meter's current values, 77 and 2830, which
    // reads as 10.0.
    AllowChange(form)->click();  // the user gives the edits up
    EXPECT_FALSE(Button(form, "BtnSave")->isEnabled());
    EXPECT_EQ(Spin("EditPwr")->value(), 77);
    EXPECT_EQ(Edit(form, "EditTemper")->text(), "10.0");
    EXPECT_FALSE(Marked(Spin("EditPwr")));
    EXPECT_FALSE(Marked(Edit(form, "EditTemper")));
    EXPECT_EQ(meter.Register(reg::OutputPower), 77) << "nothing was written";
}

TEST_F(SetupDensityTest, EachDialogKeepsTheOthersBitsOfTheMetersLatestFlags) {
    // This sets density source 3 plus both representation bits, which the density dialog shows as
    // item 3 of DensSrcGroup and item 1 of DensIntGroup and of CalibrTypeGroup.
    const uint16_t density = mode::DensitySource.Set(0, 3) | mode::DensityRepresentation.Mask() |
                             mode::CalibrationRepresentation.Mask();
    meter.SetRegister(reg::ModeFlags, density | 0x1800);  // and two bits neither dialog owns
    StartAndOpen(&TManagerActions::ASetup);
    Actions().ADensitySetup->trigger();
    TSetupForm& setup = SetupForm();
    TDensityForm& densityForm = Density();
    EXPECT_TRUE(Chosen(densityForm, "DensSrcGroup", 3));
    EXPECT_TRUE(Chosen(densityForm, "DensIntGroup", 1));
    EXPECT_TRUE(Chosen(densityForm, "CalibrTypeGroup", 1));

    // The setup dialog is opened for a change before the density dialog changes its bits.
    AllowChange(setup)->click();
    Choose(setup, "PrecGroup", 1);
    Choose(setup, "TempSrcGroup", 2);

    AllowChange(densityForm)->click();
    Choose(densityForm, "DensSrcGroup", 1);
    Choose(densityForm, "DensIntGroup", 0);
    densityForm.Save();
    // The change ends when the meter acknowledges the flags, which unticks AllowChange.
    ASSERT_TRUE(RunUntil([&] { return !AllowChange(densityForm)->isChecked(); }, 5000));
    const uint16_t afterDensity = meter.Register(reg::ModeFlags);
    // The density source is now 1 and the density representation is cleared, while the calibration
    // bit and the two foreign bits are kept.
    EXPECT_EQ(afterDensity, mode::DensitySource.Set(0, 1) | mode::CalibrationRepresentation.Mask() | 0x1800);
    Run(1500);  // a setup block with the density dialog's flags

    // The setup save puts its bits into those flags, not into the ones it saw when ticked.
    ASSERT_TRUE(AllowChange(setup)->isChecked());
    setup.Save();
    ASSERT_TRUE(RunUntil([&] { return !AllowChange(setup)->isChecked(); }, 5000));
    const uint16_t afterSetup = meter.Register(reg::ModeFlags);
    EXPECT_EQ(afterSetup & mode::kDensityDialogBits, afterDensity & mode::kDensityDialogBits);
    // The two bits that neither dialog owns survive both saves.
    EXPECT_EQ(afterSetup & 0x1800, 0x1800);
    EXPECT_EQ(mode::Precision.Get(afterSetup), 1);
    EXPECT_EQ(mode::TemperatureSource.Get(afterSetup), 2);

    // And the density save keeps the setup bits.
    Run(1500);
    AllowChange(densityForm)->click();
    Choose(densityForm, "CalibrTypeGroup", 0);
    densityForm.Save();
    ASSERT_TRUE(RunUntil([&] { return !AllowChange(densityForm)->isChecked(); }, 5000));
    // The second density save likewise carries along the setup dialog's precision and temperature
    // source.
    EXPECT_EQ(meter.Register(reg::ModeFlags) & mode::kSetupDialogBits, afterSetup & mode::kSetupDialogBits);
    EXPECT_EQ(mode::CalibrationRepresentation.Get(meter.Register(reg::ModeFlags)), 0);
}

TEST_F(SetupDensityTest, ABadFieldGetsAMessageAndNothingIsSent) {
    struct Case {
        bool density;
        const char* field;
        const char* text;
        const char* message;
    };
    // Each case breaks one field of one dialog, and each message quotes the typed text. Moisture
    // 655.36 would be 65536 hundredths, one past a 16-bit register. -274 °C lies below register
    // value 0, which stands for -273.0.
    const Case cases[] = {
        {false, "EditDelay", "abc", "'abc' is not a valid floating point value"},
        {false, "EditDelay", "-0.1", "'-0.1' is out of range"},
        {false, "EditTemper", "warm", "'warm' is not a valid floating point value"},
        {false, "EditTemper", "-274", "'-274' is out of range"},
        {false, "EditDefMoist", "-1", "'-1' is out of range"},
        {false, "EditDefMoist", "655.36", "'655.36' is out of range"},
        {true, "DensInput", "", "'' is not a valid floating point value"},
        {true, "DensInput", "-5", "'-5' is out of range"},
        {true, "WaterDensEdit", "1e9", "'1e9' is out of range"},
    };
    StartAndOpen(&TManagerActions::ASetup);
    Actions().ADensitySetup->trigger();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.text + "'");
        // Both dialogs derive from TAllowChangeDialog, so their AllowChange box and BtnSave are
        // found under the same names.
        TAllowChangeDialog& form = c.density ? static_cast<TAllowChangeDialog&>(Density())
                                             : static_cast<TAllowChangeDialog&>(SetupForm());
        AllowChange(form)->click();
        // Every other field holds a good new value, so that a save would write something.
        if (c.density) {
            Edit(form, "DensInput")->setText("870.5");
            Edit(form, "WaterDensEdit")->setText("998");
        } else {
            Edit(form, "EditDelay")->setText("2");
            Edit(form, "EditTemper")->setText("30");
            Edit(form, "EditDefMoist")->setText("5");
        }
        Edit(form, c.field)->setText(c.text);
        // History and frames are cleared just before the save, so the single message and its title
        // belong to this case.
        dialogs.ClearHistory();
        line.ClearWrittenFrames();
        Button(form, "BtnSave")->click();
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages().front(), c.message);
        EXPECT_EQ(dialogs.History().front().title, form.windowTitle().toStdString());
        Run(2000);
        // Validation fails before any write, so no function-16 frame goes out even after 2000 ms.
        EXPECT_TRUE(WrittenStarts().empty());
        EXPECT_TRUE(AllowChange(form)->isChecked()) << "the edits stay for a correction";
        // Unticking gives up the edits, so the next case starts from the meter's values.
        AllowChange(form)->click();
    }
    // 2930 and 8600 are the 20.0 °C and 860.0 the dialogs first showed, which means none of the
    // cases wrote anything.
    EXPECT_EQ(meter.Register(reg::ForcedTemperature), 2930);
    EXPECT_EQ(meter.Register(reg::ForcedOilDensity), 8600);
}

TEST_F(SetupDensityTest, NothingCanBeChangedBeforeTheMetersSettingsArrive) {
    // The line stays silent, so the manager never reads the meter's settings.
    line.SetSilent(true);
    Start();
    Run(1000);
    for (QAction* action : {Actions().ASetup, Actions().ADensitySetup})
        action->trigger();
    for (TAllowChangeDialog* form :
         {static_cast<TAllowChangeDialog*>(&SetupForm()), static_cast<TAllowChangeDialog*>(&Density())}) {
        EXPECT_FALSE(AllowChange(*form)->isEnabled());
        EXPECT_FALSE(form->Save()) << "made-up values would overwrite the meter's settings";
    }
    EXPECT_TRUE(Edit(SetupForm(), "EditTemper")->text().isEmpty());
    EXPECT_TRUE(Edit(Density(), "WaterDensEdit")->text().isEmpty());
    line.SetSilent(false);
    // Once the line answers, the first read of the settings enables both boxes. The 10000 ms limit
    // gives the polls room to get there.
    ASSERT_TRUE(RunUntil([&] { return AllowChange(Density())->isEnabled(); }, 10000));
    EXPECT_TRUE(AllowChange(SetupForm())->isEnabled());
    EXPECT_EQ(Edit(Density(), "WaterDensEdit")->text(), "1000.0");
}

TEST_F(SetupDensityTest, ADelayBeyondTheMetersLongestIsWrittenAsTheLongestAndShownSo) {
    StartAndOpen(&TManagerActions::ASetup);
    TSetupForm& form = SetupForm();
    AllowChange(form)->click();
    Edit(form, "EditDelay")->setText("12.5");
    // Save clamps the delay at once, before the write goes out, so 12.5 shows as 10.0 and is
    // written as kMaxDigitizeDelay without a message.
    EXPECT_TRUE(form.Save());
    EXPECT_EQ(Edit(form, "EditDelay")->text(), "10.0");
    ASSERT_TRUE(RunUntil([&] { return !AllowChange(form)->isChecked(); }, 5000));
    EXPECT_EQ(meter.Register(reg::DigitizeDelay), meter2::kMaxDigitizeDelay);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(SetupDensityTest, ModulationTextFollowsTheCodeAndTheLanguage) {
    StartAndOpen(&TManagerActions::ASetup);
    TSetupForm& form = SetupForm();
    QLabel* text = Child<QLabel>(form, "FrLbl");
    AllowChange(form)->click();
    Spin("EditMod")->setValue(0);
    EXPECT_EQ(text->text(), "off");
    Spin("EditMod")->setValue(255);
    EXPECT_EQ(text->text(), "permanently on");
    Spin("EditMod")->setValue(1);
    EXPECT_EQ(text->text(), "345600 Hz");
    // Switching the language rewrites the modulation text's unit and the dialog texts at once,
    // without reopening the dialogs.
    Actions().LanguageItems[1]->trigger();
    EXPECT_EQ(text->text(), "345600 Гц");
    EXPECT_EQ(Child<QTabWidget>(form, "Pages")->tabText(0), "Настройки железа");
    EXPECT_EQ(Button(form, "BtnSaveReserv")->text(), "Резервировать настройки");
    EXPECT_EQ(Density().windowTitle(), "Учет плотности");
    Actions().LanguageItems[0]->trigger();
    EXPECT_EQ(Child<QTabWidget>(form, "Pages")->tabText(1), "Backup");
    EXPECT_EQ(Density().windowTitle(), "Density accounting");
}

TEST_F(SetupDensityTest, RestoreBringsBackTheBackedUpSettings) {
    StartAndOpen(&TManagerActions::ASetup);
    TSetupForm& form = SetupForm();
    QPushButton* backup = Button(form, "BtnSaveReserv");
    QPushButton* restore = Button(form, "BtnRestoreSetup");
    EXPECT_EQ(backup->text(), "Backup settings");
    // The button reads "Saving..." in bold while the backup runs, and it returns to its normal
    // caption and weight when the backup ends.
    backup->click();
    EXPECT_EQ(backup->text(), "Saving...");
    EXPECT_TRUE(backup->font().bold());
    ASSERT_TRUE(RunUntil([&] { return backup->text() == "Backup settings"; }, 5000));
    EXPECT_FALSE(backup->font().bold());

    AllowChange(form)->click();
    Spin("EditPwr")->setValue(50);
    Edit(form, "EditTemper")->setText("-10");
    form.Save();
    // -10 °C is stored as 2730 − 100 = 2630.
    ASSERT_TRUE(RunUntil([&] { return meter.Register(reg::ForcedTemperature) == 2630; }, 5000));
    EXPECT_EQ(meter.Register(reg::OutputPower), 50);
    Run(1500);
    EXPECT_EQ(Spin("EditPwr")->value(), 50);

    // Restore brings back what the backup stored before the save above: power 200 and 20.0 °C.
    restore->click();
    EXPECT_EQ(restore->text(), "Saving...");
    EXPECT_TRUE(restore->font().bold());
    ASSERT_TRUE(RunUntil([&] { return restore->text() == "Restore settings"; }, 5000));
    EXPECT_FALSE(restore->font().bold());
    EXPECT_EQ(meter.Register(reg::OutputPower), 200);
    Run(1500);
    EXPECT_EQ(Spin("EditPwr")->value(), 200);
    EXPECT_EQ(Edit(form, "EditTemper")->text(), "20.0");
}

TEST_F(SetupDensityTest, AWriteTheMeterNeverTakesStaysMarkedUntilTheDialogOpensAgain) {
    StartAndOpen(&TManagerActions::ASetup);
    TSetupForm& form = SetupForm();
    // From here on the meter never answers a write to ForcedTemperature, so that one write fails
    // while the others go through.
    RefuseWritesAt(reg::ForcedTemperature);
    AllowChange(form)->click();
    Edit(form, "EditTemper")->setText("50");
    Spin("EditPwr")->setValue(100);
    form.Save();
    // DefaultMoisture stays 0 throughout, so the wait really ends when AllowChange unticks, which
    // happens even though one write went unanswered.
    ASSERT_TRUE(RunUntil(
        [&] { return meter.Register(reg::DefaultMoisture) == 0 && !AllowChange(form)->isChecked(); }, 5000));
    // The extra 5000 ms lets the polls refresh the fields after the failed write.
    Run(5000);
    EXPECT_EQ(meter.Register(reg::OutputPower), 100);
    EXPECT_EQ(meter.Register(reg::ForcedTemperature), 2930);
    EXPECT_FALSE(Marked(Spin("EditPwr")));
    EXPECT_TRUE(Marked(Edit(form, "EditTemper"))) << "the meter never confirmed it";
    EXPECT_EQ(Edit(form, "EditTemper")->text(), "20.0") << "the meter's value shows again";

    // A backup the meter never answers ends with a box, not a "Saving..." that never ends.
    RefuseWritesAt(reg::CommandCode);
    const size_t boxes = dialogs.Messages().size();
    Button(form, "BtnSaveReserv")->click();
    EXPECT_EQ(Button(form, "BtnSaveReserv")->text(), "Saving...");
    Run(5000);
    EXPECT_EQ(Button(form, "BtnSaveReserv")->text(), "Backup settings");
    ASSERT_EQ(dialogs.Messages().size(), boxes + 1);
    EXPECT_NE(dialogs.Messages().back().find("does not answer"), std::string::npos)
        << dialogs.Messages().back();

    form.hide();
    // Reopening the dialog clears the mark left by the unconfirmed write and resets the backup
    // button.
    Actions().ASetup->trigger();
    EXPECT_FALSE(Marked(Edit(form, "EditTemper")));
    EXPECT_EQ(Button(form, "BtnSaveReserv")->text(), "Backup settings");
    EXPECT_FALSE(Button(form, "BtnSaveReserv")->font().bold());
}

TEST_F(SetupDensityTest, DensityShowsTheComputedValuesAlwaysAndSavesItsSettings) {
    // Densities are stored in tenths, so 8500 and 9000 show as 850.0 and 900.0.
    meter.SetRegister(reg::TableDensity(1), 8500);
    meter.SetRegister(reg::TableDensity(2), 9000);
    StartAndOpen(&TManagerActions::ADensitySetup);
    TDensityForm& form = Density();
    // DensEdit1 and DensEdit2 show the active table and the one after it, labelled Table 1 and
    // Table 2 here.
    ASSERT_TRUE(RunUntil([&] { return !Edit(form, "DensEdit2")->text().isEmpty(); }, 10000));
    EXPECT_EQ(Edit(form, "DensEdit1")->text(), "850.0");
    EXPECT_EQ(Edit(form, "DensEdit2")->text(), "900.0");
    EXPECT_EQ(Child<QLabel>(form, "Table1Label")->text(), "Table 1");
    EXPECT_EQ(Child<QLabel>(form, "Table2Label")->text(), "Table 2");
    EXPECT_EQ(Edit(form, "DensInput")->text(), "860.0");
    EXPECT_EQ(Edit(form, "WaterDensEdit")->text(), "1000.0");
    EXPECT_TRUE(Chosen(form, "DensSrcGroup", 0));
    // The moisture field uses MoistureText at precision 0 with a " %" suffix.
    EXPECT_EQ(Edit(form, "MoistEdit")->text().toStdString(),
              meter2::MoistureText(Comm().RegisterImage[reg::Moisture], 0) + " %");

    AllowChange(form)->click();
    // A comma is accepted, so 870,5 is written as 8705 and the water density 998 as 9980.
    Edit(form, "DensInput")->setText("870,5");
    Edit(form, "WaterDensEdit")->setText("998");
    EXPECT_TRUE(Marked(Edit(form, "DensInput")));
    Choose(form, "DensSrcGroup", 3);
    Choose(form, "DensIntGroup", 1);
    Choose(form, "CalibrTypeGroup", 1);
    line.ClearWrittenFrames();
    ASSERT_TRUE(form.Save());
    ASSERT_TRUE(RunUntil([&] { return !AllowChange(form)->isChecked(); }, 5000));
    EXPECT_EQ(WrittenStarts(), (std::vector<int>{reg::ForcedOilDensity, reg::WaterDensity, reg::ModeFlags}));
    EXPECT_EQ(meter.Register(reg::ForcedOilDensity), 8705);
    EXPECT_EQ(meter.Register(reg::WaterDensity), 9980);
    const uint16_t flags = meter.Register(reg::ModeFlags);
    EXPECT_EQ(mode::DensitySource.Get(flags), 3);
    EXPECT_EQ(mode::DensityRepresentation.Get(flags), 1);
    EXPECT_EQ(mode::CalibrationRepresentation.Get(flags), 1);
    // The acknowledgement unmarks the density fields, as it does in the setup dialog.
    EXPECT_FALSE(Marked(Edit(form, "DensInput")));
    EXPECT_FALSE(Marked(Edit(form, "WaterDensEdit")));
    // The meter computes with the forced density now, and the dialog shows what it computes, also
    // while the user changes the settings.
    AllowChange(form)->click();
    Run(2000);
    EXPECT_EQ(Edit(form, "CurDensEdit")->text(), "870.5");
    EXPECT_EQ(Edit(form, "MixDensEdit1")->text().toStdString(),
              meter2::DensityText(meter.Register(reg::MixDensity1)));

    // The last table has no next one.
    meter.SetRegister(reg::ActiveTable, reg::kMaxTables);
    meter.SetRegister(reg::TableDensity(reg::kMaxTables), 8800);
    // With the active table at kMaxTables, which the label below shows as 56, the first field
    // shows that table's 880.0 and the second stays empty.
    ASSERT_TRUE(RunUntil([&] { return Edit(form, "DensEdit1")->text() == "880.0"; }, 10000));
    EXPECT_TRUE(Edit(form, "DensEdit2")->text().isEmpty());
    EXPECT_EQ(Child<QLabel>(form, "Table1Label")->text(), "Table 56");
    EXPECT_TRUE(Child<QLabel>(form, "Table2Label")->text().isEmpty());
}

}  // namespace
}  // namespace zid::denvola
