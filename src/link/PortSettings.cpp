/*
 * Saves a port's settings record to an ini section key by key and reads it back, with each key
 * defaulting to the record's own default. Also maps baud-rate and stop-bit codes to and from
 * dialog list items, and checks whether a port can be opened by opening and closing it. PortList
 * merges the configured names with matching device entries. Serial devices are filtered through
 * their sysfs UART type, then the names are sorted in natural order and exact repeats removed.
 */
#include "link/PortSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "link/ComPort.h"

namespace zid::link {

void WritePortSettings(platform::IniFile& ini, const std::string& section, const TPortSettings& settings) {
    ini.WriteString(section, "PortName", settings.PortName);
    ini.WriteInteger(section, "BaudRate", settings.BaudRate);
    ini.WriteInteger(section, "Parity", settings.Parity);
    ini.WriteInteger(section, "StopBits", settings.StopBits);
    ini.WriteInteger(section, "RTSControl", settings.RTSControl);
    ini.WriteInteger(section, "DTRControl", settings.DTRControl);
    ini.WriteBool(section, "DSRControl", settings.DSRControl);
    ini.WriteBool(section, "CTSControl", settings.CTSControl);
    ini.WriteBool(section, "DSRSensitivity", settings.DSRSensitivity);
    ini.WriteInteger(section, "TimeOut", settings.TimeOut);
    ini.WriteInteger(section, "SlaveAddress", settings.SlaveAddress);
    ini.WriteBool(section, "AnswerWhenComplete", settings.AnswerWhenComplete);
}

TPortSettings ReadPortSettings(const platform::IniFile& ini, const std::string& section) {
    // A default-constructed record supplies every default, so a missing key keeps the field's
    // initial value.
    TPortSettings s;
    // Narrowing keeps the low bits, as the first-generation programs do (Denvola checks instead).
    auto byte = [&](const char* key, uint8_t current) {
        // The cast keeps the value modulo 256: a stored BaudRate of 261 reads back as 5.
        return static_cast<uint8_t>(ini.ReadInteger(section, key, current));
    };
    s.PortName = ini.ReadString(section, "PortName", s.PortName);
    s.BaudRate = byte("BaudRate", s.BaudRate);
    s.Parity = byte("Parity", s.Parity);
    s.StopBits = byte("StopBits", s.StopBits);
    s.RTSControl = byte("RTSControl", s.RTSControl);
    // DTRControl is written but never read: no dialog changes it, so it stays 0.
    s.CTSControl = ini.ReadBool(section, "CTSControl", s.CTSControl);
    s.DSRControl = ini.ReadBool(section, "DSRControl", s.DSRControl);
    s.DSRSensitivity = ini.ReadBool(section, "DSRSensitivity", s.DSRSensitivity);
    // TimeOut keeps the low 16 bits: 70000 reads back as 4464.
    s.TimeOut = static_cast<uint16_t>(ini.ReadInteger(section, "TimeOut", s.TimeOut));
    s.SlaveAddress = byte("SlaveAddress", s.SlaveAddress);
    // Files of older versions lack the key: on.
    s.AnswerWhenComplete = ini.ReadBool(section, "AnswerWhenComplete", s.AnswerWhenComplete);
    return s;
}

// The result is whether Open succeeded; the device is closed either way.
bool PortExists(const std::string& name, platform::SerialDeviceFactory& devices) {
    std::unique_ptr<platform::SerialDevice> device = devices.CreateDevice();
    const bool opened = device->Open(name);
    device->Close();
    return opened;
}

bool PortExists(const std::string& name) {
    return PortExists(name, DefaultSerialDevices());
}

namespace {

/// "ttyUSB2" < "ttyUSB10": runs of digits compare by value, everything else by character.
bool NaturalLess(const std::string& a, const std::string& b) {
    // Example: "ttyUSB2" against "ttyUSB10" matches character by character up to the digits. Then
    // "2" (one digit) is shorter than "10" (two digits), so the function returns true.
    size_t i = 0, j = 0;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            size_t iEnd = i, jEnd = j;
            while (iEnd < a.size() && digit(a[iEnd]))
                ++iEnd;
            while (jEnd < b.size() && digit(b[jEnd]))
                ++jEnd;
            // Compare without leading zeros by length, then by digits.
            std::string x = a.substr(i, iEnd - i), y = b.substr(j, jEnd - j);
            // An all-zero run finds no non-zero digit, so the min with the size erases the whole
            // run: "00" and "0" both become empty and compare equal.
            x.erase(0, std::min(x.find_first_not_of('0'), x.size()));
            y.erase(0, std::min(y.find_first_not_of('0'), y.size()));
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            i = iEnd;
            j = jEnd;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one string is used up, the shorter remainder sorts first ("ttyS" before "ttyS1"). Equal
    // remainders fall back to plain comparison, so "tty01" and "tty1", equal by value, still get a
    // strict order.
    return a.size() - i < b.size() - j || (a.size() - i == b.size() - j && a < b);
}

bool HasUart(const std::filesystem::path& sysTtyDirectory, const std::string& name) {
    // Reads an integer from <sysTtyDirectory>/<name>/type; a 0 there means no UART.
    std::ifstream typeFile(sysTtyDirectory / name / "type");
    int type = -1;
    // Without sysfs we cannot tell, so the device stays in the list.
    if (!(typeFile >> type))
        return true;
    return type != 0;
}

}  // namespace

int BaudListItem(uint8_t baudIndex) {
    // Indexes 0 to 11 map to the same item; 13 (256000) gives -1.
    return baudIndex < kListedBaudRates ? baudIndex : -1;
}

int StopBitItem(uint8_t stopBits) {
    if (stopBits == 0)
        return 0;
    if (stopBits == 2)
        return 1;
    return -1;
}

uint8_t StopBitsOfItem(int item) {
    // Any item other than 1, including -1 for no selection, becomes one stop bit.
    return item == 1 ? 2 : 0;
}

std::vector<std::string> PortList(const std::vector<std::string>& configuredNames,
                                  const std::string& devDirectory, const std::string& sysTtyDirectory) {
    std::vector<std::string> names;
    // Empty configured names are dropped; all others are kept even if no device exists.
    for (const std::string& name : configuredNames)
        if (!name.empty())
            names.push_back(name);

    std::error_code error;
    // With an error_code, a missing or unreadable directory just ends the loop instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(devDirectory, error)) {
        const std::string name = entry.path().filename().string();
        // rfind at position 0 tests the prefix. The size check needs at least one character after
        // it, so a bare "ttyS" or "ttyUSB" is skipped.
        const bool isS = name.rfind("ttyS", 0) == 0 && name.size() > 4;
        const bool isUsb = name.rfind("ttyUSB", 0) == 0 && name.size() > 6;
        const bool isAcm = name.rfind("ttyACM", 0) == 0 && name.size() > 6;
        if (!isS && !isUsb && !isAcm)
            continue;
        // Only ttyS entries are checked against sysfs; USB and ACM names are taken as found.
        if (isS && !HasUart(sysTtyDirectory, name))
            continue;
        names.push_back(name);
    }

    std::sort(names.begin(), names.end(), NaturalLess);
    // After sorting, a name both configured and found sits next to its twin, so unique keeps one
    // copy; the removal needs exact string equality.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace zid::link
