#pragma once
#include <cstdint>
#include <string>

#include "platform/SerialDevice.h"

struct termios;

namespace zid::platform {

/// A serial device of Linux: "/dev/" + port name, or the port name itself when it is an absolute
/// path (a /dev/serial/by-id/... link), opened non-blocking for exclusive use
/// (TIOCEXCL against other openers, flock against cooperating programs), raw 8-bit mode.
/// Works on USB adapters, on-board UARTs and pseudo-terminals ("pts/3").
class PosixSerialDevice : public SerialDevice {
public:
    PosixSerialDevice() = default;
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    bool Open(const std::string& portName) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    bool Configure(const SerialLineSettings& settings) override;
    /// Queues every byte in the driver and returns at once; fails when the driver's queue is full.
    /// TransmitRemainingMicroseconds tells when the bytes will have left, computed from the rate.
    bool Write(const uint8_t* data, size_t count) override;
    int64_t TransmitRemainingMicroseconds() const override;
    size_t BytesAvailable(uint32_t& errorFlags) override;
    bool Read(uint8_t* data, size_t count) override;
    void Purge() override;
    std::string LastError() const override { return lastError_; }

    /// The open file descriptor, or -1.
    int Handle() const override { return fd_; }

private:
    bool Fail(std::string reason);
    void SetModemLine(int line, bool on);
    void ApplyRtsToggle(bool toggle);
    bool ParityDroppedByPty(const termios& wanted) const;
    int64_t TransmitMicroseconds(size_t bytes) const;

    /// Driver counters at the last BytesAvailable (TIOCGICOUNT).
    struct Counters {
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    };

    int fd_ = -1;
    std::string lastError_;
    uint32_t baudRate_ = 9600;
    uint32_t bitsPerCharacter_ = 10;
    bool isPseudoTerminal_ = false;
    bool countsErrors_ = false;  ///< the driver keeps TIOCGICOUNT counters (pseudo-terminals do not)
    bool rs485Enabled_ = false;  ///< we switched the driver's RS-485 mode on for RTS toggle
    Counters counters_;
    int64_t transmitEnd_ = 0;  ///< steady-clock microseconds when the written bytes have left
};

/// Makes PosixSerialDevice objects: the devices of the programs.
class PosixSerialDeviceFactory : public SerialDeviceFactory {
public:
    std::unique_ptr<SerialDevice> CreateDevice() override;
};

}  // namespace zid::platform
