#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "platform/SerialDevice.h"

namespace zid::link {

/// A serial port's settings as the programs store them; always copied whole.
struct TPortSettings {
    std::string PortName = "COM1";  ///< device name below /dev, of any length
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
    /// Take an answer as soon as it is complete and the line quiet; off: wait the whole TimeOut,
    /// for a meter that needs its pauses. Kept with the port's keys; not a field of the old record.
    bool AnswerWhenComplete = true;

    bool operator==(const TPortSettings&) const = default;
};

inline constexpr std::array<uint32_t, 19> BaudRates = {300,    600,    1200,   2400,   4800,   9600,   14400,
                                                       19200,  38400,  56000,  57600,  115200, 128000, 256000,
                                                       230400, 460800, 512000, 921600, 1024000};

/// The settings dialogs offer the first 12 rates of the table (300 to 115200 baud), the ones a
/// meter can be switched to.
inline constexpr int kListedBaudRates = 12;
/// The list item of a rate index; -1 (no item) for the faster rates the lists do not offer.
int BaudListItem(uint8_t baudIndex);
/// Item of a stop-bit list for the record's code: 0 one stop bit, 1 two; -1 (no item) for one and
/// a half, which the lists do not offer.
int StopBitItem(uint8_t stopBits);
/// The record's code of a list item: item 1 is two stop bits (2), every other one stop bit (0).
uint8_t StopBitsOfItem(int item);

/// Writes the record's keys into `section` in the specified order; DTRControl is written too.
void WritePortSettings(platform::IniFile& ini, const std::string& section, const TPortSettings& settings);
/// Reads the record from `section`, each key defaulting to the record's default. DTRControl is
/// not read (it always comes back 0); integers keep the low bits that fit their field.
TPortSettings ReadPortSettings(const platform::IniFile& ini, const std::string& section);

/// Whether the port can be opened: opens it as TCOMPort::Open does and closes it at once.
/// A port this program holds open is exclusive, so it reads as missing; list it by name instead.
bool PortExists(const std::string& name, platform::SerialDeviceFactory& devices);
bool PortExists(const std::string& name);

/// Port names for the settings dialogs: the configured names (never dropped, even when the
/// device is missing) and the ttyS*, ttyUSB*, ttyACM* devices below `devDirectory`, without
/// repeats and in natural order ("ttyUSB2" before "ttyUSB10"). A ttyS device counts only when
/// the kernel found a UART behind it (its `type` in `sysTtyDirectory` is not 0), because Linux
/// makes ttyS0..ttyS31 nodes whether or not the machine has those ports. Devices are not opened.
std::vector<std::string> PortList(const std::vector<std::string>& configuredNames,
                                  const std::string& devDirectory = "/dev",
                                  const std::string& sysTtyDirectory = "/sys/class/tty");

}  // namespace zid::link
