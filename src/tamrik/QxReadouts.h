#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "meter1/MeterData.h"

/// The configurator's read-outs of the meter image and its link texts, kept free of the window so
/// that every rule is testable.
namespace zid::tamrik {

/// What the field `Dielco` shows; a double click cycles it.
enum class TDielcoMode { RefractiveIndex = 0, Permittivity = 1, SensorLength = 2 };
/// The unit of the field `Temper`; a double click toggles it.
enum class TTemperatureUnit { Celsius = 0, Kelvin = 1 };

TDielcoMode NextDielcoMode(TDielcoMode mode);
/// The label the double click gives `Dielco`: fixed English words, whatever the language.
const char* DielcoModeLabel(TDielcoMode mode);

/// `Dielco`: k or k² (fixed(6, 4) / fixed(7, 4) for firmware words above 8, fixed(3, 2) up to 8),
/// or the sensor length "123.4 mm"; nothing (the field keeps its text) for a length without a
/// resonance frequency.
std::optional<std::string> DielcoText(meter1::RegisterSpan image, TDielcoMode mode);
/// `Temper`: "t=20 deg.C" or "t=293 deg. K".
std::string TemperText(meter1::RegisterSpan image, TTemperatureUnit unit);
/// `LenEdit`: the electrical length "123.4 mm", or nothing while register 14 is 0.
std::optional<std::string> LengthText(meter1::RegisterSpan image);

/// Meters above this firmware version speak the second-generation protocol.
inline constexpr int kLastFirstGenerationFirmware = 64;
bool FirmwareTooNew(meter1::RegisterSpan image);

/// Status bar texts: panel 1 "9600 Baud" ("?" for an index outside the rate table), panel 2
/// "Addr: 1", panel 4 "Ver.: 43.2", panel 5 "s/n: 1207".
std::string BaudPanelText(int baudIndex, int language);
std::string AddressPanelText(int address, int language);
std::string VersionPanelText(meter1::RegisterSpan image);
std::string SerialPanelText(meter1::RegisterSpan image);
/// Panel 0 after the port was closed, and panel 3 after an answer or a failed request. The meter
/// programs always wrote the last two letters of "ОК" in Cyrillic; they look the same.
inline constexpr char kClosedText[] = "<Closed>";
inline constexpr char kConnectionOkText[] = "Connection ОК";
inline constexpr char kNoConnectionText[] = "No connection ";
/// Tool tip of panel 0 when the port did not open: T1.67, the port name and the reason.
std::string UnableToOpenText(const std::string& portName, const std::string& reason, int language);

/// The answer time that suits a baud index of the lists (meter1::ProposedAnswerTime: 150 ms at
/// 9600 baud, 40 ms at 115200), or nothing for an index the lists do not offer.
std::optional<int> ProposedAnswerTime(int baudIndex);
/// The parameter of the meter's baud command: the index, plus 0x80 for one stop bit.
uint8_t MeterBaudCode(int baudIndex, bool oneStopBit);
/// The stop-bit box's items: 0 "1 stop bit" (code 0), 1 "2 stop bits" (code 2).
uint8_t StopBitsCode(int item);
int StopBitsItem(uint8_t code);

}  // namespace zid::tamrik
