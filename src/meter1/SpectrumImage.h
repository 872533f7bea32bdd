#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zid::meter1 {

inline constexpr int kSpectrumPoints = 12000;  ///< one slot per frequency code 0..11999 (0.1 MHz)
inline constexpr uint16_t kNoValue = 0xFFFF;   ///< a curve value the meter has not delivered
inline constexpr uint16_t kAdcLimit = 4096;    ///< curve values are 12-bit ADC counts

/// Channels of the sweep as the meter numbers them in the spectrum window (register 167).
enum class SpectrumChannel : int { Falling = 1, Reflected = 2, Attenuation = 3 };

/// One point of the sweep spectrum: its frequency code and the three curve values.
struct TSpectrumPoint {
    uint16_t Code = 0;
    uint16_t Falling = kNoValue;
    uint16_t Reflected = kNoValue;
    uint16_t Attenuation = kNoValue;

    /// A point counts as measured only when it has a falling-wave value.
    bool HasValue() const { return Falling != kNoValue; }
    /// The value of channel 1..3; 0xFFFF for any other channel.
    uint16_t Value(SpectrumChannel channel) const;
    /// Sets channel 1..3; other channels change nothing.
    void SetValue(SpectrumChannel channel, uint16_t value);

    bool operator==(const TSpectrumPoint&) const = default;
};

/// The spectrum image: 12000 points indexed by frequency code. Indexing outside the image is a
/// programming error; code that takes codes from the meter or a file checks Contains first.
class TSpectrumImage {
public:
    TSpectrumImage() : points_(kSpectrumPoints) {}

    static bool Contains(int code) { return code >= 0 && code < kSpectrumPoints; }

    TSpectrumPoint& operator[](int code) { return points_[static_cast<size_t>(code)]; }
    const TSpectrumPoint& operator[](int code) const { return points_[static_cast<size_t>(code)]; }
    int Size() const { return kSpectrumPoints; }
    auto begin() const { return points_.begin(); }
    auto end() const { return points_.end(); }

    /// Every point empty: code 0, curve values 0xFFFF.
    void Clear();
    /// Stores one curve value at `code` and sets the point's code; false (nothing stored) for a
    /// code outside the image.
    bool Store(int code, SpectrumChannel channel, uint16_t value);
    /// Number of points with a falling-wave value.
    int MeasuredCount() const;

    bool operator==(const TSpectrumImage&) const = default;

private:
    std::vector<TSpectrumPoint> points_;
};

}  // namespace zid::meter1
