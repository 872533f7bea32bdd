// Live read-outs of the configurator: the measurement page, the status bar, the dielectric
// parameters and the firmware check.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "TamrikFixture.h"
#include "common/NumberText.h"
#include "meter1/MeterText.h"
#include "widgets/GraphForm.h"

namespace zid::tamrik {
namespace {

// Delivers a left-button double click synchronously at (5, 5) in the widget, so the widget's
// reaction can be checked as soon as the call returns.
void DoubleClick(QWidget* target) {
    const QPointF at(5, 5);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(TamrikTest, LiveValuesOfTheMeter) {
    // With drift off, the meter's registers stand still, so the values computed below from them
    // still match what the screen showed.
    meter.SetDrift(false);
    Start();
    Run(3000);
    EXPECT_EQ(Main().Pages().currentWidget()->objectName(), "MainSheet");
    EXPECT_EQ(PanelText(Panel::PortPanel), kPort);
    EXPECT_EQ(PanelText(Panel::BaudPanel), "9600 Baud");
    EXPECT_EQ(PanelText(Panel::AddressPanel), "Addr: 1");
    EXPECT_EQ(PanelText(Panel::LinkPanel), "Connection ОК");
    EXPECT_EQ(PanelText(Panel::VersionPanel), "Ver.: 43.2");
    EXPECT_EQ(PanelText(Panel::SerialPanel), "s/n: 1207");
    // The expected text goes through the same formatting helper, so this checks the wiring from
    // register to field rather than the rounding.
    const std::string moisture = meter1::MoistureText(meter.Register(reg::Moisture)) + " %";
    EXPECT_EQ(Field("Humid").toStdString(), moisture);
    // The temperature register is in kelvin and the field shows Celsius: 293 reads "t=20 deg.C".
    EXPECT_EQ(Field("Temper"), QString("t=%1 deg.C").arg(meter.Register(reg::Temperature) - 273));
    // The field shows the coefficient as the link decoded it, 6 wide with 4 decimals, and that
    // decoded value must lie within 0.01 of the simulated meter's own.
    EXPECT_EQ(Field("Dielco").toStdString(), common::FixedText(Comm().CoefficientValue(), 6, 4));
    EXPECT_NEAR(Comm().CoefficientValue(), meter.Coefficient(), 0.01);
    // The graph samples what the meter measures.
    ASSERT_FALSE(windows->Graph().Points().empty());
    // The graph holds moisture in percent, the register divided by 100.
    EXPECT_NEAR(windows->Graph().Points().back().Moisture, meter.Register(reg::Moisture) / 100.0, 1e-9);

    // Switching the language re-renders the status panels at once, with no further exchange.
    Main().findChild<QAction*>("Language1")->trigger();
    EXPECT_EQ(PanelText(Panel::BaudPanel), "9600 бод");
    EXPECT_EQ(PanelText(Panel::AddressPanel), "Адр: 1");
}

// The 32-bit coefficient 150000 is pinned split into its high and low words. The frequency is
// pinned so that the sensor length below comes out from known numbers.
TEST_F(TamrikTest, WorkedExampleOfTheDielectricParameters) {
    // k = 1.5 (the pair 229:230 of a firmware above 34) and a resonance level A = 1024, with the
    // settings' R = 20, W = 150 and G = 1.
    pinned = {{reg::Coefficient32, 150000 >> 16},
              {reg::Coefficient32 + 1, 150000 & 0xFFFF},
              {reg::ResonanceLevel, 1024},
              {reg::ResonanceFreq, 9000}};
    // Pinning before Start means the very first polls already read the chosen values.
    Start();
    Run(3000);
    // R, W and the gain come from the fixture's settings file, and the gain is shown with one
    // decimal.
    EXPECT_EQ(Field("REdit"), "20");
    EXPECT_EQ(Field("WaveEdit"), "150");
    EXPECT_EQ(Field("KEdit"), "1.0");
    EXPECT_EQ(Field("KprEdit"), "1.5000");
    // These are the same four texts that DielectricTexts gives in its worked example, so the
    // window passes level, n and the probe settings through unchanged.
    EXPECT_EQ(Field("DPDEdit"), "2.2409");
    EXPECT_EQ(Field("DPMEdit"), "0.2865");
    EXPECT_EQ(Field("TanEdit"), "0.1278421");

    // Double clicks on Dielco: permittivity, sensor length, back to k.
    auto* dielco = Find<QLineEdit>("Dielco");
    auto* label = Find<QLabel>("DielcoLabel");
    EXPECT_EQ(label->text(), "Deceleration rate");
    EXPECT_EQ(dielco->text(), "1.5000");
    // Each double click advances the mode one step. Permittivity is k squared, 1.5² = 2.25, and
    // the sensor length is 1.5e6 / 9000 ≈ 166.7 mm.
    DoubleClick(dielco);
    EXPECT_EQ(label->text(), "Dielectric permittivity");
    EXPECT_EQ(dielco->text(), "2.2500");
    DoubleClick(dielco);
    EXPECT_EQ(label->text(), "Sensor length");
    EXPECT_EQ(dielco->text(), "166.7 mm");
    // The third click returns to k, but the label then reads "Refractive index", not the
    // "Deceleration rate" shown at startup.
    DoubleClick(dielco);
    EXPECT_EQ(label->text(), "Refractive index");
    EXPECT_EQ(dielco->text(), "1.5000");
    auto* temper = Find<QLineEdit>("Temper");
    // In kelvin the field shows the raw register with no offset.
    DoubleClick(temper);
    EXPECT_EQ(temper->text(), QString("t=%1 deg. K").arg(meter.Register(reg::Temperature)));

    // A gain at the level's full swing leaves no losses; the text is taken as typed, with its comma.
    Find<QLineEdit>("KEdit")->setText("0,5");
    // One second lets the exchange cycle recompute the parameters with the new gain, and the field
    // is rewritten with the locale's decimal point.
    Run(1000);
    EXPECT_EQ(Field("KEdit"), "0.5") << "the decimal separator is made the system's";
    EXPECT_EQ(Field("DPMEdit"), "0.0000");
    EXPECT_EQ(Field("TanEdit"), "0.0000000");
}

TEST_F(TamrikTest, PassportTextThatIsNoNumberKeepsTheMeterPolled) {
    Start();
    Run(1000);
    auto* gain = Find<QLineEdit>("KEdit");
    gain->setText("abc");
    // Clearing the record first makes the frame count cover only the two seconds after the bad
    // text.
    line.ClearWrittenFrames();
    Run(2000);
    EXPECT_EQ(Field("TanEdit"), "-");
    EXPECT_EQ(Field("DPDEdit"), "-");
    // The tooltip carries the complaint in place of a message box.
    EXPECT_EQ(gain->toolTip(), "'abc' is not a valid floating point value");
    EXPECT_GT(line.WrittenFrames().size(), 20u) << "the exchange cycle goes on";
    EXPECT_EQ(PanelText(Panel::LinkPanel), "Connection ОК");
    EXPECT_TRUE(dialogs.Messages().empty()) << "no box three times a second";

    // Closing keeps the stored gain rather than the text that is no number.
    Find<QLineEdit>("REdit")->setText("25");
    // Closing writes the settings. R takes the new 25, while Ku keeps its stored 1 because "abc"
    // is never stored.
    Close();
    const std::string settings = ReadSettings();
    EXPECT_NE(settings.find("MainR=25"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Ku=1"), std::string::npos) << settings;
    // The restart reads the settings back, so the gain field shows the stored 1.0 again.
    Start();
    EXPECT_EQ(Field("KEdit"), "1.0");
    EXPECT_EQ(Field("REdit"), "25");
}

TEST_F(TamrikTest, FirmwareAbove64EndsTheProgram) {
    // 64 is the last version accepted. For 65 the program shows one warning, calls the end
    // callback and leaves the main window hidden.
    for (const uint16_t firmware : {uint16_t{64}, uint16_t{65}}) {
        SCOPED_TRACE(firmware);
        // The dialog history and the flag are reset on each round, so the counts for 65 do not
        // include the round for 64.
        dialogs.ClearHistory();
        ended = false;
        meter.SetRegister(reg::FirmwareVersion, firmware);
        Start();
        Run(1000);
        const bool tooNew = firmware > 64;
        const std::vector<platform::ScriptedDialogs::Shown>& shown = dialogs.History();
        ASSERT_EQ(shown.size(), tooNew ? 1u : 0u) << "one warning, however long the box stays open";
        if (tooNew) {
            EXPECT_EQ(shown.front().title, "Warning!");
            EXPECT_EQ(shown.front().text, "For firmware versions more then 64 use \"Denvola\" application!");
        }
        EXPECT_EQ(ended, tooNew);
        EXPECT_EQ(Main().isVisible(), !tooNew);
        // Destroys this round's windows, because the next Start builds a new set.
        windows.reset();
    }
}

TEST_F(TamrikTest, GraphDocksBesideTheWindowAndSwitchesWithBtnExpand) {
    // The position section gives Left=300 and Top=40 and there is no stored graph, so the graph's
    // own scale and time span apply.
    WriteSettings("[Port]\nPortName=ttyUSB0\nTimeOut=20\n[Position]\nLeft=300\nTop=40\n");
    Start();
    widgets::TGraphForm& graph = windows->Graph();
    auto* expand = Find<QAbstractButton>("BtnExpand");
    // Without a stored graph the window stands half its width to the right.
    EXPECT_FALSE(graph.isVisible());
    EXPECT_EQ(expand->text(), ">>");
    const int width = Main().width();
    // With the graph hidden, the window stands half its width right of the stored left: a width of
    // 600 puts it at 600.
    EXPECT_EQ(Main().x(), 300 + width / 2);
    EXPECT_EQ(graph.VerticalScale(), 100) << "no stored scale keeps the graph's own";
    EXPECT_EQ(graph.TimeSpan(), 120);

    // Docking the graph moves the window back to the stored left and puts the graph just past its
    // frame's right edge, at the same top and the same size.
    expand->click();
    EXPECT_TRUE(graph.isVisible());
    EXPECT_EQ(expand->text(), "<<");
    EXPECT_EQ(Main().x(), 300);
    EXPECT_EQ(graph.x(), Main().frameGeometry().right() + 1);
    EXPECT_EQ(graph.y(), Main().y());
    EXPECT_EQ(graph.size(), Main().size());

    // Longer captions widen the window; the docked graph moves along instead of covering it.
    Main().findChild<QAction*>("Language1")->trigger();
    // Lets the relayout for the longer captions happen before the widths are compared.
    QApplication::processEvents();
    EXPECT_GT(Main().width(), width);
    EXPECT_EQ(graph.x(), Main().frameGeometry().right() + 1);
    Main().findChild<QAction*>("Language0")->trigger();
    QApplication::processEvents();
    // Restores the first width, because the later positions are checked against `width`.
    Main().resize(width, Main().height());

    expand->click();
    EXPECT_FALSE(graph.isVisible());
    // Hiding the graph shifts the window right by half its width again.
    EXPECT_EQ(Main().x(), 300 + width / 2);

    // The window comes back where it was, however often the program starts.
    for (int start = 0; start < 2; ++start) {
        // Two rounds of close and start show that the stored position is not shifted by another
        // half width on each start.
        Close();
        Start();
        EXPECT_EQ(Main().x(), 300 + width / 2);
        EXPECT_EQ(Main().y(), 40);
    }
}

}  // namespace
}  // namespace zid::tamrik
