#pragma once
#include <cstdint>
#include <span>
#include <string>

/// Values derived from a first-generation meter's registers. Every function takes the register
/// image (234 registers, indexed by register number) as a span, so the protocol object, the
/// simulator, the windows and the file readers share them; a register beyond the span reads as 0.
namespace zid::meter1 {

using RegisterSpan = std::span<const uint16_t>;

/// Register `index`, or 0 when the image is shorter.
uint16_t RegisterAt(RegisterSpan image, int index);
/// The signed 32-bit value of a register pair whose first register holds the high word.
int32_t RegisterPair(RegisterSpan image, int highIndex);

/// Bits 0..9 of register 3: the firmware version number.
int FirmwareVersionNumber(RegisterSpan image);
/// "43" or, with sub-version bits, "43.2" (register 3 = 0x0C2B).
std::string FirmwareVersionText(RegisterSpan image);

/// Points per calibration table: the low byte of register 4, never more than a table holds.
int TablePointsOf(RegisterSpan image);

/// Deceleration coefficient k. The whole firmware word (sub-version bits included) picks the
/// encoding: up to 8 register 7 / 100, 9..34 register 7 / 5000, above 34 the pair 229:230 / 100000.
double CoefficientValue(RegisterSpan image);
/// Minimum k of register 23: / 100 for firmware words 1..8, / 5000 for 9..100, else 0.
double MinCoefficientValue(RegisterSpan image);
/// Register 1 in kelvin.
double TemperatureValue(RegisterSpan image);

/// Dielectric permittivity of a coefficient: k².
double Permittivity(double coefficient);
/// Half wavelength in millimetres at a frequency code (0.1 MHz); 0 for code 0.
double ElectricalLength(uint16_t frequencyCode);

}  // namespace zid::meter1
