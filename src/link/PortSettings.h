#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/IniFile.h"

namespace zid::link {

/// A serial port's settings as the programs store them; always copied whole.
struct TPortSettings {
    std::string PortName = "COM1";  ///< device name below /dev, at most 10 characters
    uint8_t BaudRate = 5;           ///< index into BaudRates
    uint8_t Parity = 0;             ///< 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t StopBits = 0;           ///< 0 one, 1 one and a half, 2 two
    uint8_t RTSControl = 0;         ///< 0 disable, 1 enable, 2 handshake, 3 toggle
    uint8_t DTRControl = 0;         ///< 0 disable, 1 enable, 2 handshake
    bool CTSControl = false;
    bool DSRControl = false;
    bool DSRSensitivity = false;
    uint16_t TimeOut = 1000;  ///< answer time in ms; the slave port keeps its on/off switch here (1 = on)
    uint8_t SlaveAddress = 1;

    bool operator==(const TPortSettings&) const = default;
};

inline constexpr size_t kMaxPortNameLength = 10;

inline constexpr std::array<uint32_t, 19> BaudRates = {300,    600,    1200,   2400,   4800,   9600,   14400,
                                                       19200,  38400,  56000,  57600,  115200, 128000, 256000,
                                                       230400, 460800, 512000, 921600, 1024000};

void WritePortSettings(platform::IniFile& ini, const std::string& section, const TPortSettings& settings);
TPortSettings ReadPortSettings(const platform::IniFile& ini, const std::string& section);

}  // namespace zid::link
