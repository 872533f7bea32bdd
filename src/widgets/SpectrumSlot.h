#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace zid::widgets {

/// The spectrum image as the display reads it: 12000 slots indexed by frequency code (0.1 MHz),
/// four 16-bit values each, in this order.
inline constexpr int kSpectrumSlots = 12000;
inline constexpr int kValuesPerSlot = 4;
inline constexpr uint16_t kNoValue = 0xFFFF;
/// Read-outs treat any curve value above this as missing; real values are 12-bit ADC counts.
inline constexpr int kLargestReadableValue = 12000;

struct TSpectrumSlot {
    uint16_t Code = 0;
    uint16_t Falling = kNoValue;
    uint16_t Reflected = kNoValue;
    uint16_t Attenuation = kNoValue;

    /// Drawn by a full redraw: a code the image can hold and a falling-wave value.
    bool IsDrawable() const { return Code <= kSpectrumSlots && Falling != kNoValue; }
};

/// Slot `code` of `image`; empty for a code outside the image or beyond the values handed in, so a
/// short or missing image reads as "no data" instead of reading past its end.
inline std::optional<TSpectrumSlot> SlotAt(std::span<const uint16_t> image, int code) {
    if (code < 0 || code >= kSpectrumSlots)
        return std::nullopt;
    const size_t first = static_cast<size_t>(code) * kValuesPerSlot;
    if (first + kValuesPerSlot > image.size())
        return std::nullopt;
    return TSpectrumSlot{image[first], image[first + 1], image[first + 2], image[first + 3]};
}

}  // namespace zid::widgets
