/*
 * Exercises TCOMPort over MemoryLine, an in-memory serial device that counts opens and
 * configurations and can be made to lack a device or refuse settings. SetSettings is the main
 * entry point. It opens the named port, and if the name matches the open one case-sensitively it
 * only reconfigures. An empty name closes the port. After a failed open it keeps the rest of the
 * record but empties the name. A baud index outside the table throws before anything changes, and
 * byte-level calls on a closed port return false or zero.
 */
#include "link/ComPort.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "support/MemoryLine.h"

namespace zid::link {
namespace {

using testsupport::MemoryLine;

// Default settings with only the port name set, so each test changes just what it checks.
TPortSettings Named(const std::string& name) {
    TPortSettings s;
    s.PortName = name;
    return s;
}

TEST(ComPort, CreatedClosedWithDefaults) {
    MemoryLine line;
    TCOMPort port(line);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastErrors(), 0u);
    EXPECT_EQ(port.Settings(), TPortSettings{});
    // A fresh port already has a 256-byte frame buffer before any open.
    EXPECT_EQ(port.FrameBuffer().size(), 256u);
    EXPECT_FALSE(line.IsOpen());
}

TEST(ComPort, SameNameKeepsTheOpenHandle) {
    MemoryLine line;
    TCOMPort port(line);
    port.SetSettings(Named("ttyUSB0"));
    ASSERT_TRUE(port.IsOpen());
    ASSERT_EQ(line.OpenCount(), 1);

    TPortSettings faster = Named("ttyUSB0");
    faster.BaudRate = 11;
    port.SetSettings(faster);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(line.OpenCount(), 1);  // not closed and reopened
    // Every SetSettings pushes the line settings again, even when the handle is kept: one
    // configuration per call.
    EXPECT_EQ(line.ConfigureCount(), 2);
    EXPECT_EQ(line.LineSettings().baudRate, 115200u);
    EXPECT_EQ(port.Settings(), faster);
}

TEST(ComPort, OtherNameReopens) {
    MemoryLine line;
    TCOMPort port(line);
    port.SetSettings(Named("ttyUSB0"));
    port.SetSettings(Named("ttyUSB1"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(line.OpenCount(), 2);
    EXPECT_EQ(line.OpenPortName(), "ttyUSB1");
    EXPECT_EQ(port.Settings().PortName, "ttyUSB1");
}

TEST(ComPort, NameComparisonIsCaseSensitive) {
    MemoryLine line;
    TCOMPort port(line);
    port.SetSettings(Named("ttyusb0"));
    port.SetSettings(Named("ttyUSB0"));
    // Names that differ only in case count as different, so the second call opens again.
    EXPECT_EQ(line.OpenCount(), 2);
}

TEST(ComPort, EmptyNameClosesAnOpenPort) {
    MemoryLine line;
    TCOMPort port(line);
    port.SetSettings(Named("ttyUSB0"));
    port.SetSettings(Named(""));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(port.Settings().PortName, "");
}

TEST(ComPort, MissingDeviceLeavesClosedAndNameEmptyThenAValidNameOpens) {
    MemoryLine line;
    line.SetMissing("ttyUSB9");
    TCOMPort port(line);
    TPortSettings missing = Named("ttyUSB9");
    missing.SlaveAddress = 9;
    port.SetSettings(missing);
    EXPECT_FALSE(port.IsOpen());
    // A failed open leaves the name empty, so Settings never names a port that is not open, while
    // the slave address and other fields are still taken over.
    EXPECT_EQ(port.Settings().PortName, "");
    EXPECT_EQ(port.Settings().SlaveAddress, 9);  // the rest of the record is taken over
    EXPECT_EQ(port.LastOpenError(), "no such device");

    port.SetSettings(Named("ttyUSB0"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Settings().PortName, "ttyUSB0");
    // A successful open clears the earlier error text.
    EXPECT_EQ(port.LastOpenError(), "");
    EXPECT_EQ(line.OpenCount(), 1);
}

TEST(ComPort, PortInUseSaysSo) {
    MemoryLine line;
    TCOMPort first(line);
    TCOMPort second(line);
    first.SetSettings(Named("ttyUSB0"));
    second.SetSettings(Named("ttyUSB0"));
    EXPECT_TRUE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    // The first port already holds the line, so the second fails with the in-use text.
    EXPECT_EQ(second.LastOpenError(), "the port is in use by another program");
}

TEST(ComPort, LongNameIsKeptWholeAndKeepsTheHandle) {
    MemoryLine line;
    TCOMPort port(line);
    port.SetSettings(Named("ttyUSB0123456"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Settings().PortName, "ttyUSB0123456");
    EXPECT_EQ(line.OpenPortName(), "ttyUSB0123456");
    port.SetSettings(Named("ttyUSB0123456"));
    EXPECT_EQ(line.OpenCount(), 1);
}

TEST(ComPort, Index13Is256000AndIndex14Is230400) {
    MemoryLine line;
    TCOMPort port(line);
    TPortSettings s = Named("ttyUSB0");
    s.BaudRate = 13;
    port.SetSettings(s);
    // The table is not ascending at its top: index 13 is 256000 and index 14 the lower 230400.
    EXPECT_EQ(line.LineSettings().baudRate, 256000u);
    s.BaudRate = 14;
    port.SetSettings(s);
    EXPECT_EQ(line.LineSettings().baudRate, 230400u);
    // The port reports the same line settings the line received.
    EXPECT_EQ(port.LineSettings().baudRate, 230400u);
}

TEST(ComPort, BaudIndexOutsideTheTableIsARangeErrorThatChangesNothing) {
    MemoryLine line;
    TCOMPort port(line);
    port.SetSettings(Named("ttyUSB0"));
    TPortSettings bad = Named("ttyUSB1");
    bad.BaudRate = 19;
    // The range check comes before the old port is touched: it stays open under its name, and no
    // new open happens.
    EXPECT_THROW(port.SetSettings(bad), platform::RangeError);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Settings().PortName, "ttyUSB0");
    EXPECT_EQ(line.OpenCount(), 1);
    bad.BaudRate = 255;
    EXPECT_THROW(port.SetSettings(bad), platform::RangeError);
}

TEST(ComPort, RecordMapsToTheLineSettings) {
    MemoryLine line;
    TCOMPort port(line);
    TPortSettings s = Named("ttyUSB0");
    s.BaudRate = 0;
    s.Parity = 3;
    s.StopBits = 2;
    s.RTSControl = 3;
    s.DTRControl = 2;
    s.CTSControl = true;
    s.DSRControl = true;
    s.DSRSensitivity = true;
    port.SetSettings(s);
    const platform::SerialLineSettings l = line.LineSettings();
    // Index 0 is 300 baud; parity, stop bits, RTS and DTR pass through with their numbers
    // unchanged, and the three flags map to the flow fields.
    EXPECT_EQ(l.baudRate, 300u);
    EXPECT_EQ(l.parity, 3);
    EXPECT_EQ(l.stopBits, 2);
    EXPECT_EQ(l.rtsControl, 3);
    EXPECT_EQ(l.dtrControl, 2);
    EXPECT_TRUE(l.ctsFlow);
    EXPECT_TRUE(l.dsrFlow);
    EXPECT_TRUE(l.dsrSensitivity);
}

TEST(ComPort, RefusedConfigurationCountsAsNotOpened) {
    MemoryLine line;
    line.SetConfigureFails(true);
    TCOMPort port(line);
    port.SetSettings(Named("ttyUSB0"));
    // A driver that refuses the settings fails the open as a whole: the line is closed again and
    // the name emptied.
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(port.Settings().PortName, "");
    EXPECT_EQ(port.LastOpenError(), "the driver refuses the settings");

    line.SetConfigureFails(false);
    port.SetSettings(Named("ttyUSB0"));
    EXPECT_TRUE(port.IsOpen());
}

TEST(ComPort, OpenKeepsTheWholeNameAndAFailedOpenEmptiesIt) {
    MemoryLine line;
    line.SetMissing("gone");
    TCOMPort port(line);
    // Open takes a name of any length and returns whether it succeeded.
    EXPECT_TRUE(port.Open("serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    EXPECT_EQ(port.Settings().PortName, "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    EXPECT_FALSE(port.Open("gone"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Settings().PortName, "");
}

TEST(ComPort, ClosedPortWritesAndReadsFailSilently) {
    MemoryLine line;
    TCOMPort port(line);
    const uint8_t bytes[3] = {1, 2, 3};
    // Each call on a closed port returns false or zero and never reaches the line. Purge and Close
    // are called to show they return without failing.
    EXPECT_FALSE(port.WriteBytes(bytes, 3));
    EXPECT_TRUE(line.WrittenFrames().empty());
    line.InjectBytes({9, 9});
    EXPECT_EQ(port.BytesAvailable(), 0u);
    uint8_t in[2] = {};
    EXPECT_FALSE(port.ReadBytes(in, 2));
    port.Purge();
    port.Close();
}

TEST(ComPort, BytesAvailableStoresTheErrorFlags) {
    MemoryLine line;
    TCOMPort port(line);
    port.SetSettings(Named("ttyUSB0"));
    line.InjectBytes({1, 2, 3});
    line.InjectErrors(platform::SerialErrorFraming | platform::SerialErrorOverrun);
    // BytesAvailable also fetches the line's error flags into LastErrors. Fetching consumes them,
    // so the next call finds none.
    EXPECT_EQ(port.BytesAvailable(), 3u);
    EXPECT_EQ(port.LastErrors(), platform::SerialErrorFraming | platform::SerialErrorOverrun);
    EXPECT_EQ(port.BytesAvailable(), 3u);
    EXPECT_EQ(port.LastErrors(), 0u);  // reading the flags clears them

    uint8_t in[3] = {};
    EXPECT_TRUE(port.ReadBytes(in, 3));
    EXPECT_EQ(in[2], 3);
    line.InjectBytes({4, 5});
    // Purge drops the bytes still queued on the line.
    port.Purge();
    EXPECT_EQ(port.BytesAvailable(), 0u);
}

TEST(ComPort, DestroyClosesThePort) {
    MemoryLine line;
    {
        TCOMPort port(line);
        port.SetSettings(Named("ttyUSB0"));
        ASSERT_TRUE(line.IsOpen());
    }
    EXPECT_FALSE(line.IsOpen());
}

TEST(ComPort, DefaultDevicesExplainAMissingDevice) {
    // Uses the real serial devices with a name expected to be absent, so a missing device must
    // give the same text as on the in-memory line.
    TCOMPort port(DefaultSerialDevices());
    port.SetSettings(Named("ttyZZ97"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastOpenError(), "no such device");
    EXPECT_FALSE(PortExists("ttyZZ97"));
}

TEST(ComPort, PortExistsOpensAndClosesAtOnce) {
    MemoryLine line;
    line.SetMissing("ttyUSB5");
    // PortExists opens and closes at once, leaving nothing open; an empty name counts as absent.
    EXPECT_TRUE(PortExists("ttyUSB0", line));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_FALSE(PortExists("ttyUSB5", line));
    EXPECT_FALSE(PortExists("", line));
}

}  // namespace
}  // namespace zid::link
