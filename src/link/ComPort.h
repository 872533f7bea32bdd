#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "link/PortSettings.h"
#include "platform/InputWatch.h"
#include "platform/SerialDevice.h"

namespace zid::link {

inline constexpr size_t kFrameBufferSize = 256;
using TFrameBuffer = std::array<uint8_t, kFrameBufferSize>;

/// The devices of the programs: PosixSerialDevice on "/dev/" + port name.
platform::SerialDeviceFactory& DefaultSerialDevices();

/// Exclusive, synchronous access to one serial port and the settings it was last configured
/// with. Failures are states, never exceptions: IsOpen() false, PortName empty, and
/// LastOpenError() tells why, for the window's "Unable to open port" box.
class TCOMPort {
public:
    explicit TCOMPort(std::unique_ptr<platform::SerialDevice> device);
    explicit TCOMPort(platform::SerialDeviceFactory& devices);
    virtual ~TCOMPort();
    TCOMPort(const TCOMPort&) = delete;
    TCOMPort& operator=(const TCOMPort&) = delete;

    /// Closes, then opens `name` for exclusive use in binary 8-bit mode; the driver keeps its rate,
    /// parity and stop bits. PortName becomes the first 10 characters of `name`, or empty on failure.
    bool Open(const std::string& name);
    /// Subclasses that wait on the line override it to forget what they waited for.
    virtual void Close();
    /// Steps 1-5 of applying settings. Throws platform::RangeError, before anything changes, when
    /// settings.BaudRate is not an index of BaudRates.
    virtual void ApplySettings(const TPortSettings& settings);
    /// The entry the windows call: ApplySettings with a copy.
    void SetSettings(const TPortSettings& settings);

    bool WriteBytes(const uint8_t* buffer, size_t count);
    /// Bytes waiting in the receive queue; stores the driver's error flags in LastErrors().
    size_t BytesAvailable();
    bool ReadBytes(uint8_t* buffer, size_t count);
    /// Discards both directions' queues.
    void Purge();
    /// How long the bytes written so far still take to leave the port (0 when closed).
    int64_t TransmitRemainingMicroseconds() const;
    /// A watch that tells when bytes arrive on this port's device (enable it after each open).
    std::unique_ptr<platform::InputWatch> CreateInputWatch(platform::InputWatchService& watches);

    bool IsOpen() const { return isOpen_; }
    const TPortSettings& Settings() const { return settings_; }
    /// platform::SerialErrorFlags from the last BytesAvailable; 0 after construction.
    uint32_t LastErrors() const { return lastErrors_; }
    /// Why the last Open or configuration failed, in words for the user; empty after success.
    const std::string& LastOpenError() const { return lastOpenError_; }
    /// The line settings last sent to the device (Windows's device control block).
    const platform::SerialLineSettings& LineSettings() const { return lineSettings_; }

    /// Frame storage for the MODBUS classes and the fast stream; this class never touches it.
    TFrameBuffer& FrameBuffer() { return frameBuffer_; }
    const TFrameBuffer& FrameBuffer() const { return frameBuffer_; }

    /// The record's settings as the device takes them (step 4 of ApplySettings).
    static platform::SerialLineSettings LineSettingsOf(const TPortSettings& settings);

private:
    std::unique_ptr<platform::SerialDevice> device_;
    bool isOpen_ = false;
    TPortSettings settings_;
    platform::SerialLineSettings lineSettings_;
    uint32_t lastErrors_ = 0;
    std::string lastOpenError_;
    TFrameBuffer frameBuffer_{};
};

}  // namespace zid::link
