#pragma once
#include <cstdint>
#include <string>

/// The fixed current of a current output as a 16-bit code over its signal range.
namespace zid::meter2 {

/// Signal types of a current output (bits 8..15 of its mode register).
inline constexpr int kSignal4To20 = 0;
inline constexpr int kSignal0To20 = 1;
inline constexpr int kSignal0To24 = 2;

/// Bottom and top of a signal type's range in 0.01 mA; an unknown type is 0..20 mA.
struct TCurrentRange {
    int bottom;
    int top;
};
TCurrentRange CurrentRange(int type);

/// round((clamp(I, bottom, top) - bottom) × 65535 / (top - bottom)), ties to even, for a current
/// I in 0.01 mA.
uint16_t CurrentCode(int type, int centiMilliamps);
/// The current a code stands for, in mA.
double CurrentValue(int type, uint16_t code);
/// That current with 2 decimals.
std::string CurrentText(int type, uint16_t code);
/// A typed current in mA (any number; it is clamped to the range) as its code.
uint16_t CurrentCodeOfText(int type, const std::string& text);

}  // namespace zid::meter2
