#pragma once
#include <memory>
#include <string>

#include "platform/SerialDevice.h"

namespace zid::testsupport {

/// Devices of two cables, for a program with a slave port: the slave port's name reaches the
/// second master's line, every other name the meter's.
class TwoLines : public platform::SerialDeviceFactory {
public:
    TwoLines(platform::SerialDeviceFactory& meterLine, std::string slaveName,
             platform::SerialDeviceFactory& slaveLine)
        : meterLine_(meterLine), slaveName_(std::move(slaveName)), slaveLine_(slaveLine) {}

    std::unique_ptr<platform::SerialDevice> CreateDevice() override;

private:
    class Device;

    platform::SerialDeviceFactory& meterLine_;
    std::string slaveName_;
    platform::SerialDeviceFactory& slaveLine_;
};

}  // namespace zid::testsupport
