#pragma once
#include <cstdint>
#include <string>

#include "meter1/MeterData.h"

/// The standard text forms of a first-generation meter's values, in fixed(P, D) with the current
/// decimal separator. `higherPrecision` is the station's "Precision" setting: it takes frequencies
/// from the kHz pairs and the temperature from register 231 (0.1 K).
namespace zid::meter1 {

/// Frequency code (0.1 MHz) in MHz: fixed(5, 1).
std::string FrequencyCodeText(uint16_t frequencyCode);
/// Frequency in kHz shown in MHz: fixed(7, 3).
std::string FrequencyKHzText(int32_t kilohertz);
/// Current resonance frequency in MHz: register 14, or the pair 225:226 with higher precision.
std::string ResonanceFrequencyText(RegisterSpan image, bool higherPrecision);
/// Averaged resonance frequency in MHz: register 5, or the pair 227:228 with higher precision.
std::string AvgResonanceFrequencyText(RegisterSpan image, bool higherPrecision);

/// k in fixed(6, 4), or fixed(7, 5) with higher precision.
std::string CoefficientText(double coefficient, bool higherPrecision);
/// The station's k read-out: firmware words above 8 show the coefficient of the firmware's
/// encoding, older meters register 7 / 100 in fixed(6, 4) whatever the precision.
std::string StationCoefficientText(RegisterSpan image, bool higherPrecision);
/// k² in fixed(7, 4).
std::string PermittivityText(double coefficient);
/// Moisture code (0.01 %) in percent: fixed(4, 2).
std::string MoistureText(uint16_t moistureCode);
/// Electrical length for a frequency code in mm: fixed(5, 1); empty for code 0, which has none.
std::string ElectricalLengthText(uint16_t frequencyCode);
/// Temperature in kelvin: register 1 as an integer, or register 231 / 10 in fixed(4, 1).
std::string KelvinText(RegisterSpan image, bool higherPrecision);
/// Temperature in degrees Celsius: register 1 − 273, or register 231 / 10 − 273 in fixed(4, 1).
std::string CelsiusText(RegisterSpan image, bool higherPrecision);

/// The configurator's read-outs: k and k² in fixed(6, 4) / fixed(7, 4) for firmware words above 8,
/// in fixed(3, 2) up to 8; moisture with " %"; temperatures with their unit texts.
std::string ConfiguratorCoefficientText(RegisterSpan image);
std::string ConfiguratorPermittivityText(RegisterSpan image);
std::string ConfiguratorMoistureText(RegisterSpan image);
std::string ConfiguratorKelvinText(RegisterSpan image);   ///< "296 deg. K"
std::string ConfiguratorCelsiusText(RegisterSpan image);  ///< "23 deg.C"

}  // namespace zid::meter1
