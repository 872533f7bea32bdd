/*
 * Tests the POSIX serial device against a pseudo-terminal. The fixture opens a pty master and
 * hands the device the slave's name without its "/dev/" prefix; each test then drives Open,
 * Configure, Write, Read, BytesAvailable, Purge or Close and checks what arrives on the master
 * side. Because a pty passes bytes along asynchronously, both read-back helpers poll against a
 * one-second deadline and never block indefinitely. The remaining tests cover exclusive opening,
 * the error texts for empty, missing and non-terminal names, and link::TCOMPort opening the same
 * pty through the default device list.
 */
#include "platform/PosixSerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link/ComPort.h"
#include "platform/PosixSerialBaud.h"

namespace zid::platform {
namespace {

using Bytes = std::vector<uint8_t>;

/// A pseudo-terminal pair: the test holds the master side, the device opens the slave by name.
class PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // O_NONBLOCK keeps the master's reads in ReadFromMaster from blocking, and O_NOCTTY stops
        // the pty from becoming the process's controlling terminal.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(master_, 0);
        // grantpt and unlockpt must both succeed before the slave can be opened, and ptsname is
        // only valid after them.
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const std::string path = ptsname(master_);
        // ptsname must start with the five characters "/dev/"; substr(5) strips them, so the
        // device sees a bare name such as "pts/N" and has to add the prefix itself.
        ASSERT_EQ(path.rfind("/dev/", 0), 0u);
        name_ = path.substr(5);  // "pts/N"
    }
    void TearDown() override {
        // master_ stays -1 when posix_openpt failed in SetUp, so there is nothing to close.
        if (master_ >= 0)
            close(master_);
    }

    /// Reads what the device sent, waiting up to a second for `count` bytes.
    Bytes ReadFromMaster(size_t count) {
        Bytes bytes;
        // If the deadline passes first, fewer than `count` bytes come back, so a comparison fails
        // instead of the test hanging.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (bytes.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd in{master_, POLLIN, 0};
            // poll waits at most 20 ms, and on a timeout the loop goes back to check the deadline.
            if (poll(&in, 1, 20) <= 0)
                continue;
            uint8_t buffer[256];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            // With O_NONBLOCK a read can return -1 even after POLLIN, and such a result is simply
            // skipped.
            if (got > 0)
                bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    }
    /// Waits until the device reports `count` bytes (a pty moves bytes through a work queue).
    size_t WaitAvailable(SerialDevice& device, size_t count) {
        uint32_t flags = 0;
        size_t available = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // The device is polled every millisecond, and the last count is returned even if it is
        // still below `count`.
        while ((available = device.BytesAvailable(flags)) < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return available;
    }

    int master_ = -1;
    std::string name_;
};

TEST_F(PtyTest, OpensAPseudoTerminalByNameOrByAbsolutePath) {
    // Both the bare name and the absolute path must open the same slave.
    for (const std::string& name : {name_, "/dev/" + name_}) {
        PosixSerialDevice device;
        ASSERT_TRUE(device.Open(name)) << name << ": " << device.LastError();
        EXPECT_TRUE(device.IsOpen());
        EXPECT_EQ(device.LastError(), "");
        device.Close();
        EXPECT_FALSE(device.IsOpen());
    }
}

TEST_F(PtyTest, ConfiguresEveryRateOfTheTableIncludingTheOnesTermiosLacks) {
    PosixSerialDevice device;
    ASSERT_TRUE(device.Open(name_)) << device.LastError();
    // Reading the rate back from the open handle shows that each table rate really reached the
    // line, not just that Configure returned true.
    for (uint32_t rate : link::BaudRates) {
        SerialLineSettings settings;
        settings.baudRate = rate;
        EXPECT_TRUE(device.Configure(settings)) << rate << ": " << device.LastError();
        EXPECT_EQ(posix::CurrentBaudRate(device.Handle()), rate);
    }
}

TEST_F(PtyTest, ConfiguresParityStopBitsAndLineControls) {
    PosixSerialDevice device;
    ASSERT_TRUE(device.Open(name_));
    // This covers 5 parities, 3 stop-bit settings and 4 RTS modes, 60 combinations in all; DTR
    // takes rts % 3 (0, 1, 2, 0), and CTS flow is on only for RTS mode 1.
    for (uint8_t parity = 0; parity <= 4; ++parity)
        for (uint8_t stopBits = 0; stopBits <= 2; ++stopBits)
            for (uint8_t rts = 0; rts <= 3; ++rts) {
                SerialLineSettings settings;
                settings.parity = parity;
                settings.stopBits = stopBits;
                settings.rtsControl = rts;
                settings.dtrControl = rts % 3;
                settings.ctsFlow = rts == 1;
                settings.dsrFlow = true;
                EXPECT_TRUE(device.Configure(settings)) << device.LastError() << " parity " << int(parity)
                                                        << " stop " << int(stopBits) << " rts " << int(rts);
            }
    SerialLineSettings bad;
    // Parity 5 is just past the 0..4 accepted above, so Configure must refuse it and leave a
    // message.
    bad.parity = 5;
    EXPECT_FALSE(device.Configure(bad));
    EXPECT_NE(device.LastError(), "");
}

TEST_F(PtyTest, WriteReturnsBeforeTheBytesHaveLeftAndTellsWhenTheyWill) {
    PosixSerialDevice device;
    ASSERT_TRUE(device.Open(name_));
    SerialLineSettings settings;
    // At 10 bits per byte, 71 bytes at 300 baud take 71 * 10 / 300 s = 2366667 µs, which is the
    // upper bound checked below.
    settings.baudRate = 300;  // 71 bytes take 2.4 s on this wire
    ASSERT_TRUE(device.Configure(settings));
    // Before any write, nothing is pending.
    EXPECT_EQ(device.TransmitRemainingMicroseconds(), 0);
    const Bytes table(71, 0x5A);
    ASSERT_TRUE(device.Write(table.data(), table.size()));
    const int64_t remaining = device.TransmitRemainingMicroseconds();
    // More than a second still pending means Write returned long before the 2.37 s transfer could
    // finish.
    EXPECT_GT(remaining, 1000000);  // the write did not wait for the wire
    EXPECT_LE(remaining, 2366667);
    // All 71 bytes must still reach the master.
    EXPECT_EQ(ReadFromMaster(table.size()), table);
}

TEST_F(PtyTest, WritesAndReadsBytes) {
    PosixSerialDevice device;
    ASSERT_TRUE(device.Open(name_));
    SerialLineSettings settings;
    // 256000 is one of the rates that needs the device's non-termios path.
    settings.baudRate = 256000;
    ASSERT_TRUE(device.Configure(settings));

    // The bytes include CR, LF, NUL, 0xFF, XON (0x11) and XOFF (0x13), which would be mapped or
    // swallowed on a line that was not raw.
    const Bytes out = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A, 0x00, 0xFF, 0x0D, 0x0A, 0x11, 0x13};
    ASSERT_TRUE(device.Write(out.data(), out.size()));
    EXPECT_EQ(ReadFromMaster(out.size()), out);  // raw: no CR/LF mapping, no XON/XOFF

    // CR, LF, ETX, FS, DEL and XON here would be translated or acted on by canonical or signal
    // processing on a line that was not raw.
    const Bytes in = {0x0D, 0x0A, 0x03, 0x1C, 0x7F, 0x11, 0x00, 0xFF};
    ASSERT_EQ(write(master_, in.data(), in.size()), static_cast<ssize_t>(in.size()));
    ASSERT_EQ(WaitAvailable(device, in.size()), in.size());
    Bytes got(in.size());
    EXPECT_TRUE(device.Read(got.data(), got.size()));
    EXPECT_EQ(got, in);
    // flags starts at 1 so that the check below shows BytesAvailable clearing it rather than
    // leaving it untouched.
    uint32_t flags = 1;
    EXPECT_EQ(device.BytesAvailable(flags), 0u);
    EXPECT_EQ(flags, 0u);  // pseudo-terminals count no line errors
}

TEST_F(PtyTest, PurgeDiscardsWhatWasReceived) {
    PosixSerialDevice device;
    ASSERT_TRUE(device.Open(name_));
    const Bytes in(40, 0x55);
    ASSERT_EQ(write(master_, in.data(), in.size()), 40);
    ASSERT_EQ(WaitAvailable(device, 40), 40u);
    // Purge runs only once all 40 bytes are known to be queued, so an empty queue afterwards comes
    // from Purge and not from late delivery.
    device.Purge();
    uint32_t flags = 0;
    EXPECT_EQ(device.BytesAvailable(flags), 0u);
}

TEST_F(PtyTest, ReadOfMoreThanQueuedFailsWithoutStaleBytes) {
    PosixSerialDevice device;
    ASSERT_TRUE(device.Open(name_));
    const uint8_t one = 0x42;
    ASSERT_EQ(write(master_, &one, 1), 1);
    ASSERT_EQ(WaitAvailable(device, 1), 1u);
    // The buffer is prefilled with 9s so that the checks below can tell zeroed bytes from
    // untouched ones.
    uint8_t buffer[3] = {9, 9, 9};
    // Asking for 3 bytes with 1 queued fails; the one byte is still delivered and the other two
    // are zeroed rather than left as 9.
    EXPECT_FALSE(device.Read(buffer, 3));
    EXPECT_EQ(buffer[0], 0x42);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(buffer[2], 0);
}

TEST_F(PtyTest, SecondOpenIsRefusedAsInUseAndCloseReleasesIt) {
    PosixSerialDevice first;
    ASSERT_TRUE(first.Open(name_));
    PosixSerialDevice second;
    // While `first` holds the pty, a second device is refused with the in-use text, and Close must
    // release the port for it.
    EXPECT_FALSE(second.Open(name_));
    EXPECT_EQ(second.LastError(), "the port is in use by another program");
    first.Close();
    EXPECT_TRUE(second.Open(name_)) << second.LastError();
}

TEST_F(PtyTest, ComPortOpensThePseudoTerminal) {
    // SetSettings alone is expected to open the port, as IsOpen is checked right after it.
    link::TCOMPort port(link::DefaultSerialDevices());
    link::TPortSettings s;
    s.PortName = name_;
    s.BaudRate = 13;
    port.SetSettings(s);
    ASSERT_TRUE(port.IsOpen()) << port.LastOpenError();
    EXPECT_EQ(port.Settings().PortName, name_);
    const uint8_t bytes[2] = {0xAA, 0x55};
    EXPECT_TRUE(port.WriteBytes(bytes, 2));
    EXPECT_EQ(ReadFromMaster(2), (Bytes{0xAA, 0x55}));
    // While the port holds the device, PortExists reports false, and it reports true again after
    // Close.
    EXPECT_FALSE(link::PortExists(name_));  // held exclusively by the port
    port.Close();
    EXPECT_TRUE(link::PortExists(name_));
}

// No fixture is used here; with Open failed, every later call must fail and report nothing
// available.
TEST(PosixSerialDevice, MissingDeviceSaysSo) {
    PosixSerialDevice device;
    EXPECT_FALSE(device.Open("ttyUSB_no_such_device"));
    EXPECT_EQ(device.LastError(), "no such device");
    EXPECT_FALSE(device.IsOpen());
    uint32_t flags = 0;
    EXPECT_EQ(device.BytesAvailable(flags), 0u);
    const uint8_t byte = 0;
    EXPECT_FALSE(device.Write(&byte, 1));
    EXPECT_FALSE(device.Configure({}));
}

TEST(PosixSerialDevice, EmptyNameAndNonTerminalSaySo) {
    PosixSerialDevice device;
    EXPECT_FALSE(device.Open(""));
    EXPECT_EQ(device.LastError(), "no port name given");
    // A bare name gets "/dev/" put in front, so "null" reaches /dev/null, which exists but is not
    // a terminal.
    EXPECT_FALSE(device.Open("null"));
    EXPECT_EQ(device.LastError(), "/dev/null is not a serial device");
    // An absolute path does not get a second "/dev/" in front.
    EXPECT_FALSE(device.Open("/dev/null"));
    EXPECT_EQ(device.LastError(), "/dev/null is not a serial device");
    // A missing absolute path gives "no such device", which is kept apart from the
    // not-a-serial-device text.
    EXPECT_FALSE(device.Open("/dev/serial/by-id/no-such-adapter"));
    EXPECT_EQ(device.LastError(), "no such device");
}

}  // namespace
}  // namespace zid::platform
