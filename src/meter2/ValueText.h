#pragma once
#include <cstdint>
#include <string>

/// Register codes of a second-generation meter and the texts the manager shows and reads. Texts
/// are fixed(P, D) with the current decimal separator. Every text-to-code conversion accepts "."
/// and "," as the decimal separator, rounds to the nearest integer with ties to even, and throws
/// platform::ConvertError for a text that is not a number and platform::RangeError for a value
/// its register cannot hold, so nothing out of range is ever queued.
namespace zid::meter2 {

/// `value` × 10^`decimals` rounded to the nearest integer, ties to even, on the value's shortest
/// decimal form (so 2.5 gives 2, 0.125 × 100 gives 12, 12.355 × 100 gives 1236 as typed). Throws
/// platform::RangeError beyond ±10^15 and for a value that is not finite.
int64_t RoundScaled(double value, int decimals);
/// The typed text as a number: "." and "," both taken as the decimal separator.
double TextValue(const std::string& text);

/// Temperature code (kelvin × 10) as °C: fixed(4, 1).
std::string TemperatureText(uint16_t code);
/// round(t × 10) + 2730 for a text in °C.
uint16_t TemperatureCode(const std::string& text);
/// A temperature difference in 0.1 °C (the hysteresis of a temperature threshold): fixed(4, 1).
std::string TemperatureDifferenceText(uint16_t code);
uint16_t TemperatureDifferenceCode(const std::string& text);

/// The unsigned 32-bit value of a register pair, high word first, and its two words.
constexpr uint32_t PairValue(uint16_t high, uint16_t low) {
    return static_cast<uint32_t>(high) << 16 | low;
}
constexpr uint16_t PairHigh(uint32_t value) {
    return static_cast<uint16_t>(value >> 16);
}
constexpr uint16_t PairLow(uint32_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}

/// Frequency pair (kHz) in MHz: fixed(7, 3).
std::string FrequencyText(uint16_t high, uint16_t low);
/// kHz as MHz with 3 decimals.
std::string KHzText(int64_t kiloHertz);
/// MHz with 3 decimals.
std::string MHzText(double megaHertz);
/// round(MHz × 1000) for a text in MHz: the kHz of a frequency pair.
uint32_t KHzCode(const std::string& text);

/// Coefficient pair (signed, × 0.00001): fixed(7, 5).
std::string CoefficientText(uint16_t high, uint16_t low);
/// Correction code (signed 16-bit, × 0.00001): fixed(7, 5).
std::string CorrectionText(uint16_t code);
/// round(value × 100000) in two's complement; -0.32768 .. 0.32767.
uint16_t CorrectionCode(const std::string& text);

/// k level code (k × 5000): fixed(6, 4).
std::string KLevelText(uint16_t code);
uint16_t KLevelCode(const std::string& text);

/// Moisture code in 0.01 % (precision 0: fixed(4, 2)) or 0.001 % (precision 1: fixed(5, 3)).
std::string MoistureText(uint16_t code, int precision);
/// The code as signed 16-bit (moisture shifts).
std::string SignedMoistureText(uint16_t code, int precision);
/// round(value × 100), or × 1000 with precision 1; a negative value is stored as value + 65536,
/// so the range is -32768 .. 65535 codes.
uint16_t MoistureCode(const std::string& text, int precision);

/// round(value × 100), or × 1000 with precision 1, for a moisture that cannot be negative
/// (DefaultMoisture): 0 .. 65535 codes.
uint16_t UnsignedMoistureCode(const std::string& text, int precision);

/// The longest extra digitising delay per point the meter takes (register 264, 0.1 ms): 10 ms.
inline constexpr uint16_t kMaxDigitizeDelay = 100;
/// DigitizeDelay (0.1 ms) in ms: fixed(4, 1).
std::string DigitizeDelayText(uint16_t code);
/// round(ms × 10) for a delay in ms. A negative delay is refused; a delay beyond the meter's
/// longest becomes the longest (kMaxDigitizeDelay), so 12.5 ms is written as 100.
uint16_t DigitizeDelayCode(const std::string& text);

/// Density code (0.1 kg/m³), also the × 0.1 current input values: fixed(4, 1).
std::string DensityText(uint16_t code);
uint16_t DensityCode(const std::string& text);

/// A plain integer register typed as a number: round(text), 0 .. 65535.
uint16_t IndexCode(const std::string& text);

/// Register 3: the version number, then "." and the sub-version - 1 when the sub-version is set.
std::string VersionText(uint16_t code);
/// Bits 0..9 of register 3.
constexpr int VersionNumber(uint16_t code) {
    return code & 0x3FF;
}
/// The first firmware version of a second-generation meter.
inline constexpr int kFirstVersion = 65;

/// Register 272: message T1.188 for 0, T1.189 for 255, else round(691200 / (code + 1)) " " T1.187.
std::string ModulationText(uint16_t code, int language);

/// A threshold or hysteresis of a digital output in the terms of its source (low byte of its mode):
/// raw integers for 0 and 1, moisture codes for 2, k levels for 3, temperatures for 4 (the
/// hysteresis of 4 as a difference in 0.1 °C).
std::string DigitalLevelText(int source, uint16_t code, int precision, bool hysteresis);
uint16_t DigitalLevelCode(int source, const std::string& text, int precision, bool hysteresis);
/// The unit beside the thresholds: "%" for moisture, "°C" for temperature, else empty.
std::string DigitalLevelUnit(int source);

/// The range limits of a current output in the terms of its source (bits 0..3 of its mode):
/// moisture codes for 1, temperature codes for 2, raw integers otherwise.
std::string OutputLimitText(int source, uint16_t code, int precision);
uint16_t OutputLimitCode(int source, const std::string& text, int precision);

}  // namespace zid::meter2
