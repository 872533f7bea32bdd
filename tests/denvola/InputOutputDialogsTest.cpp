// The analog input, current output and digital output windows of the manager, used as a user
// uses them against a simulated second-generation meter: what they show, what a save writes, and
// what a save refuses.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <utility>

#include "denvola/ManagerFixture.h"
#include "denvola/io/CurrOutSettingsForm.h"
#include "denvola/io/DazAnalogForm.h"
#include "denvola/io/DgitalOutForm.h"
#include "meter2/CurrentOutput.h"
#include "meter2/ValueText.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

/// A function-16 request seen on the line.
struct TWrite {
    // Start register and register count, compared as a pair by the defaulted equality so that a
    // whole write list can be checked with one EXPECT_EQ.
    int start;
    int count;
    bool operator==(const TWrite&) const = default;
};

// The manager fixture supplies the meter, line, dialogs, Start, Run and RunUntil. These helpers
// drive the three windows by their widgets' object names, through Qt's test events, as a user
// would.
class InputOutputDialogsTest : public ManagerFixture {
protected:
    /// Started, with the setup and measurement blocks shown in every window.
    void StartPolling() {
        Start();
        // ADCMin filling is the sign that the first setup block reached the windows; the extra
        // second lets the measurement block follow.
        ASSERT_TRUE(RunUntil([this] { return !Field(Analog(), "ADCMin")->text().isEmpty(); }, 5000));
        Run(1000);
    }

    QDialog& Analog() { return windows->AnalogForm(); }
    QDialog& Current() { return windows->CurrOutSettingsForm(); }
    QDialog& Digital() { return windows->DgitalOutForm(); }
    enum TWindow { AnalogWindow, CurrentWindow, DigitalWindow };
    // Maps a case table's window tag to its dialog; anything that is neither analog nor current is
    // the digital window.
    QDialog& Window(TWindow window) {
        return window == AnalogWindow ? Analog() : window == CurrentWindow ? Current() : Digital();
    }

    static QLineEdit* Field(QDialog& dialog, const char* name) {
        auto* field = dialog.findChild<QLineEdit*>(name);
        // A missing name fails the test with the name in the message.
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    static QString Text(QDialog& dialog, const char* name) { return Field(dialog, name)->text(); }
    static QCheckBox* AllowChange(QDialog& dialog) { return dialog.findChild<QCheckBox*>("AllowChange"); }
    static void ShowPage(QDialog& dialog, int page) {
        dialog.findChild<QTabWidget*>("PageControl")->setCurrentIndex(page);
    }
    // Selecting all and pressing Backspace empties the field by key events, so the dialog reacts
    // as it does to typing and marks the field changed.
    static void Type(QDialog& dialog, const char* name, const QString& text) {
        QLineEdit* field = Field(dialog, name);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    static void Click(QDialog& dialog, const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    static void Choose(QDialog& dialog, const char* group, int item) {
        // The button name is the group name plus the item number: group "RGSrc1" and item 2 give
        // "RGSrc12".
        const QString name = QString(group) + QString::number(item);
        QTest::mouseClick(dialog.findChild<QRadioButton*>(name), Qt::LeftButton);
    }
    static bool Changed(QDialog& dialog, const char* name) {
        // A red base colour is how the windows mark a field that is edited but not yet saved.
        return Field(dialog, name)->palette().color(QPalette::Base) == QColor(Qt::red);
    }

    std::vector<TWrite> Writes() const {
        std::vector<TWrite> writes;
        for (const std::vector<uint8_t>& frame : line.WrittenFrames()) {
            // Bytes 1 to 5 of a function-16 frame hold the function code, then the start register,
            // then the register count, each high byte first.
            if (frame.size() >= 6 && frame[1] == 16)
                writes.push_back({frame[2] << 8 | frame[3], frame[4] << 8 | frame[5]});
        }
        return writes;
    }
    /// Runs until the meter holds `value` in `index`.
    bool RunUntilMeter(int index, uint16_t value) {
        return RunUntil([&] { return meter.Register(index) == value; }, 5000);
    }
};

TEST_F(InputOutputDialogsTest, AnalogInputsShowTheCalibrationsAndTheLiveReadings) {
    StartPolling();
    // These are the simulated meter's stored calibrations, shown right after the first poll.
    EXPECT_EQ(Text(Analog(), "TempMin"), "0.0");
    EXPECT_EQ(Text(Analog(), "ADCMin"), "8000");
    EXPECT_EQ(Text(Analog(), "TempMax"), "100.0");
    EXPECT_EQ(Text(Analog(), "ADCMax"), "48000");
    EXPECT_EQ(Text(Analog(), "MaxVal1Edit"), "1000.0");
    EXPECT_EQ(Text(Analog(), "MinADC2Edit"), "6554");
    EXPECT_EQ(Text(Analog(), "MaxVal2Edit"), "100.0");
    // One more second brings a further poll, so the live fields can be compared with the meter's
    // current registers.
    Run(1000);
    EXPECT_EQ(Text(Analog(), "CurrTempADCEdit").toInt(), meter.Register(reg::TemperatureAdc));
    EXPECT_EQ(Text(Analog(), "TemperEdit").toStdString(),
              meter2::TemperatureText(meter.Register(reg::Temperature)));
    EXPECT_EQ(Text(Analog(), "CurADC1Edit").toInt(), meter.Register(reg::Input1Adc));
    // Input values are in tenths, so a register of 1234 shows as 123.4.
    EXPECT_EQ(Text(Analog(), "Value1Edit").toStdString(),
              QString::number(meter.Register(reg::Input1Value) / 10.0, 'f', 1).toStdString());
    EXPECT_EQ(Text(Analog(), "CurADC2Edit").toInt(), meter.Register(reg::Input2Adc));
    EXPECT_EQ(Text(Analog(), "Value2Edit").toStdString(),
              QString::number(meter.Register(reg::Input2Value) / 10.0, 'f', 1).toStdString());
}

TEST_F(InputOutputDialogsTest, AnalogSaveWritesTheVisiblePageOnlyAndTheMeterShowsItBack) {
    struct Case {
        int page;
        std::array<const char*, 4> fields;
        std::array<const char*, 4> typed;
        TWrite write;
        std::array<uint16_t, 4> codes;
        std::array<const char*, 4> shown;
    };
    // Each case fills one page and expects a single write of that page's four registers from the
    // given start, the stored codes, and what the next poll shows. Commas are taken as decimal
    // points, and 120.25 is stored as 3932 and shown back as 120.2, so only tenths survive.
    const Case cases[] = {
        {0,
         {"TempMin", "ADCMin", "TempMax", "ADCMax"},
         {"-20,5", "7000", "120.25", "50000"},
         {276, 4},
         {2525, 7000, 3932, 50000},
         {"-20.5", "7000", "120.2", "50000"}},
        {1,
         {"MinVal1Edit", "MinADC1Edit", "MaxVal1Edit", "MaxADC1Edit"},
         {"10", "6000", "250,5", "30000"},
         {280, 4},
         {100, 6000, 2505, 30000},
         {"10.0", "6000", "250.5", "30000"}},
        {2,
         {"MinVal2Edit", "MinADC2Edit", "MaxVal2Edit", "MaxADC2Edit"},
         {"0", "0", "6553.5", "65535"},
         {284, 4},
         {0, 0, 65535, 65535},
         {"0.0", "0", "6553.5", "65535"}},
        // A value of four whole digits keeps its decimal, so that saving it again changes nothing.
        {1,
         {"MinVal1Edit", "MinADC1Edit", "MaxVal1Edit", "MaxADC1Edit"},
         {"1000.5", "1", "1234.5", "2"},
         {280, 4},
         {10005, 1, 12345, 2},
         {"1000.5", "1", "1234.5", "2"}},
    };
    StartPolling();
    Analog().show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ShowPage(Analog(), c.page);
        // The box is ticked again before each case because a save unticks it at once.
        AllowChange(Analog())->setChecked(true);
        for (size_t i = 0; i < 4; ++i)
            Type(Analog(), c.fields[i], c.typed[i]);
        EXPECT_TRUE(Changed(Analog(), c.fields[0]));
        // Frames are cleared just before the save, so Writes sees only this save's requests.
        line.ClearWrittenFrames();
        Click(Analog(), "ABtnSave");
        EXPECT_FALSE(AllowChange(Analog())->isChecked());
        // The four registers go out in one request, so waiting for the last one and then checking
        // all four is enough.
        ASSERT_TRUE(RunUntilMeter(c.write.start + 3, c.codes[3]));
        EXPECT_EQ(Writes(), std::vector<TWrite>{c.write});
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(meter.Register(c.write.start + static_cast<int>(i)), c.codes[i]) << i;
        // After the next poll the fields show the stored codes and are no longer red.
        Run(1500);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Text(Analog(), c.fields[i]), c.shown[i]);
            EXPECT_FALSE(Changed(Analog(), c.fields[i]));
        }
    }
    // The live value follows the new calibration of its input: input 2 now reads its raw code.
    EXPECT_EQ(Text(Analog(), "Value2Edit"), QString::number(meter.Register(reg::Input2Adc) / 10.0, 'f', 1));
}

TEST_F(InputOutputDialogsTest, AllowChangeKeepsAnEditAcrossPollsWhileLiveValuesGoOn) {
    StartPolling();
    // Each of the three windows is ticked and edited, so the guard is checked in all of them at
    // once.
    AllowChange(Analog())->setChecked(true);
    ShowPage(Analog(), 1);
    Type(Analog(), "MinVal1Edit", "12.3");
    AllowChange(Current())->setChecked(true);
    Type(Current(), "FixEdit2", "7");
    AllowChange(Digital())->setChecked(true);
    Type(Digital(), "EditHyst1", "0.9");
    meter.SetRegister(reg::In1MaxAdc, 40000);  // the live value of input 1 changes with it
    Run(3000);
    EXPECT_EQ(Text(Analog(), "MinVal1Edit"), "12.3");
    EXPECT_TRUE(Changed(Analog(), "MinVal1Edit"));
    EXPECT_EQ(Text(Current(), "FixEdit2"), "7");
    EXPECT_TRUE(Changed(Current(), "FixEdit2"));
    EXPECT_EQ(Text(Digital(), "EditHyst1"), "0.9");
    EXPECT_TRUE(Changed(Digital(), "EditHyst1"));
    EXPECT_EQ(Text(Analog(), "Value1Edit").toStdString(),
              QString::number(meter.Register(reg::Input1Value) / 10.0, 'f', 1).toStdString());
    EXPECT_EQ(Text(Analog(), "MaxADC1Edit"), "32767") << "the guarded page keeps what it showed";

    // Unticked, the next poll shows the meter's values again.
    AllowChange(Analog())->setChecked(false);
    Run(1500);
    EXPECT_EQ(Text(Analog(), "MinVal1Edit"), "0.0");
    EXPECT_EQ(Text(Analog(), "MaxADC1Edit"), "40000");
    EXPECT_FALSE(Changed(Analog(), "MinVal1Edit"));
}

TEST_F(InputOutputDialogsTest, CurrentOutputSaveClampsTheFixedCurrentAndWritesItsOutputOnly) {
    struct Case {
        int output;
        int source;
        int type;
        const char* fixed;
        const char* min;
        const char* max;
        std::array<uint16_t, 4> codes;
        std::array<const char*, 3> shown;  ///< fixed, min, max after the poll
    };
    // codes are the four registers from the output's mode register. The mode has the type in its
    // high byte and the source in its low byte (source 2 with type 2 gives 0x0202, source 0 with
    // type 1 gives 0x0100), followed by the fixed current, the lower limit and the upper limit.
    // Case 1's 3 mA is clamped to 4 mA, code 0, and case 2's 25 mA to 20 mA, code 65535; moisture
    // limits are hundredths, so 1.5 gives 150.
    const Case cases[] = {
        // Below the 4 mA of a 4..20 mA output: clamped to its bottom.
        {1, 1, 0, "3,00", "1.5", "25", {0x0001, 0, 150, 2500}, {"4.00", "1.50", "25.00"}},
        // Above the top: clamped to it.
        {1, 1, 0, "25.00", "0", "30", {0x0001, 65535, 0, 3000}, {"20.00", "0.00", "30.00"}},
        {2, 2, 2, "12", "-10", "150.5", {0x0202, 32768, 2630, 4235}, {"12.00", "-10.0", "150.5"}},
        // A fixed current: the limits are the raw values they are.
        {2, 0, 1, "10", "7", "9", {0x0100, 32768, 7, 9}, {"10.00", "7", "9"}},
    };
    StartPolling();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixed);
        // n is the output number as text and is joined to field and group names, giving "FixEdit2"
        // for output 2.
        const QByteArray n = QByteArray::number(c.output);
        // Pages count from 0 and outputs from 1.
        ShowPage(Current(), c.output - 1);
        AllowChange(Current())->setChecked(true);
        Choose(Current(), "RGSrc" + n, c.source);
        Choose(Current(), "RGtype" + n, c.type);
        Type(Current(), "FixEdit" + n, c.fixed);
        Type(Current(), "MinValEdit" + n, c.min);
        Type(Current(), "MaxValEdit" + n, c.max);
        line.ClearWrittenFrames();
        Click(Current(), "BtnSave");
        EXPECT_FALSE(AllowChange(Current())->isChecked());
        const int first = c.output == 1 ? reg::Out1Mode : reg::Out2Mode;
        // The wait covers the mode, the fixed current and the upper limit; the lower limit is
        // checked once they match.
        ASSERT_TRUE(RunUntil(
            [&] {
                return meter.Register(first) == c.codes[0] && meter.Register(first + 1) == c.codes[1] &&
                       meter.Register(first + 3) == c.codes[3];
            },
            5000));
        EXPECT_EQ(meter.Register(first + 2), c.codes[2]);
        // Only the chosen output's four registers are written, in one request.
        EXPECT_EQ(Writes(), (std::vector<TWrite>{{first, 4}}));
        Run(1500);
        EXPECT_EQ(Text(Current(), "FixEdit" + n), c.shown[0]);
        EXPECT_EQ(Text(Current(), "MinValEdit" + n), c.shown[1]);
        EXPECT_EQ(Text(Current(), "MaxValEdit" + n), c.shown[2]);
        // After the poll the radios show the stored source and type again.
        EXPECT_TRUE(
            Current().findChild<QRadioButton*>("RGSrc" + n + QByteArray::number(c.source))->isChecked());
        EXPECT_TRUE(
            Current().findChild<QRadioButton*>("RGtype" + n + QByteArray::number(c.type))->isChecked());
    }
}

TEST_F(InputOutputDialogsTest, DigitalSourceChangeShowsTheStoredCodesInItsTermsWithoutWriting) {
    StartPolling();
    // Output 1 of the meter: moisture above 15 %, threshold 2 at 20 %, hysteresis 0.5 %.
    EXPECT_EQ(Text(Digital(), "EditLowLevel1"), "15.00");
    EXPECT_EQ(Text(Digital(), "EditHighLevel1"), "20.00");
    EXPECT_EQ(Text(Digital(), "EditHyst1"), "0.50");
    EXPECT_EQ(Digital().findChild<QLabel*>("UnitLabel1_1")->text(), "%");
    EXPECT_TRUE(Field(Digital(), "EditLowLevel1")->isReadOnly()) << "read-only until changes are allowed";
    // Output 2: temperature between 10 and 30 °C, hysteresis 1.0 °C.
    EXPECT_EQ(Text(Digital(), "EditLowLevel2"), "10.0");
    EXPECT_EQ(Text(Digital(), "EditHyst2"), "1.0");

    AllowChange(Digital())->setChecked(true);
    EXPECT_FALSE(Field(Digital(), "EditLowLevel1")->isReadOnly());
    line.ClearWrittenFrames();
    // A new source redraws the stored codes in its own units without any write; the frames were
    // cleared just before, so Writes can show that nothing went out.
    Choose(Digital(), "SrcGroup1", 4);  // temperature
    EXPECT_EQ(Text(Digital(), "EditLowLevel1"), "-123.0");
    EXPECT_EQ(Text(Digital(), "EditHighLevel1"), "-73.0");
    EXPECT_EQ(Text(Digital(), "EditHyst1"), "5.0");
    EXPECT_EQ(Digital().findChild<QLabel*>("UnitLabel1_3")->text(), "°C");
    EXPECT_TRUE(Digital().findChild<QWidget*>("LogicGroup1")->isEnabled());
    Choose(Digital(), "SrcGroup1", 3);  // k
    EXPECT_EQ(Text(Digital(), "EditLowLevel1"), "0.3000");
    EXPECT_EQ(Digital().findChild<QLabel*>("UnitLabel1_1")->text(), "");
    Choose(Digital(), "SrcGroup1", 1);  // always on
    // Always on disables the logic group, and its level shows as the raw code 1500.
    EXPECT_EQ(Text(Digital(), "EditLowLevel1"), "1500");
    EXPECT_FALSE(Digital().findChild<QWidget*>("LogicGroup1")->isEnabled());
    Run(1500);
    // Nothing was sent, and the mode register keeps source 2 with logic 1, which is 0x0102.
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(meter.Register(reg::Dig1Mode), 0x0102);
    EXPECT_EQ(Text(Digital(), "EditLowLevel1"), "1500") << "the guard keeps the choice across polls";
}

TEST_F(InputOutputDialogsTest, DigitalSaveWritesThresholdsByPrecisionAndUnticksWhenDone) {
    struct Case {
        bool precise;
        int source;
        int logic;
        std::array<const char*, 3> typed;
        std::array<uint16_t, 4> codes;
    };
    // Mode codes put the logic in the high byte and the source in the low one, so source 3 with
    // logic 2 gives 0x0203. With the precision flag, levels are in thousandths (12.345 gives
    // 12345, 0.1 gives 100); without it, in hundredths (12.34 gives 1234, 0,5 gives 50). The last
    // case, always on, stores the typed numbers raw.
    const Case cases[] = {
        {true, 2, 1, {"12.345", "20,5", "0.1"}, {0x0102, 12345, 20500, 100}},
        {false, 2, 0, {"12.34", "20", "0,5"}, {0x0002, 1234, 2000, 50}},
        {false, 3, 2, {"1.5", "2,25", "0.01"}, {0x0203, 7500, 11250, 50}},
        {false, 4, 3, {"-5", "45.5", "2"}, {0x0304, 2680, 3185, 20}},
        {false, 1, 3, {"1", "2", "3"}, {0x0301, 1, 2, 3}},
    };
    StartPolling();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes[1]);
        // ModeFlags 0x8000 turns the precision on, and a poll follows so the window reads the flag
        // before anything is typed.
        meter.SetRegister(reg::ModeFlags, c.precise ? 0x8000 : 0);
        Run(1500);
        ShowPage(Digital(), 1);
        AllowChange(Digital())->setChecked(true);
        Choose(Digital(), "SrcGroup2", c.source);
        // Below source 2 the logic group is disabled and a mouse click would not take, so the
        // radio is set directly instead.
        if (c.source >= 2)
            Choose(Digital(), "LogicGroup2", c.logic);
        else
            Digital().findChild<QRadioButton*>("LogicGroup2" + QByteArray::number(c.logic))->setChecked(true);
        Type(Digital(), "EditLowLevel2", c.typed[0]);
        Type(Digital(), "EditHighLevel2", c.typed[1]);
        Type(Digital(), "EditHyst2", c.typed[2]);
        line.ClearWrittenFrames();
        Click(Digital(), "BtnSave");
        // Here the tick stays after the click, whereas the analog and current windows drop it at
        // once.
        EXPECT_TRUE(AllowChange(Digital())->isChecked()) << "until the meter has taken the values";
        ASSERT_TRUE(RunUntil([this] { return !AllowChange(Digital())->isChecked(); }, 5000));
        EXPECT_FALSE(Changed(Digital(), "EditLowLevel2"));
        EXPECT_EQ(Writes(), (std::vector<TWrite>{{reg::Dig2Mode, 4}}));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(meter.Register(reg::Dig2Mode + i), c.codes[static_cast<size_t>(i)]) << i;
        Run(1500);
        // The shown level must equal the text the value formatter makes from the stored code with
        // the same precision.
        EXPECT_EQ(Text(Digital(), "EditLowLevel2").toStdString(),
                  meter2::DigitalLevelText(c.source, c.codes[1], c.precise ? 1 : 0, false));
    }
}

TEST_F(InputOutputDialogsTest, ASaveTheMeterNeverAnswersEndsWithOneBoxAndKeepsWhatWasTyped) {
    StartPolling();
    ShowPage(Digital(), 0);
    AllowChange(Digital())->setChecked(true);
    Type(Digital(), "EditLowLevel1", "7");
    // With no meter behind the line the save gets no answer, and five seconds are enough for it to
    // give up.
    UseMeter(nullptr);  // the meter is unplugged
    const size_t boxes = dialogs.Messages().size();
    Click(Digital(), "BtnSave");
    Run(5000);
    // Exactly one box appears for the whole save.
    ASSERT_EQ(dialogs.Messages().size(), boxes + 1);
    EXPECT_NE(dialogs.Messages().back().find("does not answer"), std::string::npos)
        << dialogs.Messages().back();
    // The failed save leaves the tick, the red mark and the typed text in place for another try.
    EXPECT_TRUE(AllowChange(Digital())->isChecked());
    EXPECT_TRUE(Changed(Digital(), "EditLowLevel1"));
    EXPECT_EQ(Text(Digital(), "EditLowLevel1"), "7");
}

TEST_F(InputOutputDialogsTest, IndicatorsShowTheOutputsStates) {
    StartPolling();
    auto colour = [this](const char* name) {
        return Digital().findChild<QFrame*>(name)->palette().color(QPalette::Window);
    };
    // Red shows an output on and black shows it off; swapping the modes swaps the colours after
    // the next poll.
    meter.SetRegister(reg::Dig1Mode, 1);  // always on
    meter.SetRegister(reg::Dig2Mode, 0);  // always off
    Run(1500);
    EXPECT_EQ(colour("Shape1"), QColor(Qt::red));
    EXPECT_EQ(colour("Shape2"), QColor(Qt::black));
    meter.SetRegister(reg::Dig1Mode, 0);
    meter.SetRegister(reg::Dig2Mode, 1);
    Run(1500);
    EXPECT_EQ(colour("Shape1"), QColor(Qt::black));
    EXPECT_EQ(colour("Shape2"), QColor(Qt::red));
}

TEST_F(InputOutputDialogsTest, ABadFieldIsRefusedWithAMessageAndNothingIsSent) {
    struct Case {
        const char* what;
        TWindow window;
        int page;
        const char* field;
        const char* typed;
        const char* save;
    };
    // Each case types one bad value on a page and saves. The window must refuse it with a single
    // message and leave the queue, the tick and the line untouched.
    const Case cases[] = {
        {"temperature not a number", AnalogWindow, 0, "TempMax", "hot", "ABtnSave"},
        {"temperature below 0 K", AnalogWindow, 0, "TempMin", "-300", "ABtnSave"},
        {"raw code too large", AnalogWindow, 0, "ADCMax", "65536", "ABtnSave"},
        {"input value negative", AnalogWindow, 1, "MinVal1Edit", "-0.1", "ABtnSave"},
        {"raw code not a number", AnalogWindow, 2, "MaxADC2Edit", "12a", "ABtnSave"},
        {"current not a number", CurrentWindow, 0, "FixEdit1", "", "BtnSave"},
        {"moisture limit too large", CurrentWindow, 0, "MaxValEdit1", "655.36", "BtnSave"},
        {"temperature limit not a number", CurrentWindow, 1, "MinValEdit2", "1,2,3", "BtnSave"},
        {"moisture threshold too large", DigitalWindow, 0, "EditHighLevel1", "700", "BtnSave"},
        {"temperature hysteresis negative", DigitalWindow, 1, "EditHyst2", "-1", "BtnSave"},
    };
    StartPolling();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog& dialog = Window(c.window);
        ShowPage(dialog, c.page);
        AllowChange(dialog)->setChecked(true);
        Type(dialog, c.field, c.typed);
        // History and frames are cleared so the counts below see only this save.
        dialogs.ClearHistory();
        line.ClearWrittenFrames();
        // The queue may hold polls, so its count before the click is the reference rather than
        // zero.
        const size_t queued = Comm().QueueCount();
        Click(dialog, c.save);
        EXPECT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(Comm().QueueCount(), queued) << "the queue is left alone";
        EXPECT_TRUE(AllowChange(dialog)->isChecked()) << "the edit stays to be mended";
        Run(1500);
        EXPECT_TRUE(Writes().empty());
        // Unticking and one more poll bring the field back to the meter's value, so the next case
        // starts from the stored values.
        AllowChange(dialog)->setChecked(false);
        Run(1500);
    }
}

TEST_F(InputOutputDialogsTest, CaptionsFollowTheLanguage) {
    StartPolling();
    auto tab = [](QDialog& dialog, int page) {
        return dialog.findChild<QTabWidget*>("PageControl")->tabText(page);
    };
    EXPECT_EQ(Analog().windowTitle(), "Analog inputs");
    EXPECT_EQ(Current().windowTitle(), "Current outputs");
    EXPECT_EQ(Digital().windowTitle(), "Digital outputs");
    EXPECT_EQ(Actions().ADigOutSetup->text(), "Digital outputs...");
    EXPECT_EQ(Analog().findChild<QLabel*>("LabelTemper")->text(), "Temperature,°C");
    EXPECT_EQ(AllowChange(Digital())->text(), "Allow changes");
    // The second language item switches the captions of all three windows to Russian.
    Actions().LanguageItems[1]->trigger();
    EXPECT_EQ(Analog().windowTitle(), "Аналоговые входы");
    EXPECT_EQ(tab(Analog(), 0), "Датчик температуры");
    EXPECT_EQ(Current().windowTitle(), "Токовые выходы");
    EXPECT_EQ(tab(Current(), 0), "Первый токовый выход");
    EXPECT_EQ(tab(Digital(), 1), "Дискретный выход 2");
    EXPECT_EQ(AllowChange(Analog())->text(), "Разрешить изменения");
    EXPECT_EQ(Current().findChild<QPushButton*>("BtnSave")->text(), "Сохранить");
    // The current-range caption stays the same in both languages.
    EXPECT_EQ(Current().findChild<QRadioButton*>("RGtype10")->text(), "4..20 mA");
    // LogicGroup12 is item 2 of the first output's logic group.
    EXPECT_EQ(Digital().findChild<QRadioButton*>("LogicGroup12")->text(),
              "Включить при попадании в интервал");
}

}  // namespace
}  // namespace zid::denvola
