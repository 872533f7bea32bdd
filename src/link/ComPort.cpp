#include "link/ComPort.h"

#include "platform/Errors.h"
#include "platform/PosixSerialDevice.h"

namespace zid::link {

platform::SerialDeviceFactory& DefaultSerialDevices() {
    static platform::PosixSerialDeviceFactory factory;
    return factory;
}

TCOMPort::TCOMPort(std::unique_ptr<platform::SerialDevice> device) : device_(std::move(device)) {}

TCOMPort::TCOMPort(platform::SerialDeviceFactory& devices) : TCOMPort(devices.CreateDevice()) {}

TCOMPort::~TCOMPort() {
    Close();
}

bool TCOMPort::Open(const std::string& name) {
    Close();
    // The device opens in binary 8-bit mode. Windows's SetupComm(1600, 1600) has no step here:
    // Linux's tty buffers are fixed and larger than that.
    isOpen_ = device_->Open(name);
    if (isOpen_) {
        settings_.PortName = CutPortName(name);
        lastOpenError_.clear();
    } else {
        settings_.PortName.clear();
        lastOpenError_ = device_->LastError();
    }
    return isOpen_;
}

void TCOMPort::Close() {
    // The handle goes whether or not the last configuration succeeded, so nothing leaks.
    device_->Close();
    isOpen_ = false;
}

platform::SerialLineSettings TCOMPort::LineSettingsOf(const TPortSettings& settings) {
    if (settings.BaudRate >= BaudRates.size())
        throw platform::RangeError("Baud rate index " + std::to_string(settings.BaudRate) +
                                   " is out of range 0.." + std::to_string(BaudRates.size() - 1));
    platform::SerialLineSettings line;
    line.baudRate = BaudRates[settings.BaudRate];
    line.parity = settings.Parity;
    line.stopBits = settings.StopBits;
    line.ctsFlow = settings.CTSControl;
    line.dsrFlow = settings.DSRControl;
    line.dsrSensitivity = settings.DSRSensitivity;
    line.dtrControl = settings.DTRControl;
    line.rtsControl = settings.RTSControl;
    return line;
}

void TCOMPort::ApplySettings(const TPortSettings& requested) {
    // The record's PortName is a 10-character short string: a longer name arrives cut.
    TPortSettings settings = requested;
    settings.PortName = CutPortName(settings.PortName);
    // Step 4's range check comes first, so a rejected record leaves the port as it was.
    const platform::SerialLineSettings line = LineSettingsOf(settings);

    // 1. A closed port is opened when a name is given.
    if (!isOpen_) {
        if (!settings.PortName.empty())
            Open(settings.PortName);
        else
            isOpen_ = false;
    }
    // 2. Another name (or a failed open) reopens; the same name keeps the open handle.
    if (settings_.PortName != settings.PortName || settings_.PortName.empty()) {
        Close();
        Open(settings.PortName);
    }
    // 3. The record is taken over, except that PortName stays the name of the open port (empty
    //    after a failed open), as the failure handling of the port requires.
    const std::string openName = settings_.PortName;
    settings_ = settings;
    settings_.PortName = openName;
    // 4. and 5.
    lineSettings_ = line;
    isOpen_ = device_->IsOpen() && device_->Configure(line);
    if (!isOpen_ && device_->IsOpen()) {
        // A port the driver will not configure counts as not opened: closed, name empty.
        lastOpenError_ = device_->LastError();
        Close();
        settings_.PortName.clear();
    }
}

void TCOMPort::SetSettings(const TPortSettings& settings) {
    ApplySettings(TPortSettings(settings));
}

bool TCOMPort::WriteBytes(const uint8_t* buffer, size_t count) {
    return device_->IsOpen() && device_->Write(buffer, count);
}

size_t TCOMPort::BytesAvailable() {
    uint32_t flags = 0;
    const size_t count = device_->IsOpen() ? device_->BytesAvailable(flags) : 0;
    lastErrors_ = flags;
    return count;
}

bool TCOMPort::ReadBytes(uint8_t* buffer, size_t count) {
    return device_->IsOpen() && device_->Read(buffer, count);
}

int64_t TCOMPort::TransmitRemainingMicroseconds() const {
    return device_->IsOpen() ? device_->TransmitRemainingMicroseconds() : 0;
}

std::unique_ptr<platform::InputWatch> TCOMPort::CreateInputWatch(platform::InputWatchService& watches) {
    return watches.CreateWatch(*device_);
}

void TCOMPort::Purge() {
    if (device_->IsOpen())
        device_->Purge();
}

}  // namespace zid::link
