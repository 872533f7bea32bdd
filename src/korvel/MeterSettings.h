#pragma once
#include <cstdint>
#include <string>

#include "meter1/MeterData.h"

/// The numbers of the meter settings dialogs, without a window: what a typed text becomes in a
/// register, the hardware flag word and its choices, the modulation read-out. Texts reach here
/// already normalised to the system's decimal separator.
namespace zid::korvel {

/// `value` × `scale` rounded to a register code (halves to even, as the tables round). A result
/// outside 0..65535 would wrap around in the register, so it throws platform::RangeError naming
/// `text` instead.
uint16_t ScaledRegister(double value, double scale, const std::string& text);
/// A typed whole number for an unsigned register; platform::ConvertError when it is not a number,
/// platform::RangeError outside 0..65535.
uint16_t UnsignedRegister(const std::string& text);
/// A typed whole number for a signed register (the correction coefficient), -32768..32767, in
/// the register's two's complement.
uint16_t SignedRegister(const std::string& text);

/// Register 23 holds the minimum k × 100 on meters with firmware versions 1..8 and × 5000 on all
/// later ones. The version number (bits 0..9 of register 3) decides, so that a meter with a
/// sub-version (43.2) reads like its version; 0 (no meter data yet) takes the later scale.
double MinCoefficientScale(meter1::RegisterSpan image);
/// The minimum k of register 23 in fixed(6, 4); "0.0000" while no firmware version is known.
std::string MinCoefficientText(meter1::RegisterSpan image);

/// The hardware configuration as the window's choices show it (register 218).
struct THardwareChoice {
    int Synthesizer = 0;     ///< 0 ADF4351, 1 AD9910
    bool ExtraLow = false;   ///< extremely low frequency, only with the AD9910
    int MeasuringAdc = 0;    ///< 0 AD7887, 1 ADS8328
    int TemperatureAdc = 0;  ///< 0 AD7887, 1 ADS8328, 2 AD7705, 3 MAX31856
    int Signal = 0;          ///< 0 attenuation, 1 reflected wave, 2 falling wave
    int Interpolation = 0;   ///< 0 vertical, 1 horizontal
    bool Inverted = false;   ///< reversal of the signal

    bool operator==(const THardwareChoice&) const = default;
};

THardwareChoice HardwareChoiceOf(uint16_t flags);
/// The flag word of the choices; the ADF4351 has no extremely low range, so that bit is cleared
/// with it, and every bit without a choice is written as 0.
uint16_t HardwareFlagsOf(const THardwareChoice& choice);

/// The modulation frequency of a code 0..255 (691200 Hz / (code + 1)) as "345600 Hz"; 0 is
/// "off" and 255 "permanently on" in the language's words.
std::string ModulationText(int code, int language);

}  // namespace zid::korvel
