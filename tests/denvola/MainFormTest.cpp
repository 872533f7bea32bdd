// The manager's main window driven as a user drives it, against a simulated second-generation
// meter on an in-memory line and in virtual time.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <array>

#include "common/MessageTables.h"
#include "denvola/ManagerFixture.h"
#include "denvola/SpectrumChart2.h"
#include "link/ModbusFrame.h"
#include "link/ModbusSlave.h"
#include "meter2/ValueText.h"
#include "platform/IniFile.h"
#include "widgets/GraphForm.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using Panel = TQxStatusBar;

class MainFormTest : public ManagerFixture {
protected:
    QString Label(const char* name) { return Main().findChild<QLabel*>(name)->text(); }
    QString Field(const char* name) { return Main().findChild<QLineEdit*>(name)->text(); }
    const TChunkSpectrum& Spectrum() { return Main().Chart().Spectrum(); }
    /// A short sweep, so that a test sees whole sweeps in a few chunks.
    void ShortSweep(uint16_t steps) { meter.SetRegister(reg::ScanStepCount, steps); }
};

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
    ShortSweep(100);  // 101 points: three chunks
    Start();
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() == 101; }, 20000));
    EXPECT_EQ(Spectrum().KHz(0), meter.Scan().BottomKHz());
    const int redraws = Main().Chart().FullRedrawCount();
    std::vector<TChunkSpectrum::TValues> first;
    for (int i = 0; i < Spectrum().Size(); ++i)
        first.push_back(Spectrum().Values(i));
    meter.SetMoisture(25);  // another resonance: other values at the same frequencies
    Run(10000);
    EXPECT_EQ(Spectrum().Size(), 101);
    EXPECT_EQ(Main().Chart().FullRedrawCount(), redraws) << "a chunk repaints its strip only";
    int changed = 0;
    for (int i = 0; i < Spectrum().Size(); ++i)
        changed += Spectrum().Values(i) != first[static_cast<size_t>(i)];
    EXPECT_GT(changed, 50);
    EXPECT_TRUE(Spectrum().HasMarker());
}

TEST_F(MainFormTest, AChangedScanRangeClearsTheChart) {
    ShortSweep(100);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() == 101; }, 20000));
    meter.SetRegister(reg::ScanStartIndex, static_cast<uint16_t>(meter.Register(reg::ScanStartIndex) + 500));
    const int64_t bottom = meter.Scan().BottomKHz();
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() > 0 && Spectrum().KHz(0) == bottom; }, 5000));
    ASSERT_TRUE(RunUntil([&] { return Spectrum().Size() == 101; }, 20000));
    EXPECT_EQ(Spectrum().KHz(100), bottom + 100 * int64_t{meter.Scan().stepKHz});
    EXPECT_EQ(Field("BotFieldExt").toStdString(), meter2::KHzText(bottom));
}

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

TEST_F(MainFormTest, PollingCycleQueuesItsRoundOnlyWhileFewWait) {
    line.SetSilent(true);  // nothing is answered: the queue only grows
    Start();
    Run(600);
    EXPECT_EQ(Comm().QueueCount(), 7u) << "one round: six reads and the chunk";
    Run(500);
    EXPECT_EQ(Comm().QueueCount(), 7u) << "more than five waiting: the tick adds nothing";
}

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
    EXPECT_EQ(PanelText(Panel::LinkPanel), "STOP (0)");
    EXPECT_TRUE(Actions().AStop->isChecked());
    line.ClearWrittenFrames();
    Run(3000);
    EXPECT_TRUE(line.WrittenFrames().empty());

    Actions().AStart->trigger();
    EXPECT_TRUE(Main().Polling());
    emit Actions().FileMenu->aboutToShow();
    EXPECT_FALSE(Main().Polling());
    EXPECT_FALSE(Comm().IsOpen());
}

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
        Main().close();
        windows.reset();
    }
}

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

TEST_F(MainFormTest, TheIdleTimersStayOff) {
    Start();
    Run(10000);
    for (const auto timer : {TQxManageMainForm::TimerReadSetup, TQxManageMainForm::TimerCalib,
                             TQxManageMainForm::TimerTabCrc, TQxManageMainForm::TimerAddTables})
        EXPECT_FALSE(Main().PollTimerEnabled(timer)) << timer;
}

TEST_F(MainFormTest, TheSlavePortServesTheSameImage) {
    WriteSettings(
        "[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=300\n[SlavePort]\nPortName=ttyS1\nTimeOut=1\n");
    Start();
    Run(3000);
    ASSERT_TRUE(Main().SlavePort().Running());
    std::array<uint8_t, link::kRtuFrameSize> request{};
    const size_t length = link::BuildReadRequest(request, 1, reg::FirmwareVersion, 3);
    secondMaster.InjectBytes({request.begin(), request.begin() + length});
    Run(200);
    ASSERT_FALSE(secondMaster.WrittenFrames().empty());
    const std::vector<uint8_t>& answer = secondMaster.WrittenFrames().back();
    ASSERT_EQ(answer.size(), 11u);
    EXPECT_EQ((answer[3] << 8) | answer[4], meter.Register(reg::FirmwareVersion));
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
    EXPECT_EQ(programs.starts[0].arguments, std::vector<std::string>{"/data/work dir"});
    EXPECT_EQ(programs.starts[1].name, "Brennic");
    EXPECT_EQ(programs.starts[1].arguments, std::vector<std::string>{"/data/tables"});
    EXPECT_EQ(programs.starts[1].directory, WorkDir());
    programs.succeed = false;
    Actions().AExecViewer->trigger();
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back(), "Lirast: not found");
}

TEST_F(MainFormTest, SetupWindowsOfALaterVersionAreShownDisabled) {
    Start();
    for (QAction* later :
         {Actions().ASetupComm, Actions().ASetCalibFreq, Actions().ATables, Actions().ASetAvg,
          Actions().ADensitySetup, Actions().ACurOutSettings, Actions().ADigOutSetup, Actions().AAnalogin,
          Actions().ASetupBounds, Actions().ASetAlgoritm, Actions().ASetup}) {
        EXPECT_TRUE(later->isVisible()) << later->objectName().toStdString();
        EXPECT_FALSE(later->isEnabled()) << later->objectName().toStdString();
    }
    for (QAction* working : {Actions().AStart, Actions().AStop, Actions().ASave, Actions().AExecViewer,
                             Actions().AExecBrennic, Actions().ACloseSpectr, Actions().AShowGraph,
                             Actions().ARecordSet, Actions().AAutoSaveSetup, Actions().ALoadCfg})
        EXPECT_TRUE(working->isEnabled()) << working->objectName().toStdString();
}

TEST_F(MainFormTest, SettingsSurviveARestart) {
    Start();
    Actions().LanguageItems[2]->trigger();
    Main().Chart().SetViewRange(100, 700);
    Main().Config().Logging.RecordStep = 3;
    Main().Config().Logging.AutoRecord = true;
    Actions().AShowGraph->trigger();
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
    EXPECT_EQ(Main().Chart().MinViewMHz(), 290);
    EXPECT_EQ(Main().Config().MinViewFreq, 290);
    EXPECT_EQ(Main().Config().MaxViewFreq, 300);
}

}  // namespace
}  // namespace zid::denvola
