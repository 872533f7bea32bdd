#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zid::platform {

/// Line settings in the terms of the meter programs' port record.
struct SerialLineSettings {
    uint32_t baudRate = 9600;
    uint8_t parity = 0;    ///< 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t stopBits = 0;  ///< 0 one, 1 one and a half, 2 two
    bool ctsFlow = false;
    bool dsrFlow = false;
    bool dsrSensitivity = false;
    uint8_t dtrControl = 0;  ///< 0 disable, 1 enable, 2 handshake
    uint8_t rtsControl = 0;  ///< 0 disable, 1 enable, 2 handshake, 3 toggle
};

/// Driver error flags reported by BytesAvailable.
enum SerialErrorFlags : uint32_t {
    SerialErrorNone = 0,
    SerialErrorFraming = 0x08,
    SerialErrorOverrun = 0x02,
    SerialErrorParity = 0x04,
    SerialErrorBreak = 0x10,
};

/// One serial device, reached by its name below /dev ("ttyUSB0", "pts/3").
/// Every call returns at once: reads ask only for bytes already queued.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    /// Opens the device for exclusive use; on failure LastError() says why in words a user can act on.
    virtual bool Open(const std::string& portName) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool Configure(const SerialLineSettings& settings) = 0;
    virtual bool Write(const uint8_t* data, size_t count) = 0;
    /// Bytes waiting in the receive queue; `errorFlags` gets the driver's error flags seen since
    /// the last call.
    virtual size_t BytesAvailable(uint32_t& errorFlags) = 0;
    virtual bool Read(uint8_t* data, size_t count) = 0;
    /// Discards everything queued in both directions.
    virtual void Purge() = 0;
    virtual std::string LastError() const = 0;
    /// How long the bytes written so far still take to leave the device, in microseconds: a write
    /// returns at once, and a wait for the answer starts when the request is out.
    virtual int64_t TransmitRemainingMicroseconds() const { return 0; }
    /// The descriptor an input watch waits on, or -1 when there is none (closed, or no descriptor).
    virtual int Handle() const { return -1; }
};

/// Makes the devices of a program: the POSIX one in the programs, an in-memory line in tests.
class SerialDeviceFactory {
public:
    virtual ~SerialDeviceFactory() = default;
    virtual std::unique_ptr<SerialDevice> CreateDevice() = 0;
};

}  // namespace zid::platform
