// The connection window: the meter's port, the meter's own address and rate with the PC side
// following, and the slave port.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "DialogFixture.h"
#include "common/MessageTables.h"
#include "common/SuiteTexts.h"
#include "korvel/SetComFrm.h"
#include "link/ModbusSlave.h"
#include "meter1/MeterCommands.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

// Slave-port TimeOut 0 means the second port is switched off; the Run lets the link reach the
// simulated meter before any test begins.
class SetComFrmTest : public MeterFixture {
protected:
    // Not a device on this machine; it must be listed only because the stored record names it.
    static constexpr char kSlavePort[] = "ttyS1";

    SetComFrmTest() {
        cfg.SlavePort.PortName = kSlavePort;
        cfg.SlavePort.TimeOut = 0;
        cfg.SlavePort.SlaveAddress = 5;
        Run(1000);
    }

    QComboBox* Box(const char* name) { return Find<QComboBox>(form, name); }
    QSpinBox* Spin(const char* name) { return Find<QSpinBox>(form, name); }
    QStringList Items(const char* name) {
        QStringList items;
        for (int i = 0; i < Box(name)->count(); ++i)
            items << Box(name)->itemText(i);
        return items;
    }
    /// Runs until the PC side has followed the meter; the virtual time that took.
    int64_t RunUntilFollowed(const std::function<bool()>& followed) {
        const int64_t start = timers.Now();
        EXPECT_TRUE(RunUntil(followed, 3000));
        return timers.Now() - start;
    }

    // Declared before slave and form, which refer to it, because members are built in declaration
    // order.
    testsupport::MemoryLine slaveLine;  ///< the cable to a second master
    // Serves the same register image the main link fills to a second master on the slave line.
    link::TMODBUSSlave slave{slaveLine, timers, comm.MeterImage, reg::kRegisterCount};
    // Built last, since it takes the link, slave, stored settings, dialog recorder and virtual
    // timers it needs.
    TSetComFrm form{comm, slave, cfg, dialogs, timers};
};

TEST_F(SetComFrmTest, ShowsBothRecordsAndListsTheConfiguredPorts) {
    form.show();
    // Configured ports are listed even when no such device exists here.
    EXPECT_TRUE(Items("PortBox").contains(kPort));
    EXPECT_TRUE(Items("PortBox").contains(kSlavePort));
    EXPECT_EQ(Box("PortBox")->currentText(), kPort);
    EXPECT_EQ(Box("VirtPortBox")->currentText(), kSlavePort);
    EXPECT_EQ(Items("SpeedBox"), QStringList({"300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                                              "38400", "56000", "57600", "115200"}));
    // Index 5 of the twelve rates is 9600 baud, the stored rate code, shown on both the PC and
    // meter sides.
    EXPECT_EQ(Box("SpeedBox")->currentIndex(), 5);
    EXPECT_EQ(Box("NewBaud")->currentIndex(), 5);
    EXPECT_EQ(Box("StopBitBox")->currentText(), "1 stop bit");
    EXPECT_EQ(Spin("TmOut")->value(), kAnswerMs);
    EXPECT_EQ(Spin("CurAdr")->value(), 1);
    EXPECT_EQ(Spin("NewAdr")->value(), 1);
    EXPECT_EQ(Spin("VirtAdr")->value(), 5);
    EXPECT_FALSE(Find<QCheckBox>(form, "SlavePortEnable")->isChecked());
    EXPECT_EQ(Box("VirtStopBit")->currentText(), "1 stop bit");
}

TEST_F(SetComFrmTest, StopBitsAreForMetersThatCanChangeThem) {
    for (auto [firmware, enabled] : {std::pair{0x0C2B, true}, std::pair{20, false}, std::pair{0, true}}) {
        comm.MeterImage[reg::FirmwareVersion] = static_cast<uint16_t>(firmware);
        // Hiding and showing again makes the form re-read the firmware version. 0x0C2B reads as
        // version 43, so it may change stop bits; version 20 may not; with no answer yet (0) the
        // boxes stay enabled.
        form.hide();
        form.show();
        EXPECT_EQ(Box("StopBitBox")->isEnabled(), enabled) << firmware;
        EXPECT_EQ(Box("NewBitBox")->isEnabled(), enabled) << firmware;
    }
}

TEST_F(SetComFrmTest, ChoosingARateProposesAnAnswerTime) {
    form.show();
    // activated, not setCurrentIndex, stands for a user's choice, which is what proposes the time.
    emit Box("SpeedBox")->activated(5);  // 9600 baud
    EXPECT_EQ(Spin("TmOut")->value(), 150);
    // 107 bytes × 11 bits / 9600 baud = 122.6 ms; adding 20 ms and rounding up to a multiple of 10
    // ms gives 150. At 115200 baud it is 10.2 ms, which gives 40.
    EXPECT_EQ(form.findChild<QLabel*>("WireTime")->text(), "on the wire: 122,6 ms");
    emit Box("SpeedBox")->activated(11);
    EXPECT_EQ(Spin("TmOut")->value(), 40);
    EXPECT_EQ(form.findChild<QLabel*>("WireTime")->text(), "on the wire: 10,2 ms");
}

TEST_F(SetComFrmTest, TheMetersAddressChangesAndThePcFollowsTwoSecondsLater) {
    ASSERT_TRUE(comm.LinkOk());
    form.show();
    Spin("NewAdr")->setValue(7);
    Click(form, "SetupAdr");
    EXPECT_EQ(comm.CommandKind(), meter1::MeterCommand::SetAddress);
    // The meter takes address 7 at once, while the PC keeps polling address 1, so the link is lost
    // until the PC follows.
    ASSERT_TRUE(RunUntil([this] { return meter.Address() == 7; }, 1500));
    EXPECT_EQ(cfg.Port.SlaveAddress, 1);  // the PC still asks the old address ...
    Run(300);
    EXPECT_FALSE(comm.LinkOk());  // ... and hears nothing
    form.hide();                  // the window may be closed meanwhile; the PC follows all the same
    // Following does not depend on the window being open, and takes at most 2000 virtual ms.
    const int64_t waited = RunUntilFollowed([this] { return cfg.Port.SlaveAddress == 7; });
    EXPECT_LE(waited, 2000);
    EXPECT_EQ(comm.Settings().SlaveAddress, 7);
    EXPECT_EQ(Spin("CurAdr")->value(), 7);
    // Following also puts the answer time back to its default.
    EXPECT_EQ(cfg.Port.TimeOut, kAnswerMs);
    ASSERT_TRUE(RunUntil([this] { return comm.LinkOk() && comm.MeterImage[reg::MeterAddress] == 7; }, 2000));
}

TEST_F(SetComFrmTest, TheMetersRateChangesAndThePcFollowsTwoSecondsLater) {
    form.show();
    const int64_t click = timers.Now();
    Box("NewBaud")->setCurrentIndex(7);    // 19200 baud
    Box("NewBitBox")->setCurrentIndex(1);  // two stop bits
    Click(form, "SetupBaud");
    EXPECT_EQ(comm.CommandKind(), meter1::MeterCommand::SetBaud);
    // MeterBaudCode adds 0x80 only for one stop bit, so 19200 baud with two stop bits goes out as
    // plain 7.
    EXPECT_EQ(comm.CommandParams().at(0), 7);  // without 0x80: two stop bits
    ASSERT_TRUE(RunUntil([this] { return meter.BaudIndex() == 7 && !meter.OneStopBit(); }, 1500));
    // The PC keeps the old rate until the follow delay has passed.
    EXPECT_EQ(cfg.Port.BaudRate, 5);
    RunUntilFollowed([this] { return cfg.Port.BaudRate == 7; });
    // The PC follows exactly kFollowDelayMs after the click, counted in virtual time.
    EXPECT_EQ(timers.Now() - click, TSetComFrm::kFollowDelayMs);
    EXPECT_EQ(cfg.Port.StopBits, 2);
    // The follow also proposes the time for the new rate, as choosing it in the box would.
    EXPECT_EQ(cfg.Port.TimeOut, 90);  // proposed for 19200 baud
    EXPECT_EQ(Box("SpeedBox")->currentIndex(), 7);
    EXPECT_EQ(Box("StopBitBox")->currentIndex(), 1);
    EXPECT_EQ(Spin("TmOut")->value(), 90);
    EXPECT_EQ(line.LineSettings().baudRate, 19200u);
    EXPECT_EQ(line.LineSettings().stopBits, 2);
    EXPECT_TRUE(RunUntil([this] { return comm.LinkOk(); }, 3000));
}

TEST_F(SetComFrmTest, ThePcFollowsOnlyWhatTheMeterWasTold) {
    form.show();
    // An address typed but never sent must not cut the link when the rate is sent.
    Spin("NewAdr")->setValue(9);
    Box("NewBaud")->setCurrentIndex(6);
    Click(form, "SetupBaud");
    RunUntilFollowed([this] { return cfg.Port.BaudRate == 6; });
    EXPECT_EQ(cfg.Port.SlaveAddress, 1);
    EXPECT_EQ(meter.Address(), 1);
    EXPECT_TRUE(RunUntil([this] { return comm.LinkOk(); }, 3000));
}

TEST_F(SetComFrmTest, WithoutAChosenRateNoCommandGoesButThePcStillReconnects) {
    cfg.Port.BaudRate = 12;  // 128000 baud: a rate the lists do not offer
    form.show();
    // Rate code 12 has no list item, so nothing is chosen in NewBaud.
    ASSERT_EQ(Box("NewBaud")->currentIndex(), -1);
    const int configured = line.ConfigureCount();
    Click(form, "SetupBaud");
    EXPECT_NE(comm.CommandKind(), meter1::MeterCommand::SetBaud);
    // After the follow delay the line is opened again at the stored 128000 baud, though no SetBaud
    // was written.
    Run(2100);
    EXPECT_EQ(CommandWrites(meter1::MeterCommand::SetBaud), 0);
    EXPECT_GT(line.ConfigureCount(), configured);
    EXPECT_EQ(cfg.Port.BaudRate, 12);
    EXPECT_EQ(line.LineSettings().baudRate, 128000u);
}

TEST_F(SetComFrmTest, ApplyReopensThePortWithTheActualGroup) {
    form.show();
    Box("PortBox")->setEditText("ttyUSB3");
    Spin("TmOut")->setValue(60);
    // Apply copies the page into the stored port record and opens the line with it.
    Click(form, "ApplyBtn");
    EXPECT_EQ(cfg.Port.PortName, "ttyUSB3");
    EXPECT_EQ(cfg.Port.TimeOut, 60);
    EXPECT_EQ(line.OpenPortName(), "ttyUSB3");
    EXPECT_EQ(comm.Settings(), cfg.Port);
    EXPECT_TRUE(dialogs.Messages().empty());
    Run(1500);
    EXPECT_TRUE(comm.LinkOk());
}

TEST_F(SetComFrmTest, AnswerAsSoonAsCompleteIsAPortSetting) {
    form.show();
    auto* box = Find<QCheckBox>(form, "AnswerWhenComplete");
    EXPECT_TRUE(box->isChecked());  // on by default
    box->setChecked(false);
    Click(form, "ApplyBtn");
    EXPECT_FALSE(cfg.Port.AnswerWhenComplete);
    EXPECT_FALSE(comm.Settings().AnswerWhenComplete);
    form.hide();
    form.show();
    // Showing the form again reads the box back from the stored record, not from the widget's own
    // state.
    EXPECT_FALSE(box->isChecked());
}

TEST_F(SetComFrmTest, APortThatDoesNotOpenIsReportedWithItsReason) {
    line.SetMissing("ttyUSB9");
    form.show();
    Box("PortBox")->setEditText("ttyUSB9");
    Click(form, "ApplyBtn");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string message = dialogs.Messages()[0];
    // The message begins with the port name and a line break, and a reason follows; the prefix
    // alone would be too short.
    EXPECT_EQ(message.rfind("Unable to open port ttyUSB9\n", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Unable to open port ttyUSB9\n").size());
    EXPECT_FALSE(comm.IsOpen());
    // The settings stay as entered, to be seen and corrected.
    EXPECT_EQ(cfg.Port.PortName, "ttyUSB9");
}

TEST_F(SetComFrmTest, TheMainWindowsReconnectTakesOver) {
    int reconnects = 0;
    // With a reconnect handler set, the form stores the settings and leaves reopening the line to
    // the handler.
    form.OnReconnect = [&] { ++reconnects; };
    form.show();
    const int configured = line.ConfigureCount();
    Spin("CurAdr")->setValue(3);
    Click(form, "ApplyBtn");
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(cfg.Port.SlaveAddress, 3);
    // The line itself is not reconfigured by Apply.
    EXPECT_EQ(line.ConfigureCount(), configured);
    Click(form, "SetupAdr");
    Run(2000);
    // The follow after an address change also goes through the handler, making the second call.
    EXPECT_EQ(reconnects, 2);
}

TEST_F(SetComFrmTest, TheSlavePortIsSwitchedOnAndOff) {
    form.show();
    auto* enable = Find<QCheckBox>(form, "SlavePortEnable");
    // Clicking the switch alone opens the slave port and sets TimeOut 1, the mark of an enabled
    // slave; clicking it again gives the port back and sets 0.
    enable->click();
    EXPECT_EQ(cfg.SlavePort.TimeOut, 1);
    EXPECT_TRUE(slave.IsOpen());
    EXPECT_TRUE(slave.Running());
    EXPECT_EQ(slaveLine.OpenPortName(), kSlavePort);
    enable->click();
    EXPECT_EQ(cfg.SlavePort.TimeOut, 0);
    EXPECT_FALSE(slave.IsOpen());
    EXPECT_FALSE(slave.Running());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(SetComFrmTest, TheSlavePagesSettingsAreApplied) {
    form.show();
    Box("VirtPortBox")->setEditText("ttyS2");
    Box("VirtSpeed")->setCurrentIndex(11);
    Box("VirtStopBit")->setCurrentIndex(1);
    Spin("VirtAdr")->setValue(247);
    Find<QCheckBox>(form, "SlavePortEnable")->setChecked(true);
    // VirtSpeed item 11 is stored as rate code 11 (115200 baud), and stop bit item 1 as two stop
    // bits.
    Click(form, "BtnSlaveApp");
    EXPECT_EQ(cfg.SlavePort.PortName, "ttyS2");
    EXPECT_EQ(cfg.SlavePort.BaudRate, 11);
    EXPECT_EQ(cfg.SlavePort.StopBits, 2);
    EXPECT_EQ(cfg.SlavePort.SlaveAddress, 247);
    EXPECT_EQ(cfg.SlavePort.TimeOut, 1);
    EXPECT_TRUE(slave.Running());
    EXPECT_EQ(slave.Settings(), cfg.SlavePort);
    EXPECT_EQ(slaveLine.LineSettings().baudRate, 115200u);

    // Switched off, the port is given back.
    Find<QCheckBox>(form, "SlavePortEnable")->setChecked(false);
    Click(form, "BtnSlaveApp");
    EXPECT_EQ(cfg.SlavePort.TimeOut, 0);
    EXPECT_FALSE(slave.IsOpen());

    // The switch opens the port of the stored record; a port typed on the page waits for Apply.
    slaveLine.SetMissing("ttyS7");
    Box("VirtPortBox")->setEditText("ttyS7");
    // The click opens ttyS2 from the stored record, so the missing ttyS7 typed on the page causes
    // no message yet.
    Find<QCheckBox>(form, "SlavePortEnable")->click();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(slaveLine.OpenPortName(), "ttyS2");
    // Apply stores ttyS7 first and only then fails to open it, so the slave stays stopped with the
    // new name kept for correction.
    Click(form, "BtnSlaveApp");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].rfind("Unable to open port ttyS7\n", 0), 0u) << dialogs.Messages()[0];
    EXPECT_EQ(cfg.SlavePort.PortName, "ttyS7");
    EXPECT_FALSE(slave.Running());
}

TEST_F(SetComFrmTest, TextsInTheChosenLanguage) {
    const auto t1 = [](int entry, int language) {
        return QString::fromStdString(common::MessageText(common::MessageTable::T1, entry, language));
    };
    auto* pages = Find<QTabWidget>(form, "PageControl");
    // Each language must fill every text from the same message-table entry, so a missing
    // translation fails here for its own language.
    for (int language = 0; language < common::LanguageCount; ++language) {
        form.ApplyLanguage(language);
        EXPECT_EQ(form.windowTitle(), t1(14, language));
        EXPECT_EQ(pages->tabText(0), t1(246, language));
        EXPECT_EQ(pages->tabText(1), t1(248, language));
        EXPECT_EQ(Box("NewBitBox")->itemText(1), t1(170, language));
        EXPECT_EQ(Find<QPushButton>(form, "SetupAdr")->text(), t1(52, language));
        EXPECT_EQ(Box("VirtStopBit")->itemText(1),
                  QString::fromStdString(common::SuiteMessage(common::SuiteText::TwoStopBits, language)));
        EXPECT_EQ(
            Find<QCheckBox>(form, "AnswerWhenComplete")->text(),
            QString::fromStdString(common::SuiteMessage(common::SuiteText::AnswerWhenComplete, language)));
    }
}

}  // namespace
}  // namespace zid::korvel
