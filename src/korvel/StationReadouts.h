#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "meter1/MeterData.h"

/// The station's read-outs of the meter image as texts, in the current language: the bottom panel's
/// fields and the status bar's panels. Kept free of the window so that every rule is testable.
namespace zid::korvel {

/// What the three switchable fields show; a double click on a field cycles its mode.
struct TDisplayModes {
    int Moisture = 0;         ///< 0 moisture, 1 dielectric permittivity, 2 electrical length
    int Coefficient = 0;      ///< 0 deceleration coefficient k, 1 permittivity, 2 electrical length
    int TemperatureUnit = 1;  ///< 0 kelvin, 1 degrees Celsius, 2 raw sensor code
};

/// Texts of one measurement update (registers 0..21 and the precise registers 225..232).
struct TMeasurementReadouts {
    std::string Version;                     ///< status panel 5
    std::optional<std::string> Coefficient;  ///< `Koef`; empty when the field keeps its text
    std::optional<std::string> Moisture;     ///< `Humid`; likewise
    std::string Temperature;                 ///< `Temper`, "t=20°C"
    std::string Frequency;                   ///< `Frez`, averaged resonance frequency with "MHz"
    std::string Level;                       ///< `AmpEdit`, signal level at the resonance
    std::string Error;                       ///< status panel 9
    std::string ResonanceLevel;              ///< `LblResAmp`
    std::string ResonanceDepth;              ///< `LblDepth`
    std::string ResonanceFrequency;          ///< `LblResFr`
    std::string MinimumLevel;                ///< `LblMinA`
    std::string MinimumFrequency;            ///< `lblMinFr`
    std::string MaximumLevel;                ///< `LblMaxA`
    std::string MaximumFrequency;            ///< `LblMaxF`
    std::string Averaging;                   ///< `LblAvCol`
};

TMeasurementReadouts MeasurementReadouts(meter1::RegisterSpan image, const TDisplayModes& modes,
                                         bool higherPrecision, int language);

/// Meters above this firmware version speak the second-generation protocol.
inline constexpr int kLastFirstGenerationFirmware = 64;
bool FirmwareTooNew(meter1::RegisterSpan image);

/// A frequency code as "905.3 MHz".
std::string FrequencyWithUnit(uint16_t frequencyCode, int language);
/// Status panel 1 with the port open: "9600 Baud"; an index outside the rate table shows "?".
std::string BaudText(uint8_t baudIndex, int language);
/// Status panel 1 in analyse mode: "<Closed>".
std::string ClosedText(int language);
/// Status panel 2: "Addr: 1".
std::string AddressText(int address, int language);
/// Status panel 6: "s/n: 1234".
std::string SerialNumberText(meter1::RegisterSpan image);
/// Status panel 10 after an answer: "Connection OK (5)", with the exchange step.
std::string ConnectionOkText(int cycleStep, int language);
/// Status panel 10 after a failed request: "No Connection(Error 251)".
std::string NoConnectionText(int resultCode, int language);
/// The message window's line for a failed request: "Error 251(Function3)".
std::string ConnectionErrorLine(int functionCode, int resultCode, int language);
/// Status panel 11: "TABCRC=15100 (description)".
std::string TableChecksumText(uint16_t checksum, const std::string& description);
/// T1.67 and the port name; the serial layer's reason, when it gave one, on a line of its own.
std::string UnableToOpenText(const std::string& portName, const std::string& reason, int language);

}  // namespace zid::korvel
