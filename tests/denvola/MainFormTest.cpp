// The manager's main window driven as a user drives it, against a simulated second-generation
// meter on an in-memory line and in virtual time.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <array>

#include "common/MessageTables.h"
#include "denvola/AutoRecordForm.h"
#include "denvola/AutoSaveForm2.h"
#include "denvola/ManagerFixture.h"
#include "denvola/ManagerLogging.h"
#include "denvola/ManagerSpectrum.h"
#include "link/ModbusFrame.h"
#include "link/ModbusSlave.h"
#include "meter2/ValueText.h"
#include "platform/IniFile.h"
#include "widgets/GraphForm.h"
#include "widgets/SpectrumView.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using Panel = TQxStatusBar;

// findChild returns null for an unknown object name, so a wrong name given to Label or Field makes
// the test dereference null instead of failing an expectation.
class MainFormTest : public ManagerFixture {
protected:
    QString Label(const char* name) { return Main().findChild<QLabel*>(name)->text(); }
    QString Field(const char* name) { return Main().findChild<QLineEdit*>(name)->text(); }
    const widgets::TSpectrumPoints& Spectrum() { return Main().Chart().Points(); }
    /// A short sweep, so that a test sees whole sweeps in a few chunks.
    void ShortSweep(uint16_t steps) { meter.SetRegister(reg::ScanStepCount, steps); }
};

// After three seconds of polling, the status bar shows the link and the device, and the labels
// show the meter's own registers, formatted the way the manager formats them.
TEST_F(MainFormTest, StartShowsTheLinkTheDeviceAndTheMetersMeasurement) {
    Start();
    Run(3000);
    EXPECT_TRUE(Actions().AStart->isChecked());
    EXPECT_FALSE(Actions().AStop->isChecked());
    EXPECT_TRUE(Main().Polling());
    EXPECT_EQ(PanelText(Panel::PortPanel), kPort);
    EXPECT_EQ(PanelText(Panel::BaudPanel), "9600 Baud");
    EXPECT_EQ(PanelText(Panel::AddressPanel), "Addr: 1");
    EXPECT_TRUE(PanelText(Panel::LinkPanel).startsWith("Connection OK ("))
        << PanelText(Panel::LinkPanel).toStdString();
    EXPECT_EQ(PanelText(Panel::VersionPanel), "Ver.:66.1");
    EXPECT_EQ(PanelText(Panel::SerialPanel), "s/n: 2408");
    EXPECT_EQ(PanelText(Panel::ErrorPanel), "Error: 0");
    EXPECT_TRUE(PanelText(Panel::CalibrationPanel).startsWith("Calibration "));
    EXPECT_TRUE(PanelText(Panel::ChecksumPanel).startsWith("CS="));
    // ModeFlags shifted right by 15 gives the precision passed to MoistureText; the label is that
    // text followed by " %".
    const int precision = meter.Register(reg::ModeFlags) >> 15;
    EXPECT_EQ(Label("Moist").toStdString(),
              meter2::MoistureText(meter.Register(reg::Moisture), precision) + " %");
    EXPECT_EQ(Label("Temper").toStdString(),
              "t=" + meter2::TemperatureText(meter.Register(reg::Temperature)) + "°C");
    EXPECT_EQ(Field("BotFieldExt").toStdString(), meter2::KHzText(meter.Scan().BottomKHz()));
    EXPECT_FALSE(Field("Koef").isEmpty());
    EXPECT_FALSE(Field("Fclb").isEmpty());
}

TEST_F(MainFormTest, ChunksFillTheChartAndTheNextSweepReplacesInPlace) {
    ShortSweep(100);  // 101 points: three chunks, 800.0 .. 810.0 MHz
    Start();
    // A view range of 400 to 900 MHz contains the 800 to 810 MHz sweep, so every strip is drawn.
    Main().Chart().SetViewRange(400, 900);
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() == 101; }, 20000));
    EXPECT_EQ(Spectrum().At(0).KHz, meter.Scan().BottomKHz());
    // The last of 101 points lies 100 steps above the bottom; widening to int64_t keeps 100 *
    // stepKHz from overflowing.
    EXPECT_EQ(Spectrum().At(100).KHz, meter.Scan().BottomKHz() + 100 * int64_t{meter.Scan().stepKHz});
    const widgets::TSpectrumView& view = Main().Chart().View();
    // The full redraw count is taken before the second sweep and must not grow while chunks
    // replace points.
    const int redraws = view.FullRedrawCount();
    std::vector<widgets::TSpectrumPoint> first;
    for (int i = 0; i < Spectrum().Size(); ++i)
        first.push_back(Spectrum().At(i));
    meter.SetMoisture(25);  // another resonance: other values at the same frequencies
    Run(10000);
    EXPECT_EQ(Spectrum().Size(), 101);
    EXPECT_EQ(view.FullRedrawCount(), redraws) << "a chunk repaints its strip only";
    int changed = 0;
    for (int i = 0; i < Spectrum().Size(); ++i) {
        // More than 50 of the 101 points must change value while every frequency stays where it
        // was.
        changed += Spectrum().At(i) != first[static_cast<size_t>(i)];
        EXPECT_EQ(Spectrum().At(i).KHz, first[static_cast<size_t>(i)].KHz) << i;
    }
    EXPECT_GT(changed, 50);
    // The curves are on the picture, and the marker lies under the chunk that came last.
    const QImage& picture = view.Image();
    // Counts pixels of exactly qRgb(255, 255, 0); more than 20 of them show a curve drawn in that
    // colour.
    int falling = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            falling += picture.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_GT(falling, 20);
    ASSERT_TRUE(view.Marker());
    // A chunk with a count of zero and no data changes nothing and keeps the size at 101.
    const widgets::TSpectrumPoints::TChange last = Main().Chart().ApplyChunk(0, 0, 1, 0, {});
    EXPECT_EQ(last.Count, 0) << "a chunk of no points adds nothing";
    EXPECT_EQ(Spectrum().Size(), 101);
}

TEST_F(MainFormTest, AChangedScanRangeClearsTheChart) {
    ShortSweep(100);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() == 101; }, 20000));
    // Moving the start index 500 steps up moves the bottom frequency the chart has to restart
    // from.
    meter.SetRegister(reg::ScanStartIndex, static_cast<uint16_t>(meter.Register(reg::ScanStartIndex) + 500));
    const int64_t bottom = meter.Scan().BottomKHz();
    // Cleared when the new range was read: its first point is the first the chart holds.
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() > 0 && Spectrum().At(0).KHz == bottom; }, 5000));
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() == 101; }, 20000));
    EXPECT_EQ(Spectrum().At(100).KHz, bottom + 100 * int64_t{meter.Scan().stepKHz});
    EXPECT_EQ(Field("BotFieldExt").toStdString(), meter2::KHzText(bottom));
}

// Firmware version 64 makes the manager show table T2 message 9 in language 0, end the program,
// stop polling and close the port after this one message.
TEST_F(MainFormTest, AFirstGenerationFirmwareEndsTheProgramWithTheWarning) {
    meter.SetRegister(reg::FirmwareVersion, 64);
    Start();
    Run(2000);
    ASSERT_FALSE(dialogs.History().empty());
    EXPECT_EQ(dialogs.History().back().title, "Warning!");
    EXPECT_EQ(dialogs.History().back().text, common::MessageText(common::MessageTable::T2, 9, 0));
    EXPECT_EQ(dialogs.Messages().size(), 1u) << "one warning, then nothing more is read";
    EXPECT_TRUE(ended);
    EXPECT_FALSE(Main().Polling());
    EXPECT_FALSE(Comm().IsOpen());
}

// The line never answers, so after 600 ms the first round of seven requests is still waiting, and
// the next tick adds nothing.
TEST_F(MainFormTest, PollingCycleQueuesItsRoundOnlyWhileFewWait) {
    line.SetSilent(true);  // nothing is answered: the queue only grows
    Start();
    Run(600);
    EXPECT_EQ(Comm().QueueCount(), 7u) << "one round: six reads and the chunk";
    Run(500);
    EXPECT_EQ(Comm().QueueCount(), 7u) << "more than five waiting: the tick adds nothing";
}

// After 30 silent seconds the link panel shows no connection and at most ten requests are queued;
// answers resume within five seconds of the line speaking again.
TEST_F(MainFormTest, AMeterThatStopsAnsweringShowsNoConnectionAndTheQueueStaysShort) {
    Start();
    Run(3000);
    line.SetSilent(true);
    Run(30000);
    EXPECT_TRUE(PanelText(Panel::LinkPanel).startsWith("No Connection ("))
        << PanelText(Panel::LinkPanel).toStdString();
    EXPECT_LE(Comm().QueueCount(), 10u);
    line.SetSilent(false);
    Run(5000);
    EXPECT_TRUE(PanelText(Panel::LinkPanel).startsWith("Connection OK ("));
}

TEST_F(MainFormTest, StopClosesThePortAndOpeningTheFileMenuStopsToo) {
    Start();
    Run(1000);
    Actions().AStop->trigger();
    EXPECT_FALSE(Comm().IsOpen());
    EXPECT_FALSE(Main().Polling());
    EXPECT_EQ(Comm().QueueCount(), 0u);
    // Stop empties the queue and the link panel reads "STOP (0)".
    EXPECT_EQ(PanelText(Panel::LinkPanel), "STOP (0)");
    EXPECT_TRUE(Actions().AStop->isChecked());
    // The written frames are cleared, then three seconds must pass with nothing written.
    line.ClearWrittenFrames();
    Run(3000);
    EXPECT_TRUE(line.WrittenFrames().empty());

    Actions().AStart->trigger();
    EXPECT_TRUE(Main().Polling());
    // Emitting aboutToShow stands for the user opening the File menu, which must stop polling and
    // close the port.
    emit Actions().FileMenu->aboutToShow();
    EXPECT_FALSE(Main().Polling());
    EXPECT_FALSE(Comm().IsOpen());
}

// Each case fails to open the port: the device is missing, or BaudRate=30 names no rate of the
// table. The empty reason of the second case always matches, since find("") returns 0, so only the
// message prefix is checked there.
TEST_F(MainFormTest, APortThatDoesNotOpenIsReportedAndNothingIsSent) {
    struct Case {
        const char* settings;
        bool missing;
        const char* reason;
    };
    const Case cases[] = {
        {"[Port]\nPortName=ttyUSB0\n", true, "no such device"},
        {"[Port]\nPortName=ttyUSB0\nBaudRate=30\n", false, ""},  // no rate of the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        line.SetMissing(kPort, c.missing);
        dialogs.ClearHistory();
        Start();
        Run(2000);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages().front().rfind("Unable to open port ttyUSB0\n", 0), 0u)
            << dialogs.Messages().front();
        EXPECT_NE(dialogs.Messages().front().find(c.reason), std::string::npos);
        EXPECT_TRUE(PanelText(Panel::PortPanel).isEmpty());
        EXPECT_TRUE(Main().Polling()) << "polling runs and queues nothing while the port is closed";
        EXPECT_EQ(Comm().QueueCount(), 0u);
        EXPECT_FALSE(line.IsOpen());
        // The window is closed and the windows reset, so the next case starts a fresh manager.
        Main().close();
        windows.reset();
    }
}

// Fast spectrum keeps the main timer running and fills the line with chunk requests, while
// measurements are read only every 2.5 s.
TEST_F(MainFormTest, FastSpectrumAsksForChunksAndReadsMeasurementsSeldom) {
    Start();
    Run(1000);
    Actions().FastBtn->trigger();
    Run(1000);
    EXPECT_TRUE(Main().PollTimerEnabled(TQxManageMainForm::TimerMain));
    line.ClearWrittenFrames();
    Run(10000);
    int chunks = 0, reads = 0;
    for (const std::vector<uint8_t>& frame : line.WrittenFrames()) {
        // frame[1] is the Modbus function code; 3 is Read Holding Registers.
        chunks += frame[1] == meter2::kSpectrumChunkFunction;
        reads += frame[1] == 3;
    }
    EXPECT_GE(chunks, 18);
    // Measurements every 2.5 s and nothing else: four in ten seconds, or three by the phase.
    EXPECT_GE(reads, 3);
    EXPECT_LE(reads, 4);
    Actions().FastBtn->trigger();
    Run(1000);
    EXPECT_FALSE(Main().PollTimerEnabled(TQxManageMainForm::TimerMain));
}

// Ten seconds of ordinary polling must leave the setup, calibration, table checksum and add-tables
// timers off.
TEST_F(MainFormTest, TheIdleTimersStayOff) {
    Start();
    Run(10000);
    for (const auto timer : {TQxManageMainForm::TimerReadSetup, TQxManageMainForm::TimerCalib,
                             TQxManageMainForm::TimerTabCrc, TQxManageMainForm::TimerAddTables})
        EXPECT_FALSE(Main().PollTimerEnabled(timer)) << timer;
}

// A read sent to the slave port at address 1 is answered from the manager's register image, not by
// a new read from the meter.
TEST_F(MainFormTest, TheSlavePortServesTheSameImage) {
    WriteSettings(
        "[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=300\n[SlavePort]\nPortName=ttyS1\nTimeOut=1\n");
    Start();
    Run(3000);
    ASSERT_TRUE(Main().SlavePort().Running());
    std::array<uint8_t, link::kRtuFrameSize> request{};
    // Builds a request for three registers starting at the firmware version, for address 1.
    const size_t length = link::BuildReadRequest(request, 1, reg::FirmwareVersion, 3);
    secondMaster.InjectBytes({request.begin(), request.begin() + length});
    Run(200);
    ASSERT_FALSE(secondMaster.WrittenFrames().empty());
    const std::vector<uint8_t>& answer = secondMaster.WrittenFrames().back();
    // Eleven bytes: address, function and byte count, three registers of two bytes each, and two
    // bytes of CRC.
    ASSERT_EQ(answer.size(), 11u);
    EXPECT_EQ((answer[3] << 8) | answer[4], meter.Register(reg::FirmwareVersion));
    // Bytes 7 and 8 hold the third register, big-endian.
    EXPECT_EQ((answer[7] << 8) | answer[8], 2408) << "the serial number, read through the manager";
    Actions().AStop->trigger();
    EXPECT_FALSE(Main().SlavePort().Running());
    EXPECT_FALSE(secondMaster.IsOpen());
}

TEST_F(MainFormTest, ViewerAndWorkbenchStartBesideTheProgramWithTheirFolders) {
    WriteSettings("[Port]\nPortName=ttyUSB0\n[Main]\nWorkDir=/data/work dir\nTableDir=/data/tables\n");
    Start();
    Actions().AExecViewer->trigger();
    Actions().AExecBrennic->trigger();
    ASSERT_EQ(programs.starts.size(), 2u);
    EXPECT_EQ(programs.starts[0].name, "Lirast");
    // A folder with a space is passed as one argument.
    EXPECT_EQ(programs.starts[0].arguments, std::vector<std::string>{"/data/work dir"});
    EXPECT_EQ(programs.starts[1].name, "Brennic");
    EXPECT_EQ(programs.starts[1].arguments, std::vector<std::string>{"/data/tables"});
    // The expected start directory is the fixture's WorkDir(), not the WorkDir named in the
    // settings.
    EXPECT_EQ(programs.starts[1].directory, WorkDir());
    // With succeed false, starting a program fails and the failure is reported by the program's
    // name.
    programs.succeed = false;
    Actions().AExecViewer->trigger();
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back(), "Lirast: not found");
}

// Actions without an object name, and hidden ones, are skipped; every other action must be
// enabled.
TEST_F(MainFormTest, EveryActionIsEnabled) {
    Start();
    for (QAction* action : Main().findChildren<QAction*>()) {
        if (action->objectName().isEmpty() || !action->isVisible())
            continue;  // the hidden language item stays disabled
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
}

// The language, view range, record step and graph window are saved and restored across a restart,
// while AutoRecord starts off every time.
TEST_F(MainFormTest, SettingsSurviveARestart) {
    Start();
    Actions().LanguageItems[2]->trigger();
    Main().Chart().SetViewRange(100, 700);
    Main().Config().Logging.RecordStep = 3;
    Main().Config().Logging.AutoRecord = true;
    Actions().AShowGraph->trigger();
    // Even before the restart, the baud panel follows language 2: table T1 text 119 in that
    // language.
    EXPECT_EQ(PanelText(Panel::BaudPanel).toStdString(),
              "9600 " + common::MessageText(common::MessageTable::T1, 119, 2));
    Restart();
    EXPECT_EQ(Main().Config().Language, 2);
    EXPECT_TRUE(Actions().LanguageItems[2]->isChecked());
    EXPECT_EQ(Actions().AStart->text(),
              QString::fromStdString(common::MessageText(common::MessageTable::T1, 220, 2)));
    EXPECT_EQ(Main().Chart().MinViewMHz(), 100);
    EXPECT_EQ(Main().Chart().MaxViewMHz(), 700);
    EXPECT_EQ(Main().Config().Logging.RecordStep, 3);
    EXPECT_FALSE(Main().Config().Logging.AutoRecord) << "logging starts off at every start";
    EXPECT_TRUE(windows->Graph().isVisible());
    EXPECT_TRUE(Actions().AShowGraph->isChecked());
}

TEST_F(MainFormTest, ViewRangeEditsKeepAStepApart) {
    Start();
    Main().Chart().SetViewRange(0, 900);
    Main().Chart().MaxView()->setValue(300);
    Main().Chart().MinView()->setValue(400);
    // Setting the minimum to 400 above the maximum of 300 clamps it to 290, one step of 10 below,
    // and the configuration keeps both ends.
    EXPECT_EQ(Main().Chart().MinViewMHz(), 290);
    EXPECT_EQ(Main().Config().MinViewFreq, 290);
    EXPECT_EQ(Main().Config().MaxViewFreq, 300);
}

// Language items 0, 1 and 2 give English, Russian and German texts, for the actions and for the
// Browse buttons of both logging dialogs.
TEST_F(MainFormTest, TextsOnceFixedInRussianFollowTheLanguageKeepingTheRussian) {
    Start();
    const auto browse = [&](QWidget& form) { return form.findChild<QPushButton*>("BrowsBtn")->text(); };
    struct Case {
        int language;
        const char* clear;
        const char* fast;
        const char* browse;
        const char* exit;
        const char* graph;
    };
    for (const Case& c :
         {Case{0, "Clear", "Fast spectr", "Browse...", "Exit", "Moisture graph..."},
          Case{1, "Очистить", "Быстрый спектр", "Обзор...", "Выход", "График влажности..."},
          Case{2, "Leeren", "Schnellspektrum", "Durchsuchen...", "Beenden", "Feuchteverlauf..."}}) {
        Actions().LanguageItems[c.language]->trigger();
        EXPECT_EQ(Actions().ACloseSpectr->text(), QString::fromUtf8(c.clear));
        EXPECT_EQ(Actions().FastBtn->text(), QString::fromUtf8(c.fast));
        EXPECT_EQ(browse(Main().Logging().RecordForm()), QString::fromUtf8(c.browse));
        EXPECT_EQ(browse(Main().Logging().SaveForm()), QString::fromUtf8(c.browse));
        EXPECT_EQ(Actions().AExit->text(), QString::fromUtf8(c.exit));
        EXPECT_EQ(Actions().AShowGraph->text(), QString::fromUtf8(c.graph));
    }
}

}  // namespace
}  // namespace zid::denvola
