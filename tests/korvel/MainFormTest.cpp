// The station's main window driven as a user drives it, against a simulated meter on an
// in-memory line and in virtual time.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/MessageTables.h"
#include "korvel/BottomPanel.h"
#include "korvel/BoundsSetupForm.h"
#include "korvel/ColorSetupForm.h"
#include "korvel/HardwareForm.h"
#include "korvel/KorvelWindows.h"
#include "korvel/NdxMainForm.h"
#include "korvel/NdxMessageForm.h"
#include "korvel/NdxStatusBar.h"
#include "korvel/SetComFrm.h"
#include "korvel/StationActions.h"
#include "link/ModbusFrame.h"
#include "link/ModbusSlave.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/DialogOwner.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormats.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "platform/WindowsColour.h"
#include "support/MemoryLine.h"
#include "support/TwoLines.h"
#include "tables1/CalibrationSet.h"
#include "tables1/TableForm.h"
#include "widgets/GraphForm.h"
#include "widgets/ProcessForm.h"
#include "widgets/SpectrumReadouts.h"
#include "widgets/SpectrumView.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;
using Panel = TNdxStatusBar::Panel;

// Matches PortName in the settings SetUp writes; the port panel and SetMissing use the same name.
constexpr char kPort[] = "ttyUSB0";

/// A station with its windows, a simulated meter behind an in-memory line, scripted dialogs and
/// a settings directory of its own.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Default locale formats make the decimal and list separators in the expected texts
        // predictable.
        platform::SetCurrentLocale(platform::LocaleFormats{});
        // An ASSERT in SetUp stops the test before its body when the temporary directory could not
        // be made.
        ASSERT_TRUE(directory.isValid());
        // ViewMin and ViewMax set the scan range whose widest pointer pair the status bar test
        // measures.
        WriteSettings(
            "[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=100\nSlaveAddress=1\n"
            "[Main]\nMode=1\nViewMin=6000\nViewMax=11000\n");
    }
    // The windows go before any fixture member they use is destroyed.
    void TearDown() override { windows.reset(); }

    // The stream truncates, so a test's own settings replace these rather than add to them.
    void WriteSettings(const std::string& text) { std::ofstream(SettingsFile()) << text; }
    std::string SettingsFile() const { return (directory.path() + "/Korvel.ini").toStdString(); }

    void Start() {
        // Settings written before Start are the ones the station starts with; processEvents lets
        // the events of the newly shown window run.
        windows = std::make_unique<TKorvelWindows>(context);
        Main().show();
        QApplication::processEvents();
    }
    void Restart() {
        // Closes first, as a user would, then destroys; the next Start reads whatever settings
        // this left behind.
        Main().close();
        windows.reset();
        Start();
    }

    /// Virtual time for the station and the meter alike; the meter's fast stream reaches the line.
    void Run(int milliseconds) {
        // Time moves in 10 ms steps, so a count that is not a multiple of ten rounds up: Run(15)
        // advances 20 ms. In each step the meter moves first and its stream bytes reach the line
        // before the station's timers fire.
        for (int t = 0; t < milliseconds; t += 10) {
            meter.Advance(10);
            const std::vector<uint8_t> stream = meter.TakeStreamBytes();
            if (!stream.empty())
                line.InjectBytes(stream);
            timers.Advance(10);
        }
        // Queued events are delivered once, after the whole span.
        QApplication::processEvents();
    }

    TNdxMainForm& Main() { return windows->Main(); }
    TStationActions& Actions() { return Main().Actions(); }
    meter1::TZidurivaComm& Comm() { return Main().Comm(); }
    QString PanelText(Panel panel) { return Main().Status().Text(panel); }
    // Field dereferences the lookup, so the named edit must exist.
    QString Field(const char* name) { return Main().findChild<QLineEdit*>(name)->text(); }
    QPushButton* Button(const char* name) { return Main().findChild<QPushButton*>(name); }

    /// Writes of register 21 (the meter's command register) with `code`, as the line carried them.
    int CommandWrites(uint16_t code) const {
        // Every matching write is counted, so a job that repeats its command shows more than one.
        int count = 0;
        // The eleven bytes are address 1, function 1, start 2, count 2, byte count 1, value 2 and
        // CRC 2; the start must be 0 then the command register, and the value is read big-endian
        // from bytes 7 and 8.
        for (const std::vector<uint8_t>& frame : line.WrittenFrames()) {
            // Function 16, one register: address, 0x10, start, count, bytes, value, CRC.
            if (frame.size() == 11 && frame[1] == 0x10 && frame[2] == 0 && frame[3] == reg::CommandRegister &&
                ((frame[7] << 8) | frame[8]) == code)
                ++count;
        }
        return count;
    }

    /// The four tables as the simulated meter holds them now.
    tables1::TCalibrationSet MeterTables() const {
        // Copies every register of the simulator, then loads each table from that one image and
        // recalculates, giving the set the table window is compared with.
        std::vector<uint16_t> image(reg::kRegisterCount);
        for (int index = 0; index < reg::kRegisterCount; ++index)
            image[static_cast<size_t>(index)] = meter.Register(index);
        tables1::TCalibrationSet set;
        for (int table = 1; table <= tables1::TCalibrationSet::TableCount; ++table)
            set.LoadTable(table, image);
        set.Recalculate();
        return set;
    }

    std::string MakeDirectory(const char* name) const {
        // mkpath creates missing parents and also succeeds when the directory already exists.
        const QString path = directory.filePath(name);
        QDir().mkpath(path);
        return path.toStdString();
    }

    static std::vector<std::string> Lines(const std::string& fileName) {
        // getline splits on '\n' only, so each line keeps its '\r'; a missing file yields no
        // lines.
        std::ifstream file(fileName, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // Serves as both directories in the context, and the settings file lies in it.
    QTemporaryDir directory;
    platform::VirtualTimers timers;
    /// The simulator's own meter: its calibrations take three seconds, longer than the job's check
    /// of register 21, so the job sends the command again while the meter is busy.
    metersim::TGenOneMeter meter{metersim::TGenOneOptions{}};
    // Hands each frame the station writes to the simulator, so the meter must be declared before
    // it.
    testsupport::MemoryLine line{
        [this](const std::vector<uint8_t>& frame) { return meter.HandleFrame(frame); }};
    testsupport::MemoryLine secondMaster;  ///< the far end of the slave port: another MODBUS master
    // Opening ttyS1 reaches secondMaster; the master port goes to line.
    testsupport::TwoLines lines{line, "ttyS1", secondMaster};
    platform::ScriptedDialogs dialogs;
    platform::RecordingProgramStarter programs;
    // Set by the context's end callback; the firmware test checks that the station asked to end.
    bool ended = false;
    // Built from members declared above it, so it must follow them.
    TStationContext context{timers,
                            lines,
                            dialogs,
                            programs,
                            directory.path().toStdString(),
                            directory.path().toStdString(),
                            {},
                            [this] { ended = true; }};
    std::unique_ptr<TKorvelWindows> windows;
};

TEST_F(StationTest, SecondaryWindowsAreToolWindowsOfTheStationAndBoxesOpenAboveTheirCause) {
    Start();
    // The secondary windows must be tool windows parented to the main window, and no window
    // anywhere stays on top.
    const std::vector<QWidget*> tools = {&windows->Bounds(), &windows->Tables(), &windows->Connection(),
                                         &windows->Hardware(), &windows->Graph()};
    for (QWidget* window : tools) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->windowType(), Qt::Tool);
        EXPECT_EQ(window->parentWidget(), &Main());
    }
    for (QWidget* window : Main().findChildren<QWidget*>()) {
        if (window->isWindow()) {
            EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint)
                << window->objectName().toStdString();
        }
    }

    // After a file dialog of the table window closes no window is active for a moment; the error
    // box that follows still belongs to the table window.
    platform::TrackDialogOwner();
    windows->Tables().show();
    QApplication::setActiveWindow(&windows->Tables());
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(platform::DialogOwner(), &windows->Tables());
    windows->Tables().hide();
}

TEST_F(StationTest, ReceiveModeShowsTheMetersMeasurement) {
    // With drift off the moisture register holds still between the read and the comparison.
    meter.SetDrift(false);
    Start();
    Run(3000);
    EXPECT_TRUE(Actions().AReceive->isChecked());
    EXPECT_EQ(PanelText(Panel::PortPanel), kPort);
    EXPECT_EQ(PanelText(Panel::BaudPanel), "9600 Baud");
    EXPECT_EQ(PanelText(Panel::AddressPanel), "Addr: 1");
    EXPECT_TRUE(PanelText(Panel::ConnectionPanel).startsWith("Connection OK ("));
    EXPECT_EQ(PanelText(Panel::VersionPanel), "Ver.: 43.2");
    EXPECT_EQ(PanelText(Panel::SerialPanel), "s/n: 1207");
    EXPECT_TRUE(PanelText(Panel::ChecksumPanel).startsWith("TABCRC="));
    // The expected text comes from the same moisture formatting plus " %", so only the field's
    // content is checked.
    const std::string moisture = meter1::MoistureText(meter.Register(reg::Moisture)) + " %";
    EXPECT_EQ(Field("Humid").toStdString(), moisture);
    EXPECT_FALSE(Field("Koef").isEmpty());
    EXPECT_FALSE(Field("BotFieldExt").isEmpty());
    // Entering receive mode puts one request on the line, not two that collide into an error.
    EXPECT_EQ(windows->Messages().LineCount(), 0);
}

TEST_F(StationTest, ReadOutsFollowAFastChangingMeterAtMostFiveTimesASecond) {
    // A short answer time: the cycle reads the measurement some thirty times a second.
    WriteSettings("[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=10\nSlaveAddress=1\n[Main]\nMode=1\n");
    Start();
    Run(1000);
    int changes = 0;
    // Counts every text change of the moisture field from here on.
    QObject::connect(Main().findChild<QLineEdit*>("Humid"), &QLineEdit::textChanged, [&] { ++changes; });
    // The moisture changes at every read of the line, which polls many times a second.
    for (int t = 0; t < 2000; t += 10) {
        meter.SetMoisture(5.0 + t / 100.0);
        Run(10);
    }
    // At five updates a second, 2000 ms allow 2000/200 = 10 changes; one either side is tolerated
    // for where the interval boundaries fall.
    EXPECT_LE(changes, 2000 / 200 + 1);
    EXPECT_GE(changes, 2000 / 200 - 1);
    // Once the meter is steady the field shows its last value within the interval.
    meter.SetDrift(false);
    // 400 ms cover two update intervals of 200 ms.
    Run(400);
    const std::string moisture = meter1::MoistureText(meter.Register(reg::Moisture)) + " %";
    EXPECT_EQ(Field("Humid").toStdString(), moisture);
}

TEST_F(StationTest, LiveSpectrumPointsReachTheDisplay) {
    meter.SetDrift(false);
    Start();
    // Five seconds of receiving fill the live spectrum.
    Run(5000);
    const meter1::TSpectrumImage& spectrum = Comm().LiveSpectrum;
    ASSERT_GT(spectrum.MeasuredCount(), 0);
    const widgets::TSpectrumView& view = Main().View();
    const QColor falling = platform::FromWindowsColour(Main().Config().DisplayColors.Fall);
    int drawn = 0, measured = 0;
    for (const meter1::TSpectrumPoint& point : spectrum) {
        // Points without a value or outside the view's scale are not counted.
        if (!point.HasValue() || !view.Scale().InView(point.Code))
            continue;
        ++measured;
        const QPoint pixel(view.Scale().X(point.Code), view.Scale().Y(point.Falling));
        // A dot counts as drawn when the pixel at its code and falling value has the configured
        // falling colour.
        if (view.Image().pixelColor(pixel) == falling)
            ++drawn;
    }
    // At least 41 points must be in view; with 50 of them, more than 50*9/10 = 45 must show.
    ASSERT_GT(measured, 40);
    // A few dots may lie under the scan marker or a later point of another curve.
    EXPECT_GT(drawn, measured * 9 / 10);
}

TEST_F(StationTest, FastSpectrumStreamsTheSweepAndReceiveEndsIt) {
    Start();
    Run(1000);
    // The fast button leaves receive mode, enables auto-scan and starts streaming.
    Actions().FastBtn->trigger();
    EXPECT_FALSE(Actions().AReceive->isChecked());
    EXPECT_TRUE(Actions().AutoScanItem->isEnabled());
    EXPECT_TRUE(Comm().Streaming());
    Run(3000);
    const int streamed = Comm().LiveSpectrum.MeasuredCount();
    // Three seconds of stream must have delivered more than 200 points.
    EXPECT_GT(streamed, 200);
    // The sweep starts at the meter's scan-start code, so that point is checked for all its values
    // and its drawn dot.
    const int code = meter.Register(reg::ScanStart);
    const meter1::TSpectrumPoint& first = Comm().LiveSpectrum[code];
    ASSERT_TRUE(first.HasValue());
    EXPECT_NE(first.Reflected, meter1::kNoValue);
    EXPECT_NE(first.Attenuation, meter1::kNoValue);
    const widgets::TSpectrumView& view = Main().View();
    EXPECT_EQ(view.Image().pixelColor(view.Scale().X(code), view.Scale().Y(first.Falling)),
              platform::FromWindowsColour(Main().Config().DisplayColors.Fall));

    // Receive stops the station's streaming at once.
    Actions().AReceive->trigger();
    EXPECT_TRUE(Actions().AReceive->isChecked());
    EXPECT_FALSE(Actions().AutoScanItem->isEnabled());
    EXPECT_FALSE(Comm().Streaming());
    // The meter finishes the sweep it streams, whose bytes spoil the answers until then; after it
    // the polling cycle is back.
    Run(30000);
    ASSERT_FALSE(meter.Streaming());
    EXPECT_TRUE(PanelText(Panel::ConnectionPanel).startsWith("Connection OK"));
}

TEST_F(StationTest, ConfirmedCalibrationRunsUnderTheProgressWindow) {
    Start();
    Run(1000);
    // The queued Yes answers the confirmation box the button raises.
    dialogs.QueueAnswer(platform::MessageAnswer::Yes);
    Button("EmptyBtn")->click();
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back(), "Are you sure you want to change the sensor calibration?");
    // The job starts at once on Yes, before any time passes.
    EXPECT_EQ(Comm().JobState(), 19);
    Run(8000);
    EXPECT_EQ(Comm().JobState(), 0);
    // After the job ends the progress window stays visible at 100 percent.
    EXPECT_EQ(windows->Process().Percent(), 100);
    EXPECT_TRUE(windows->Process().isVisible());
    // At least one command write, since the busy meter can make the job send it again.
    EXPECT_GE(CommandWrites(meter1::MeterCommand::EmptyCalibration), 1);
}

TEST_F(StationTest, DeclinedCalibrationSendsNothing) {
    Start();
    Run(1000);
    // No declines the box: the job never starts, no command is written and no progress window
    // appears.
    dialogs.QueueAnswer(platform::MessageAnswer::No);
    Button("CalibrBtn")->click();
    EXPECT_EQ(dialogs.Messages().back(), "Are you sure you want to change the device calibration?");
    Run(5000);
    EXPECT_EQ(Comm().JobState(), 0);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::DryCalibration), 0);
    EXPECT_FALSE(windows->Process().isVisible());
}

TEST_F(StationTest, FirmwareCheckEndsTheProgramAbove64Only) {
    // Both firmware words run in one test: the simulator keeps its state between iterations, so
    // history and the end flag are reset and the windows destroyed each time.
    for (const uint16_t firmware : {uint16_t{64}, uint16_t{65}}) {
        SCOPED_TRACE(firmware);
        dialogs.ClearHistory();
        ended = false;
        meter.SetRegister(reg::FirmwareVersion, firmware);
        Start();
        Run(1000);
        const bool tooNew = firmware > 64;
        const std::vector<std::string> messages = dialogs.Messages();
        EXPECT_EQ(!messages.empty() &&
                      messages.front() == "For firmware versions more then 64 use \"Denvola\" application!",
                  tooNew);
        EXPECT_EQ(messages.size(), tooNew ? 1u : 0u) << "one warning, however long the box stays open";
        EXPECT_EQ(ended, tooNew);
        // Above 64 the station asks to end and hides the main window; 64 itself passes.
        EXPECT_EQ(Main().isVisible(), !tooNew);
        windows.reset();
    }
}

TEST_F(StationTest, SettingsSurviveARestart) {
    Start();
    Run(500);
    Actions().LanguageItems[1]->trigger();  // Russian
    Actions().AToolBar->trigger();          // hidden
    Actions().APrecision->trigger();        // on
    Actions().AAnalyse->trigger();
    // Analyse mode closes the port, which the baud panel shows as closed in language 1.
    EXPECT_EQ(PanelText(Panel::BaudPanel), "<Закрыт>");
    // After the restart each of these choices comes back from the settings, analyse mode with the
    // port closed included.
    Restart();
    EXPECT_EQ(Main().Config().Language, 1);
    EXPECT_TRUE(Actions().LanguageItems[1]->isChecked());
    EXPECT_EQ(Main().menuBar()->actions().front()->text(), "Файл");
    EXPECT_FALSE(Actions().AToolBar->isChecked());
    EXPECT_TRUE(Actions().MainBar->isHidden());
    EXPECT_TRUE(Actions().APrecision->isChecked());
    EXPECT_FALSE(Main().ReceiveMode());
    EXPECT_TRUE(Actions().AAnalyse->isChecked());
    EXPECT_FALSE(Comm().IsOpen());
}

TEST_F(StationTest, PortThatCannotOpenNamesTheReason) {
    // Opening this port name fails on the line.
    line.SetMissing(kPort);
    Start();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string text = dialogs.Messages().front();
    // rfind from position 0 is a starts-with test: the message must begin with the port line and
    // go on with the reason.
    EXPECT_EQ(text.rfind("Unable to open port ttyUSB0\n", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Unable to open port ttyUSB0\n").size()) << "the reason follows";
    EXPECT_EQ(PanelText(Panel::PortPanel), "");
    // Failing to open leaves receive mode on, with an empty port panel.
    EXPECT_TRUE(Main().ReceiveMode());
    // The cycle's requests on the closed port fail as silence would, and the panel says so.
    Run(3000);
    EXPECT_TRUE(PanelText(Panel::ConnectionPanel).startsWith("No Connection(Error 251)"));
}

TEST_F(StationTest, AnalyseModeLeavesTheLinkPanelsEmptyAlsoAfterTheFastSpectrum) {
    Start();
    // Once through receive only, once through receive then the fast spectrum, before switching to
    // analyse.
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        Actions().AReceive->trigger();
        Run(1000);
        // Each round starts from a working connection.
        ASSERT_TRUE(PanelText(Panel::ConnectionPanel).startsWith("Connection OK"));
        if (fast)
            Actions().FastBtn->trigger();
        Run(200);
        Actions().AAnalyse->trigger();
        Run(5000);  // no answer time may run out for a request the closed port forgot
        // After analyse the connection panel must stay empty and no error line appear.
        EXPECT_EQ(PanelText(Panel::ConnectionPanel), "");
        EXPECT_EQ(windows->Messages().LineCount(), 0);
    }
}

TEST_F(StationTest, ViewerThatIsMissingIsReported) {
    Start();
    // The recording starter refuses every start from here on.
    programs.succeed = false;
    Actions().AExecViewer->trigger();
    ASSERT_EQ(programs.starts.size(), 1u);
    // The viewer is started by that name, and the box names it as well.
    EXPECT_EQ(programs.starts.front().name, "Lirast");
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_NE(dialogs.Messages().back().find("Lirast"), std::string::npos);
}

TEST_F(StationTest, SlavePortServesWhatTheStationLastRead) {
    // The slave port on ttyS1 answers address 5; the master port here gets only its name and
    // answer time.
    WriteSettings(
        "[Port]\nPortName=ttyUSB0\nTimeOut=100\n[SlavePort]\nPortName=ttyS1\nTimeOut=1\nSlaveAddress=5\n"
        "[Main]\nMode=1\n");
    Start();
    Run(2000);
    ASSERT_TRUE(Main().SlavePort().Running());
    std::array<uint8_t, link::kRtuFrameSize> request{};
    // A read of four registers from the moisture register on, addressed to the slave.
    const size_t length = link::BuildReadRequest(request, 5, reg::Moisture, 4);
    secondMaster.InjectBytes({request.begin(), request.begin() + length});
    Run(200);
    ASSERT_FALSE(secondMaster.WrittenFrames().empty());
    const std::vector<uint8_t>& answer = secondMaster.WrittenFrames().back();
    // Thirteen bytes: address, function, byte count, four words of two bytes and a two-byte CRC.
    ASSERT_EQ(answer.size(), 13u);
    EXPECT_EQ(answer[0], 5);
    EXPECT_EQ(answer[1], 3);
    // Each word must equal the station's MeterImage at indices 0 to 3, so the slave serves what
    // the station read, not the meter directly.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((answer[3 + 2 * i] << 8) | answer[4 + 2 * i], Comm().MeterImage[i]) << "register " << i;
    EXPECT_EQ((answer[9] << 8) | answer[10], 0x0C2B) << "the meter's firmware word, read through the station";

    // Analyse mode stops the slave and closes its port.
    Actions().AAnalyse->trigger();
    EXPECT_FALSE(Main().SlavePort().Running());
    EXPECT_FALSE(secondMaster.IsOpen());
}

TEST_F(StationTest, FileOnTheCommandLineIsShownInsteadOfTheMeter) {
    Start();
    Run(3000);
    const std::string file = (directory.path() + "/sample.cfg").toStdString();
    // The file is saved while the station shows a live reading, whose moisture text is kept for
    // comparison.
    Comm().SaveConfigFile("Korvel 4.3", file);
    const std::string moisture = Field("Humid").toStdString();
    Main().close();
    windows.reset();
    // Clearing the record lets the second run prove that it writes nothing.
    line.ClearWrittenFrames();

    // A file argument makes the next start show the file instead of receiving.
    context.FileArgument = file;
    Start();
    Run(1000);
    EXPECT_FALSE(Main().ReceiveMode());
    EXPECT_TRUE(line.WrittenFrames().empty()) << "nothing is asked of the meter";
    EXPECT_EQ(PanelText(Panel::BaudPanel), "<Closed>");
    EXPECT_EQ(Main().windowTitle(), "Korvel - sample.cfg");
    EXPECT_EQ(Field("Humid").toStdString(), moisture);
    // The opened file also becomes the last opened one in the config.
    EXPECT_EQ(Main().Config().LastOpen, file);
}

TEST_F(StationTest, TablesActionShowsTheMetersTablesAndFollowsTheMeter) {
    Start();
    // Ten seconds let the exchange cycle read all the tables before the action is used.
    Run(10000);
    ASSERT_TRUE(Actions().ATables->isEnabled());
    Actions().ATables->trigger();
    QApplication::processEvents();
    tables1::TTableForm& form = windows->Tables();
    EXPECT_TRUE(form.isVisible());
    const tables1::TCalibrationSet tables = MeterTables();
    // The table window's set and checksum must equal the tables rebuilt from the simulator.
    EXPECT_TRUE(form.Set() == tables);
    EXPECT_EQ(form.CheckSum(), tables.CheckSum());
    // Rows 1..15 of the first table: k in the grid's first column, the moisture in its second.
    const auto* grid = form.findChild<QTableWidget*>("Tab");
    ASSERT_NE(grid, nullptr);
    // Grid rows are zero-based: row 0 holds table row 1, row 14 table row 15.
    EXPECT_EQ(grid->item(0, 0)->text().toStdString(), tables.Table(1).KText(1));
    EXPECT_EQ(grid->item(14, 1)->text().toStdString(), tables.Table(1).MoistureText(15));

    // In read mode the next complete round of tables from the exchange cycle replaces the set,
    // and the status bar shows the new set's checksum.
    const int lastMoisture = reg::TableStart(2) + reg::TableWords - 1;
    meter.SetRegister(lastMoisture, static_cast<uint16_t>(meter.Register(lastMoisture) + 100));
    const tables1::TCalibrationSet changed = MeterTables();
    ASSERT_FALSE(changed == tables);
    // Fifteen seconds give the cycle time to finish a complete round of tables.
    Run(15000);
    EXPECT_TRUE(form.Set() == changed);
    EXPECT_TRUE(PanelText(Panel::ChecksumPanel).startsWith(QString("TABCRC=%1 (").arg(changed.CheckSum())));
}

TEST_F(StationTest, GraphSamplesTheMoistureWhileReceivingOnly) {
    meter.SetDrift(false);
    Start();
    widgets::TGraphForm& graph = windows->Graph();
    EXPECT_FALSE(graph.isVisible());
    ASSERT_TRUE(Actions().AGraph->isEnabled());
    Actions().AGraph->trigger();
    EXPECT_TRUE(graph.isVisible());
    Run(3000);
    // Three seconds at eight a second would give 24; 20 leaves room for the start.
    ASSERT_GE(graph.SampleCount(), 20) << "eight samples a second";
    // The last sample is the moisture register divided by 100.
    EXPECT_DOUBLE_EQ(graph.Points().back().Moisture, meter.Register(reg::Moisture) / 100.0);

    // While streaming no new samples come; back in receive at least seven come within a second,
    // and in analyse none.
    Actions().FastBtn->trigger();
    const int sampled = graph.SampleCount();
    Run(1000);
    EXPECT_EQ(graph.SampleCount(), sampled) << "the fast stream leaves the moisture register as it was";
    Actions().AReceive->trigger();
    Run(1000);
    EXPECT_GE(graph.SampleCount(), sampled + 7);
    Actions().AAnalyse->trigger();
    const int received = graph.SampleCount();
    Run(1000);
    EXPECT_EQ(graph.SampleCount(), received);

    Actions().LanguageItems[1]->trigger();
    // The title follows the language, from entry 26 of table T1.
    EXPECT_EQ(graph.windowTitle().toStdString(), common::MessageText(common::MessageTable::T1, 26, 1));
    graph.close();
    // Closing the graph window unchecks its action.
    EXPECT_FALSE(Actions().AGraph->isChecked());
}

TEST_F(StationTest, APlacementFromALargerScreenOpensOnThisOne) {
    Start();
    Main().close();
    windows.reset();
    {
        // As saved on a larger screen.
        platform::IniFile ini(SettingsFile());
        ini.WriteInteger("Position", "Left", 5000);
        ini.WriteInteger("Position", "Top", 3000);
        ini.UpdateFile();
    }
    Start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window must open entirely inside the primary screen's available area.
    EXPECT_TRUE(area.contains(Main().geometry())) << Main().geometry().x() << "," << Main().geometry().y();
}

TEST_F(StationTest, PointerPairPanelShowsItsWholeTextAtTheDefaultWidth) {
    Start();
    Run(500);  // the other panels filled as in use
    // The panels are measured at the main window's default width.
    ASSERT_EQ(Main().width(), 760);
    auto* panel = Main().Status().findChild<QLabel*>("Panel7");
    ASSERT_NE(panel, nullptr);
    // 6000 and 11000 are the scan range from SetUp's ViewMin and ViewMax.
    for (int language = 0; language < common::LanguageCount; ++language) {
        // The widest pair the scan range allows.
        const QString text = QString::fromStdString(widgets::PointerPairText(6000, 11000, language));
        Main().Status().SetText(Panel::PointerPairPanel, text);
        QApplication::processEvents();
        // The needed width is the text's advance plus the frame on each side; the panel's contents
        // width plus frames must reach it.
        const int needed = panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth();
        EXPECT_GE(panel->contentsRect().width() + 2 * panel->frameWidth(), needed) << text.toStdString();
    }
}

TEST_F(StationTest, GraphWindowSettingsSurviveARestart) {
    Start();
    Actions().AGraph->trigger();
    widgets::TGraphForm& graph = windows->Graph();
    // Scale, span and geometry are changed while the window is shown.
    graph.findChild<QSpinBox*>("VertScaleEdit")->setValue(50);
    graph.findChild<QSpinBox*>("MaxTimeEdit")->setValue(60);
    graph.setGeometry(140, 120, 400, 260);
    Restart();
    widgets::TGraphForm& again = windows->Graph();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(Actions().AGraph->isChecked());
    EXPECT_EQ(again.VerticalScale(), 50);
    EXPECT_EQ(again.TimeSpan(), 60);
    EXPECT_EQ(again.geometry(), QRect(140, 120, 400, 260));

    // Hidden before the next restart, it must come back hidden.
    Actions().AGraph->trigger();
    EXPECT_FALSE(again.isVisible());
    Restart();
    EXPECT_FALSE(windows->Graph().isVisible());
    EXPECT_FALSE(Actions().AGraph->isChecked());
}

TEST_F(StationTest, ResultsLogButtonWritesRecordsIntoTheLogDirectory) {
    meter.SetDrift(false);
    // The log directory must exist for the records to be written.
    const std::string logDirectory = MakeDirectory("results");
    WriteSettings(
        "[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=100\nSlaveAddress=1\n[Main]\nMode=1\n"
        "AutoRecordDir=" +
        logDirectory + "\n[Logging]\nFileName=run\n");
    Start();
    Run(1000);
    ASSERT_TRUE(Actions().AutoRecordBtn->isEnabled());
    Actions().AutoRecordBtn->trigger();
    // 20.5 seconds after switching on give records at 10 and 20 seconds after the header; the
    // extra half second lets the 20-second write finish.
    Run(20500);
    const std::vector<std::string> lines = Lines(logDirectory + "/run.csv");
    // Records carry the moisture text without the " %" that the field shows.
    const std::string moisture = meter1::MoistureText(meter.Register(reg::Moisture));
    // The default columns: relative time and moisture, every line closed by the list separator.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "RTime,W,\r");
    EXPECT_EQ(lines[1], "10," + moisture + ",\r");
    EXPECT_EQ(lines[2], "20," + moisture + ",\r");

    Actions().AutoRecordBtn->trigger();  // off
    // Switched off, twenty more seconds add nothing.
    Run(20000);
    EXPECT_EQ(Lines(logDirectory + "/run.csv").size(), 3u);
}

TEST_F(StationTest, AutoSavedConfigurationCarriesTheGraphBackIntoTheStation) {
    const std::string workDirectory = MakeDirectory("spectra");
    WriteSettings(
        "[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=100\nSlaveAddress=1\n[Main]\nMode=1\n"
        "WorkDir=" +
        workDirectory + "\n");
    Start();
    Actions().AutoSaveBtn->trigger();
    // Sixty and a half seconds must produce exactly one auto-saved file in the work directory.
    Run(60500);
    Actions().AutoSaveBtn->trigger();  // off
    const QStringList saved =
        QDir(QString::fromStdString(workDirectory)).entryList({"Conf_*.cfg"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const std::string file = workDirectory + "/" + saved.front().toStdString();
    const platform::IniFile ini(file);
    // The saved file holds graph points under the Graph section.
    EXPECT_TRUE(ini.ValueExists("Graph", "G0"));

    // Opening the file shows its graph, which stays while the port is closed.
    widgets::TGraphForm& graph = windows->Graph();
    // The graph is cleared first, so its points can only come from the file.
    graph.StartNew();
    // The queued path answers the open-file dialog.
    dialogs.QueueFile(file);
    Actions().AOpenFile->trigger();
    // Opening a file leaves receive mode.
    EXPECT_FALSE(Main().ReceiveMode());
    ASSERT_GT(graph.Points().size(), 100u);
    const std::vector<widgets::TGraphPoint> shown = graph.Points();
    Run(2000);
    // With the port closed, two more seconds leave the graph as the file set it.
    EXPECT_EQ(graph.Points().size(), shown.size());
}

TEST_F(StationTest, ScanRangeWindowWritesTheTypedRangeIntoTheMeter) {
    Start();
    Run(3000);
    ASSERT_TRUE(Actions().AFBounds->isEnabled());
    Actions().AFBounds->trigger();
    TBoundsSetupForm& window = windows->Bounds();
    EXPECT_TRUE(window.isVisible());
    const auto edit = [&window](const char* name) { return window.findChild<QLineEdit*>(name); };
    // The actual lower bound shows with one decimal.
    EXPECT_EQ(edit("BotFr")->text(), "850.0");
    EXPECT_EQ(edit("NewBot")->text(), "850.0") << "an empty new value starts from the actual one";

    edit("NewBot")->setText("860,5");  // either decimal separator
    window.findChild<QPushButton*>("Button1")->click();
    // Button1 starts the window's job at once.
    EXPECT_EQ(Comm().JobState(), TBoundsSetupForm::kJob);
    Run(8000);
    EXPECT_EQ(Comm().JobState(), 0);
    // 860.5 is written to the meter as 8605, in tenths.
    EXPECT_EQ(meter.Register(reg::ScanStart), 8605);
    EXPECT_EQ(edit("BotFr")->text(), "860.5") << "the next scan block shows the meter's new value";
    EXPECT_EQ(Field("BotFieldExt"), "860.5 MHz");

    Actions().LanguageItems[1]->trigger();
    // Its title follows the language, from entry 11 of table T1.
    EXPECT_EQ(window.windowTitle().toStdString(), common::MessageText(common::MessageTable::T1, 11, 1));
}

TEST_F(StationTest, ConnectionWindowAppliesThePortAndRestartsTheCycle) {
    Start();
    Run(2000);
    ASSERT_TRUE(PanelText(Panel::ConnectionPanel).startsWith("Connection OK"));
    ASSERT_TRUE(Actions().ASetupComm->isEnabled());
    Actions().ASetupComm->trigger();
    TSetComFrm& window = windows->Connection();
    EXPECT_TRUE(window.isVisible());
    auto* address = window.findChild<QSpinBox*>("CurAdr");
    auto* apply = window.findChild<QPushButton*>("ApplyBtn");
    EXPECT_EQ(address->value(), 1);

    address->setValue(7);  // no meter answers there
    apply->click();
    // Apply takes effect at once: config and address panel show 7 before any time passes.
    EXPECT_EQ(Main().Config().Port.SlaveAddress, 7);
    EXPECT_EQ(PanelText(Panel::AddressPanel), "Addr: 7");
    Run(3000);
    EXPECT_TRUE(PanelText(Panel::ConnectionPanel).startsWith("No Connection"));

    // Back to the meter's address, also from analyse mode: applying settings receives again.
    Actions().AAnalyse->trigger();
    address->setValue(1);
    apply->click();
    // Apply switches back to receive mode from analyse.
    EXPECT_TRUE(Main().ReceiveMode());
    EXPECT_TRUE(Actions().AReceive->isChecked());
    Run(3000);
    EXPECT_TRUE(PanelText(Panel::ConnectionPanel).startsWith("Connection OK"));
}

TEST_F(StationTest, ColourWindowRepaintsTheSpectrumOnOkOnly) {
    Start();
    Run(1000);
    const widgets::TSpectrumView& view = Main().View();
    // Left of the sweep and between two grid lines: background only.
    const QPoint corner(view.Image().width() / 6, view.Image().height() * 3 / 8);
    const QColor before = view.Image().pixelColor(corner);
    // The test relies on that pixel showing the configured background before any change.
    ASSERT_EQ(before, platform::FromWindowsColour(Main().Config().DisplayColors.BackGround));
    constexpr uint32_t kNavy = 0x800000;  // 0x00BBGGRR
    // The colour window's steps are queued before the action opens it; inside, the queued colour
    // answers the colour box that the BackGround button opens, then Ok or Cancel closes the
    // window.
    const auto chooseBackground = [this](QDialogButtonBox::StandardButton answer) {
        QTimer::singleShot(0, [this, answer] {
            TColorSetupForm& window = windows->Colours();
            dialogs.QueueColour(kNavy);
            window.findChild<QPushButton*>("BackGround")->click();
            window.findChild<QDialogButtonBox*>("Buttons")->button(answer)->click();
        });
        Actions().AColorSetup->trigger();
    };

    chooseBackground(QDialogButtonBox::Cancel);
    // Cancel leaves the picture as it was.
    EXPECT_EQ(view.Image().pixelColor(corner), before);
    chooseBackground(QDialogButtonBox::Ok);
    EXPECT_EQ(Main().Config().DisplayColors.BackGround, kNavy);
    // OK stores the colour in the config and repaints; FromWindowsColour turns the 0x00BBGGRR word
    // into the pixel colour.
    EXPECT_EQ(view.Image().pixelColor(corner), platform::FromWindowsColour(kNavy));
}

}  // namespace
}  // namespace zid::korvel
