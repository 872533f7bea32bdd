/*
 * Formats meter values as fixed-point text through common::FixedText. The precision flag switches
 * between the 16-bit registers and the 32-bit kHz pairs or the 0.1 K register. Coefficient texts
 * follow the firmware word, with words up to 8 keeping the old two-decimal encoding. The
 * configurator variants reuse the same conversions and append unit texts.
 */
#include "meter1/MeterText.h"

#include "common/NumberText.h"
#include "meter1/RegisterMap.h"

namespace zid::meter1 {
namespace {

using common::FixedText;

// An integer offset: Celsius readings are kelvin minus 273, not 273.15.
constexpr int kKelvinOffset = 273;

// Compares the whole register, so any sub-version bits also put a version-8 meter above 8.
bool FirmwareAbove8(RegisterSpan image) {
    return RegisterAt(image, reg::FirmwareVersion) > 8;
}

}  // namespace

// Code 1234 becomes 123.4 MHz.
std::string FrequencyCodeText(uint16_t frequencyCode) {
    return FixedText(frequencyCode / 10.0, 5, 1);
}

// 123456 kHz becomes 123.456 MHz.
std::string FrequencyKHzText(int32_t kilohertz) {
    return FixedText(kilohertz / 1000.0, 7, 3);
}

std::string ResonanceFrequencyText(RegisterSpan image, bool higherPrecision) {
    return higherPrecision ? FrequencyKHzText(RegisterPair(image, reg::ResonanceFreqKHz))
                           : FrequencyCodeText(RegisterAt(image, reg::ResonanceFreq));
}

std::string AvgResonanceFrequencyText(RegisterSpan image, bool higherPrecision) {
    return higherPrecision ? FrequencyKHzText(RegisterPair(image, reg::AvgResonanceFreqKHz))
                           : FrequencyCodeText(RegisterAt(image, reg::AvgResonanceFreq));
}

std::string CoefficientText(double coefficient, bool higherPrecision) {
    return higherPrecision ? FixedText(coefficient, 7, 5) : FixedText(coefficient, 6, 4);
}

// Old meters always use register 7 / 100; register 7 = 150 reads as k = 1.5 under either precision
// setting.
std::string StationCoefficientText(RegisterSpan image, bool higherPrecision) {
    if (FirmwareAbove8(image))
        return CoefficientText(CoefficientValue(image), higherPrecision);
    return FixedText(RegisterAt(image, reg::Coefficient) / 100.0, 6, 4);
}

std::string PermittivityText(double coefficient) {
    return FixedText(Permittivity(coefficient), 7, 4);
}

std::string MoistureText(uint16_t moistureCode) {
    return FixedText(moistureCode / 100.0, 4, 2);
}

// Code 0 would divide by zero in the length formula, so it yields empty text rather than a number.
std::string ElectricalLengthText(uint16_t frequencyCode) {
    return frequencyCode == 0 ? std::string() : FixedText(ElectricalLength(frequencyCode), 5, 1);
}

std::string KelvinText(RegisterSpan image, bool higherPrecision) {
    if (higherPrecision)
        return FixedText(RegisterAt(image, reg::TemperatureX10) / 10.0, 4, 1);
    // Without higher precision register 1 is printed as a plain integer, without decimals.
    return std::to_string(RegisterAt(image, reg::Temperature));
}

std::string CelsiusText(RegisterSpan image, bool higherPrecision) {
    // Subtract in tenths so that 2935 gives exactly 20.5.
    if (higherPrecision)
        return FixedText((RegisterAt(image, reg::TemperatureX10) - kKelvinOffset * 10) / 10.0, 4, 1);
    // The uint16_t register is promoted to int before subtracting, so 250 K gives -23 rather than
    // wrapping.
    return std::to_string(RegisterAt(image, reg::Temperature) - kKelvinOffset);
}

std::string ConfiguratorCoefficientText(RegisterSpan image) {
    const double k = CoefficientValue(image);
    // Up to firmware 8 k is register 7 / 100, so two decimals carry all of its precision.
    return FirmwareAbove8(image) ? FixedText(k, 6, 4) : FixedText(k, 3, 2);
}

std::string ConfiguratorPermittivityText(RegisterSpan image) {
    const double permittivity = Permittivity(CoefficientValue(image));
    return FirmwareAbove8(image) ? FixedText(permittivity, 7, 4) : FixedText(permittivity, 3, 2);
}

std::string ConfiguratorMoistureText(RegisterSpan image) {
    // MoistureText is reused, so code 1234 reads "12.34 %".
    return MoistureText(RegisterAt(image, reg::Moisture)) + " %";
}

std::string ConfiguratorKelvinText(RegisterSpan image) {
    return std::to_string(RegisterAt(image, reg::Temperature)) + " deg. K";
}

std::string ConfiguratorCelsiusText(RegisterSpan image) {
    return std::to_string(RegisterAt(image, reg::Temperature) - kKelvinOffset) + " deg.C";
}

}  // namespace zid::meter1
