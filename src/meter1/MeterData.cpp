/*
 * Derives numbers and texts from a meter register image passed as a span. Every read goes through
 * RegisterAt, so an empty or short image gives 0 instead of reading past its end. The firmware
 * word in register 3 selects which encoding the coefficient functions apply, and the 32-bit values
 * are built from two adjacent registers by RegisterPair.
 */
#include "meter1/MeterData.h"

#include <algorithm>

#include "meter1/RegisterMap.h"

namespace zid::meter1 {

uint16_t RegisterAt(RegisterSpan image, int index) {
    return index >= 0 && static_cast<size_t>(index) < image.size() ? image[index] : 0;
}

// The high word is shifted into the top half before the cast, so high 0x0001 and low 0x86A0 give
// 100000, and 0xFFFF:0xFFFF gives -1.
int32_t RegisterPair(RegisterSpan image, int highIndex) {
    const uint32_t high = RegisterAt(image, highIndex);
    const uint32_t low = RegisterAt(image, highIndex + 1);
    return static_cast<int32_t>((high << 16) | low);
}

int FirmwareVersionNumber(RegisterSpan image) {
    return RegisterAt(image, reg::FirmwareVersion) & 0x3FF;
}

// The top six bits hold the sub-version plus one, so 0 means none: 0x0C2B gives 0x0C2B >> 10 = 3,
// shown as ".2" after 0x0C2B & 0x3FF = 43.
std::string FirmwareVersionText(RegisterSpan image) {
    const int subVersion = RegisterAt(image, reg::FirmwareVersion) >> 10;
    std::string text = std::to_string(FirmwareVersionNumber(image));
    if (subVersion != 0)
        text += "." + std::to_string(subVersion - 1);
    return text;
}

int TablePointsOf(RegisterSpan image) {
    // A table holds 15 points; a larger count from a confused meter must not reach past it.
    return std::min(RegisterAt(image, reg::TablePointCount) & 0xFF, reg::TableMaxPoints);
}

// The whole word is compared, sub-version bits included, so 0x0C2B (3115) takes the pair branch,
// and register 7 = 5000 under firmware 20 gives k = 1.0.
double CoefficientValue(RegisterSpan image) {
    const uint16_t firmware = RegisterAt(image, reg::FirmwareVersion);
    if (firmware <= 8)
        return RegisterAt(image, reg::Coefficient) / 100.0;
    // Firmware 34 still reports k in register 7; the pair appears with 35.
    if (firmware <= 34)
        return RegisterAt(image, reg::Coefficient) / 5000.0;
    return RegisterPair(image, reg::Coefficient32) / 100000.0;
}

// Firmware word 0 and any word above 100 fall through to 0.0.
double MinCoefficientValue(RegisterSpan image) {
    const uint16_t firmware = RegisterAt(image, reg::FirmwareVersion);
    const uint16_t code = RegisterAt(image, reg::MinCoefficient);
    if (firmware >= 1 && firmware <= 8)
        return code / 100.0;
    if (firmware >= 9 && firmware <= 100)
        return code / 5000.0;
    return 0.0;
}

double TemperatureValue(RegisterSpan image) {
    return RegisterAt(image, reg::Temperature);
}

double Permittivity(double coefficient) {
    return coefficient * coefficient;
}

// Code 1500 (150.0 MHz) gives 1.5e6 / 1500 = 1000 mm.
double ElectricalLength(uint16_t frequencyCode) {
    return frequencyCode == 0 ? 0.0 : 1.5e6 / frequencyCode;
}

}  // namespace zid::meter1
