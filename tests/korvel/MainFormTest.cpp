// The station's main window driven as a user drives it, against a simulated meter on an
// in-memory line and in virtual time.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <array>
#include <fstream>
#include <memory>

#include "korvel/BottomPanel.h"
#include "korvel/KorvelWindows.h"
#include "korvel/NdxMainForm.h"
#include "korvel/NdxMessageForm.h"
#include "korvel/NdxStatusBar.h"
#include "korvel/SpectrumView.h"
#include "korvel/StationActions.h"
#include "korvel/WindowsColour.h"
#include "link/ModbusFrame.h"
#include "link/ModbusSlave.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/MeterText.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/LocaleFormats.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"
#include "widgets/ProcessForm.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;
using Panel = TNdxStatusBar::Panel;

constexpr char kPort[] = "ttyUSB0";

/// The simulated meter's calibrations finish well inside the job machine's one-second check, so
/// that the job sees them done and does not send the command again.
metersim::TGenOneOptions QuickMeter() {
    metersim::TGenOneOptions options;
    options.calibrationMilliseconds = 500;
    return options;
}

/// Devices of two cables: the slave port's name reaches the second master's line, every other
/// name the meter's.
class TwoLines : public platform::SerialDeviceFactory {
public:
    TwoLines(platform::SerialDeviceFactory& meterLine, std::string slaveName,
             platform::SerialDeviceFactory& slaveLine)
        : meterLine_(meterLine), slaveName_(std::move(slaveName)), slaveLine_(slaveLine) {}

    std::unique_ptr<platform::SerialDevice> CreateDevice() override {
        return std::make_unique<Device>(*this);
    }

private:
    class Device : public platform::SerialDevice {
    public:
        explicit Device(TwoLines& lines) : lines_(lines) {}
        bool Open(const std::string& name) override {
            target_ = (name == lines_.slaveName_ ? lines_.slaveLine_ : lines_.meterLine_).CreateDevice();
            return target_->Open(name);
        }
        void Close() override {
            if (target_)
                target_->Close();
        }
        bool IsOpen() const override { return target_ && target_->IsOpen(); }
        bool Configure(const platform::SerialLineSettings& s) override {
            return target_ && target_->Configure(s);
        }
        bool Write(const uint8_t* data, size_t count) override {
            return target_ && target_->Write(data, count);
        }
        size_t BytesAvailable(uint32_t& errors) override {
            return target_ ? target_->BytesAvailable(errors) : 0;
        }
        bool Read(uint8_t* data, size_t count) override { return target_ && target_->Read(data, count); }
        void Purge() override {
            if (target_)
                target_->Purge();
        }
        std::string LastError() const override { return target_ ? target_->LastError() : "not open"; }

    private:
        TwoLines& lines_;
        std::unique_ptr<platform::SerialDevice> target_;
    };

    platform::SerialDeviceFactory& meterLine_;
    std::string slaveName_;
    platform::SerialDeviceFactory& slaveLine_;
};

/// A station with its windows, a simulated meter behind an in-memory line, scripted dialogs and
/// a settings directory of its own.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetCurrentLocale(platform::LocaleFormats{});
        ASSERT_TRUE(directory.isValid());
        WriteSettings(
            "[Port]\nPortName=ttyUSB0\nBaudRate=5\nTimeOut=100\nSlaveAddress=1\n"
            "[Main]\nMode=1\nViewMin=6000\nViewMax=11000\n");
    }
    void TearDown() override { windows.reset(); }

    void WriteSettings(const std::string& text) { std::ofstream(SettingsFile()) << text; }
    std::string SettingsFile() const { return (directory.path() + "/Korvel.ini").toStdString(); }

    void Start() {
        windows = std::make_unique<TKorvelWindows>(context);
        Main().show();
        QApplication::processEvents();
    }
    void Restart() {
        Main().close();
        windows.reset();
        Start();
    }

    /// Virtual time for the station and the meter alike; the meter's fast stream reaches the line.
    void Run(int milliseconds) {
        for (int t = 0; t < milliseconds; t += 10) {
            meter.Advance(10);
            const std::vector<uint8_t> stream = meter.TakeStreamBytes();
            if (!stream.empty())
                line.InjectBytes(stream);
            timers.Advance(10);
        }
        QApplication::processEvents();
    }

    TNdxMainForm& Main() { return windows->Main(); }
    TStationActions& Actions() { return Main().Actions(); }
    meter1::TZidurivaComm& Comm() { return Main().Comm(); }
    QString PanelText(Panel panel) { return Main().Status().Text(panel); }
    QString Field(const char* name) { return Main().findChild<QLineEdit*>(name)->text(); }
    QPushButton* Button(const char* name) { return Main().findChild<QPushButton*>(name); }

    /// Writes of register 21 (the meter's command register) with `code`, as the line carried them.
    int CommandWrites(uint16_t code) const {
        int count = 0;
        for (const std::vector<uint8_t>& frame : line.WrittenFrames()) {
            // Function 16, one register: address, 0x10, start, count, bytes, value, CRC.
            if (frame.size() == 11 && frame[1] == 0x10 && frame[2] == 0 && frame[3] == reg::CommandRegister &&
                ((frame[7] << 8) | frame[8]) == code)
                ++count;
        }
        return count;
    }

    QTemporaryDir directory;
    platform::VirtualTimers timers;
    metersim::TGenOneMeter meter{QuickMeter()};
    testsupport::MemoryLine line{
        [this](const std::vector<uint8_t>& frame) { return meter.HandleFrame(frame); }};
    testsupport::MemoryLine secondMaster;  ///< the far end of the slave port: another MODBUS master
    TwoLines lines{line, "ttyS1", secondMaster};
    platform::ScriptedDialogs dialogs;
    platform::RecordingProgramStarter programs;
    bool ended = false;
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

TEST_F(StationTest, ReceiveModeShowsTheMetersMeasurement) {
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
    const std::string moisture = meter1::MoistureText(meter.Register(reg::Moisture)) + " %";
    EXPECT_EQ(Field("Humid").toStdString(), moisture);
    EXPECT_FALSE(Field("Koef").isEmpty());
    EXPECT_FALSE(Field("BotFieldExt").isEmpty());
    // Entering receive mode puts one request on the line, not two that collide into an error.
    EXPECT_EQ(windows->Messages().LineCount(), 0);
}

TEST_F(StationTest, LiveSpectrumPointsReachTheDisplay) {
    meter.SetDrift(false);
    Start();
    Run(5000);
    const meter1::TSpectrumImage& spectrum = Comm().LiveSpectrum;
    ASSERT_GT(spectrum.MeasuredCount(), 0);
    const TSpectrumView& view = Main().View();
    const QColor falling = FromWindowsColour(Main().Config().DisplayColors.Fall);
    int drawn = 0, measured = 0;
    for (const meter1::TSpectrumPoint& point : spectrum) {
        if (!point.HasValue() || !view.Scale().InView(point.Code))
            continue;
        ++measured;
        const QPoint pixel(view.Scale().X(point.Code), view.Scale().Y(point.Falling));
        if (view.Image().pixelColor(pixel) == falling)
            ++drawn;
    }
    ASSERT_GT(measured, 40);
    // A few dots may lie under the scan marker or a later point of another curve.
    EXPECT_GT(drawn, measured * 9 / 10);
}

TEST_F(StationTest, FastSpectrumStreamsTheSweepAndReceiveEndsIt) {
    Start();
    Run(1000);
    Actions().FastBtn->trigger();
    EXPECT_FALSE(Actions().AReceive->isChecked());
    EXPECT_TRUE(Actions().AutoScanItem->isEnabled());
    EXPECT_TRUE(Comm().Streaming());
    Run(3000);
    const int streamed = Comm().LiveSpectrum.MeasuredCount();
    EXPECT_GT(streamed, 200);
    const int code = meter.Register(reg::ScanStart);
    const meter1::TSpectrumPoint& first = Comm().LiveSpectrum[code];
    ASSERT_TRUE(first.HasValue());
    EXPECT_NE(first.Reflected, meter1::kNoValue);
    EXPECT_NE(first.Attenuation, meter1::kNoValue);
    const TSpectrumView& view = Main().View();
    EXPECT_EQ(view.Image().pixelColor(view.Scale().X(code), view.Scale().Y(first.Falling)),
              FromWindowsColour(Main().Config().DisplayColors.Fall));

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
    dialogs.QueueAnswer(platform::MessageAnswer::Yes);
    Button("EmptyBtn")->click();
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back(), "Are you sure you want to change the sensor calibration?");
    EXPECT_EQ(Comm().JobState(), 19);
    Run(8000);
    EXPECT_EQ(Comm().JobState(), 0);
    EXPECT_EQ(windows->Process().Percent(), 100);
    EXPECT_TRUE(windows->Process().isVisible());
    EXPECT_GE(CommandWrites(meter1::MeterCommand::EmptyCalibration), 1);
}

TEST_F(StationTest, DeclinedCalibrationSendsNothing) {
    Start();
    Run(1000);
    dialogs.QueueAnswer(platform::MessageAnswer::No);
    Button("CalibrBtn")->click();
    EXPECT_EQ(dialogs.Messages().back(), "Are you sure you want to change the device calibration?");
    Run(5000);
    EXPECT_EQ(Comm().JobState(), 0);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::DryCalibration), 0);
    EXPECT_FALSE(windows->Process().isVisible());
}

TEST_F(StationTest, FirmwareCheckEndsTheProgramAbove64Only) {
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
    EXPECT_EQ(PanelText(Panel::BaudPanel), "<Закрыт>");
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
    line.SetMissing(kPort);
    Start();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string text = dialogs.Messages().front();
    EXPECT_EQ(text.rfind("Unable to open port ttyUSB0\n", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Unable to open port ttyUSB0\n").size()) << "the reason follows";
    EXPECT_EQ(PanelText(Panel::PortPanel), "");
    EXPECT_TRUE(Main().ReceiveMode());
}

TEST_F(StationTest, ViewerThatIsMissingIsReported) {
    Start();
    programs.succeed = false;
    Actions().AExecViewer->trigger();
    ASSERT_EQ(programs.starts.size(), 1u);
    EXPECT_EQ(programs.starts.front().name, "Lirast");
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_NE(dialogs.Messages().back().find("Lirast"), std::string::npos);
}

TEST_F(StationTest, SlavePortServesWhatTheStationLastRead) {
    WriteSettings(
        "[Port]\nPortName=ttyUSB0\nTimeOut=100\n[SlavePort]\nPortName=ttyS1\nTimeOut=1\nSlaveAddress=5\n"
        "[Main]\nMode=1\n");
    Start();
    Run(2000);
    ASSERT_TRUE(Main().SlavePort().Running());
    std::array<uint8_t, link::kRtuFrameSize> request{};
    const size_t length = link::BuildReadRequest(request, 5, reg::Moisture, 4);
    secondMaster.InjectBytes({request.begin(), request.begin() + length});
    Run(200);
    ASSERT_FALSE(secondMaster.WrittenFrames().empty());
    const std::vector<uint8_t>& answer = secondMaster.WrittenFrames().back();
    ASSERT_EQ(answer.size(), 13u);
    EXPECT_EQ(answer[0], 5);
    EXPECT_EQ(answer[1], 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((answer[3 + 2 * i] << 8) | answer[4 + 2 * i], Comm().MeterImage[i]) << "register " << i;
    EXPECT_EQ((answer[9] << 8) | answer[10], 0x0C2B) << "the meter's firmware word, read through the station";

    Actions().AAnalyse->trigger();
    EXPECT_FALSE(Main().SlavePort().Running());
    EXPECT_FALSE(secondMaster.IsOpen());
}

TEST_F(StationTest, FileOnTheCommandLineIsShownInsteadOfTheMeter) {
    Start();
    Run(3000);
    const std::string file = (directory.path() + "/sample.cfg").toStdString();
    Comm().SaveConfigFile("Korvel 4.3", file);
    const std::string moisture = Field("Humid").toStdString();
    Main().close();
    windows.reset();
    line.ClearWrittenFrames();

    context.FileArgument = file;
    Start();
    Run(1000);
    EXPECT_FALSE(Main().ReceiveMode());
    EXPECT_TRUE(line.WrittenFrames().empty()) << "nothing is asked of the meter";
    EXPECT_EQ(PanelText(Panel::BaudPanel), "<Closed>");
    EXPECT_EQ(Main().windowTitle(), "Korvel - sample.cfg");
    EXPECT_EQ(Field("Humid").toStdString(), moisture);
    EXPECT_EQ(Main().Config().LastOpen, file);
}

}  // namespace
}  // namespace zid::korvel
