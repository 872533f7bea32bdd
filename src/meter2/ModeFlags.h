#pragma once
#include <cstdint>

/// The fields of ModeFlags (register 290). Each setter changes only the bits of its field, so a
/// dialog that owns some fields keeps every other bit as the meter last reported it.
namespace zid::meter2::mode {

/// A field of `width` bits from bit `shift`.
struct TField {
    int shift;
    int width;

    constexpr uint16_t Mask() const { return static_cast<uint16_t>(((1u << width) - 1) << shift); }
    constexpr int Get(uint16_t flags) const { return (flags & Mask()) >> shift; }
    constexpr uint16_t Set(uint16_t flags, int value) const {
        return static_cast<uint16_t>((flags & ~Mask()) | ((static_cast<unsigned>(value) << shift) & Mask()));
    }
};

inline constexpr TField TempInterpolation{0, 1};          ///< 0 vertical, 1 horizontal
inline constexpr TField DensityRepresentation{1, 1};      ///< 0 oil density, 1 mixture density
inline constexpr TField TemperatureSource{2, 2};          ///< 0 converter, 1 input 1, 2 input 2, 3 forced
inline constexpr TField DensitySource{4, 2};              ///< 0 none, 1 input 1, 2 input 2, 3 forced
inline constexpr TField WaveProcessingBits{6, 2};         ///< raw; see WaveProcessing
inline constexpr TField CalibrationRepresentation{8, 1};  ///< 0 volume moisture, 1 mass moisture
inline constexpr TField Inversion{9, 1};                  ///< 1 = signal inverted
inline constexpr TField NoResonanceAction{10, 1};         ///< 1 = report DefaultMoisture
inline constexpr TField SynthesizerStep{13, 1};           ///< 0 step 100 kHz, 1 step 20 kHz
inline constexpr TField Precision{15, 1};                 ///< 1 = moisture in 0.001 %

/// The bits the setup dialog owns and the bits the density dialog owns.
inline constexpr uint16_t kSetupDialogBits = 0xA6CD;    // 0, 2..3, 6..7, 9, 10, 13, 15
inline constexpr uint16_t kDensityDialogBits = 0x0132;  // 1, 4..5, 8

/// The wave processing item the dialogs show: 0 attenuation, 1 transmitted wave, 2 incident wave.
/// Field values 0 and 2 both read as attenuation.
constexpr int WaveProcessing(uint16_t flags) {
    switch (WaveProcessingBits.Get(flags)) {
        case 3:
            return 1;
        case 1:
            return 2;
        default:
            return 0;
    }
}
/// Item 1 sets both bits, item 2 bit 6 only, any other item clears both.
constexpr uint16_t SetWaveProcessing(uint16_t flags, int item) {
    return WaveProcessingBits.Set(flags, item == 1 ? 3 : item == 2 ? 1 : 0);
}

/// 1 when moisture codes are in 0.001 %, else 0: the `precision` argument of the moisture texts.
constexpr int MoisturePrecision(uint16_t flags) {
    return Precision.Get(flags);
}

}  // namespace zid::meter2::mode
