// The link page: the program's own port settings and the meter's new address and baud rate, which
// the program follows after the save timer.
#include <QLabel>

#include "TamrikFixture.h"
#include "tamrik/SheetControls.h"

namespace zid::tamrik {
namespace {

uint16_t AddressCommand(int address) {
    // The high byte is the new address and the low byte the command code. Address 7, for example,
    // gives 7 × 256 = 1792 plus the code.
    return static_cast<uint16_t>(address * 256 + meter1::MeterCommand::SetAddress);
}

TEST_F(TamrikTest, AddressChangeFollowsTheMeter) {
    Start();
    Run(1000);
    ShowPage("PortSheet");
    auto* newAdr = Find<QSpinBox>("NewAdr");
    newAdr->setValue(7);
    EXPECT_TRUE(IsMarkedChanged(newAdr));
    EXPECT_EQ(newAdr->palette().color(QPalette::Base), kChangedColour);
    Click("SetupAdr");
    Run(2000);
    // The meter answers the command at once and takes the new address.
    EXPECT_EQ(meter.Address(), 7) << "the meter took its new address";
    EXPECT_EQ(CommandWrites(AddressCommand(7)), 1);
    // Within the first 2 s, the program still polls address 1.
    EXPECT_EQ(Find<QSpinBox>("CurAdr")->value(), 1) << "the program follows only after the save timer";

    // After the save timer, the program, the settings and the status panel all move to address 7.
    Run(1500);
    EXPECT_EQ(Find<QSpinBox>("CurAdr")->value(), 7);
    EXPECT_FALSE(IsMarkedChanged(newAdr));
    EXPECT_NE(newAdr->palette().color(QPalette::Base), kChangedColour);
    EXPECT_EQ(Main().Config().Port.SlaveAddress, 7);
    EXPECT_EQ(PanelText(Panel::AddressPanel), "Addr: 7");
    Run(1000);
    // The link panel recovers only after a poll at the new address has been answered.
    EXPECT_EQ(PanelText(Panel::LinkPanel), "Connection ОК");
    EXPECT_EQ(PanelText(Panel::SerialPanel), "s/n: 1207");
}

TEST_F(TamrikTest, Address247IsSentButNotFollowed) {
    Start();
    Run(1000);
    Find<QSpinBox>("NewAdr")->setValue(247);
    Click("SetupAdr");
    Run(5000);
    // The meter takes 247, but the program keeps address 1, so its polls go unanswered and the
    // link panel reports no connection.
    EXPECT_EQ(meter.Address(), 247);
    EXPECT_EQ(CommandWrites(AddressCommand(247)), 1);
    EXPECT_EQ(Find<QSpinBox>("CurAdr")->value(), 1);
    EXPECT_EQ(Main().Config().Port.SlaveAddress, 1);
    EXPECT_EQ(PanelText(Panel::AddressPanel), "Addr: 1");
    EXPECT_EQ(PanelText(Panel::LinkPanel), "No connection ");
}

TEST_F(TamrikTest, BaudChangeFollowsTheMeterWithItsStopBits) {
    Start();
    Run(1000);
    auto* newBaud = Find<QComboBox>("NewBaud");
    // Index 7 is 19200 baud, and index 1 of the stop-bit box is two stop bits.
    newBaud->setCurrentIndex(7);                       // 19200
    Find<QComboBox>("NewBitBox")->setCurrentIndex(1);  // 2 stop bits
    EXPECT_TRUE(IsMarkedChanged(newBaud));
    Click("SetupBaud");
    Run(2000);
    EXPECT_EQ(meter.BaudIndex(), 7);
    EXPECT_FALSE(meter.OneStopBit());
    // The command puts the baud index in the high byte. The 0x80 flag there marks one stop bit, so
    // with two stop bits it is absent.
    EXPECT_EQ(CommandWrites(7 * 256 + meter1::MeterCommand::SetBaud), 1) << "two stop bits: no 0x80";

    Run(1500);
    EXPECT_EQ(Find<QComboBox>("SpeedBox")->currentIndex(), 7);
    // Following the meter also sets the answer time proposed for the new speed.
    EXPECT_EQ(Find<QSpinBox>("TmOut")->value(), 90) << "the answer time proposed for 19200 baud";
    EXPECT_EQ(Find<QComboBox>("StopBitBox")->currentIndex(), 1);
    EXPECT_FALSE(IsMarkedChanged(newBaud));
    const link::TPortSettings& port = Main().Config().Port;
    EXPECT_EQ(port.BaudRate, 7);
    EXPECT_EQ(port.TimeOut, 90);
    EXPECT_EQ(port.StopBits, 2);
    // The port speaks as the meter does now, stop bits included.
    EXPECT_EQ(line.LineSettings().baudRate, 19200u);
    EXPECT_EQ(line.LineSettings().stopBits, 2);
    EXPECT_EQ(PanelText(Panel::BaudPanel), "19200 Baud");
    Run(1000);
    EXPECT_EQ(PanelText(Panel::LinkPanel), "Connection ОК");
}

TEST_F(TamrikTest, BaudWithoutAChoiceDoesNothing) {
    Start();
    Run(1000);
    Find<QComboBox>("NewBaud")->setCurrentIndex(-1);
    Click("SetupBaud");
    Run(4000);
    // The meter stays at its starting index, 5.
    EXPECT_EQ(meter.BaudIndex(), 5);
    // No command with raw code 15 in the low byte was sent, for any of the 12 indices, with or
    // without the 0x80 flag.
    for (int index = 0; index < 12; ++index)
        for (const int stopBit : {0, 0x80})
            EXPECT_EQ(CommandWrites(static_cast<uint16_t>((index | stopBit) * 256 + 15)), 0);
    EXPECT_EQ(PanelText(Panel::PortPanel), kPort) << "the port was never closed";
}

TEST_F(TamrikTest, ApplyTakesThePortSettings) {
    Start();
    Run(500);
    ShowPage("PortSheet");
    EXPECT_GE(Find<QComboBox>("PortBox")->findText(kPort), 0) << "the configured port is offered";
    EXPECT_EQ(Find<QComboBox>("PortBox")->findText("COM20"), -1) << "no names of another system";
    auto* speed = Find<QComboBox>("SpeedBox");
    speed->setCurrentIndex(10);  // 57600
    // A programmatic setCurrentIndex does not emit activated, so the signal is emitted by hand to
    // run the timeout proposal.
    emit speed->activated(10);
    EXPECT_EQ(Find<QSpinBox>("TmOut")->value(), 50);
    EXPECT_EQ(Find<QLabel>("WireTime")->text(), "on the wire: 20.4 ms");
    // The proposed timeout is 50 at 57600, 1990 at 600 and 150 at index 5.
    speed->setCurrentIndex(1);  // 600: even so slow a rate gets a time its answers fit in
    emit speed->activated(1);
    EXPECT_EQ(Find<QSpinBox>("TmOut")->value(), 1990);
    speed->setCurrentIndex(5);
    emit speed->activated(5);
    EXPECT_EQ(Find<QSpinBox>("TmOut")->value(), 150);

    // A port that does not open: empty panels, no box, and no request on the line.
    line.SetMissing("ttyUSB9");
    Find<QComboBox>("PortBox")->setCurrentText("ttyUSB9");
    line.ClearWrittenFrames();
    Click("ApplyBtn");
    Run(1000);
    EXPECT_EQ(PanelText(Panel::PortPanel), "");
    EXPECT_EQ(PanelText(Panel::BaudPanel), "");
    EXPECT_TRUE(Main().Status().Hint(Panel::PortPanel).startsWith("Unable to open port ttyUSB9"));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(line.WrittenFrames().empty());
    // The cycle's requests on the closed port fail as silence would: the link panel says so.
    EXPECT_EQ(PanelText(Panel::LinkPanel), "No connection ");
    // The failed port name and the timeout are kept in the configuration anyway.
    EXPECT_EQ(Main().Config().Port.PortName, "ttyUSB9");
    EXPECT_EQ(Main().Config().Port.TimeOut, 150);

    // Reapplying the configured port restores the panels and the link.
    Find<QComboBox>("PortBox")->setCurrentText(kPort);
    Click("ApplyBtn");
    Run(1000);
    EXPECT_EQ(PanelText(Panel::PortPanel), kPort);
    EXPECT_EQ(PanelText(Panel::LinkPanel), "Connection ОК");
}

}  // namespace
}  // namespace zid::tamrik
