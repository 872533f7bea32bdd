/*
 * Turns the texts and flag words of the meter settings windows into register values and back.
 * Typed numbers go through IntegerIn or ScaledRegister, and both throw platform::RangeError when
 * the result would not fit its register. HardwareChoiceOf and HardwareFlagsOf map register 218 and
 * the window's choices in both directions. MinCoefficientScale picks the scale of register 23 from
 * the firmware version, and ModulationText turns a modulation code into the frequency it gives.
 */
#include "korvel/MeterSettings.h"

#include <cmath>
#include <limits>

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "meter1/RegisterMap.h"
#include "platform/Convert.h"
#include "platform/Errors.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

constexpr int kHertz = 187;              // "Hz"
constexpr int kModulationOff = 188;      // "off"
constexpr int kPermanentlyOn = 189;      // "permanently on"
constexpr int kModulationBase = 691200;  ///< Hz, divided by code + 1
constexpr int kAlwaysOnCode = 255;
constexpr int kSignalReflected = 1;
constexpr int kSignalFalling = 2;

// Every range failure goes through here, so each one quotes the typed text in the same way.
[[noreturn]] void OutOfRange(const std::string& text) {
    throw platform::RangeError("'" + text + "' is out of range");
}

// The range is checked on the int before the cast, so a value that does not fit is refused rather
// than cut down to 16 bits.
uint16_t IntegerIn(const std::string& text, int lowest, int highest) {
    const int value = platform::StrToInt(text);
    if (value < lowest || value > highest)
        OutOfRange(text);
    return static_cast<uint16_t>(value);
}

}  // namespace

uint16_t ScaledRegister(double value, double scale, const std::string& text) {
    // The negated test also catches NaN, which fails both comparisons. For example, 1.5 × 100
    // gives code 150, and -0.01 × 100 rounds to -1 and throws.
    const double code = std::nearbyint(value * scale);
    if (!(code >= 0 && code <= std::numeric_limits<uint16_t>::max()))
        OutOfRange(text);
    return static_cast<uint16_t>(code);
}

uint16_t UnsignedRegister(const std::string& text) {
    return IntegerIn(text, 0, std::numeric_limits<uint16_t>::max());
}

// The cast keeps the bit pattern, so -1 is stored as 65535 and -32768 as 32768.
uint16_t SignedRegister(const std::string& text) {
    return IntegerIn(text, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
}

double MinCoefficientScale(meter1::RegisterSpan image) {
    const int version = meter1::FirmwareVersionNumber(image);
    // Version 8 gives 100, and version 9 or any later one gives 5000.
    return version >= 1 && version <= 8 ? 100.0 : 5000.0;
}

std::string MinCoefficientText(meter1::RegisterSpan image) {
    // With no known version, register 23 is not read at all.
    const double value = meter1::FirmwareVersionNumber(image) == 0
                             ? 0.0
                             : meter1::RegisterAt(image, reg::MinCoefficient) / MinCoefficientScale(image);
    return common::FixedText(value, 6, 4);
}

THardwareChoice HardwareChoiceOf(uint16_t flags) {
    THardwareChoice choice;
    choice.Synthesizer = (flags & reg::HwSynthesizerAd9910) ? 1 : 0;
    choice.ExtraLow = (flags & reg::HwExtraLowFrequency) != 0;
    choice.MeasuringAdc = (flags & reg::HwMeasuringAdcAds8328) ? 1 : 0;
    choice.TemperatureAdc = (flags >> reg::HwTemperatureAdcShift) & 0x3;
    // The signal kind is only decoded when bit 6 is set. If bit 6 is clear, Signal stays 0, even
    // when bit 7 is set.
    if (flags & reg::HwSignalBit6)
        choice.Signal = (flags & reg::HwSignalBit7) ? kSignalReflected : kSignalFalling;
    choice.Interpolation = (flags & reg::HwHorizontalInterpolation) ? 1 : 0;
    choice.Inverted = (flags & reg::HwInvertedSignal) != 0;
    return choice;
}

uint16_t HardwareFlagsOf(const THardwareChoice& choice) {
    uint16_t flags = 0;
    if (choice.Synthesizer == 1) {
        flags |= reg::HwSynthesizerAd9910;
        if (choice.ExtraLow)
            flags |= reg::HwExtraLowFrequency;
    }
    if (choice.MeasuringAdc == 1)
        flags |= reg::HwMeasuringAdcAds8328;
    // The mask keeps only the low two bits, so an out-of-range choice such as 5 is written as 1.
    flags |= static_cast<uint16_t>((choice.TemperatureAdc & 0x3) << reg::HwTemperatureAdcShift);
    // A Signal value other than 1 or 2 writes neither bit, which is the same as choice 0.
    if (choice.Signal == kSignalReflected)
        flags |= reg::HwSignalBit6 | reg::HwSignalBit7;
    else if (choice.Signal == kSignalFalling)
        flags |= reg::HwSignalBit6;
    if (choice.Interpolation == 1)
        flags |= reg::HwHorizontalInterpolation;
    if (choice.Inverted)
        flags |= reg::HwInvertedSignal;
    return flags;
}

std::string ModulationText(int code, int language) {
    if (code <= 0)
        return common::MessageText(common::MessageTable::T1, kModulationOff, language);
    if (code >= kAlwaysOnCode)
        return common::MessageText(common::MessageTable::T1, kPermanentlyOn, language);
    // Code 1 gives 691200 / 2 = 345600 Hz, and code 2 gives 230400 Hz. Codes at or above 255 and
    // at or below 0 were already answered above, so the divisor is never zero.
    const long hertz = std::lround(static_cast<double>(kModulationBase) / (code + 1));
    return std::to_string(hertz) + " " + common::MessageText(common::MessageTable::T1, kHertz, language);
}

}  // namespace zid::korvel
