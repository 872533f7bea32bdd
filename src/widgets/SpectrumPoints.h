#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "widgets/SpectrumSlot.h"

namespace zid::widgets {

/// One point of a sweep at the resolution the sweep has: its frequency in kHz and the three curve
/// values in ADC counts (kNoValue: not measured; a point without a falling wave is not drawn).
struct TSpectrumPoint {
    int64_t KHz = 0;
    uint16_t Falling = kNoValue;
    uint16_t Reflected = kNoValue;
    uint16_t Attenuation = kNoValue;

    bool operator==(const TSpectrumPoint&) const = default;
};

/// The spectrum display's point model for sweeps that do not fit the 0.1 MHz slots: the points of
/// a second-generation sweep, live as it arrives in chunks or as a stored file holds them, in
/// arrival order. A chunk that starts on a frequency already held overwrites the following points
/// in place (the next sweep of the same range), so a running meter never makes the curves grow; a
/// chunk that starts elsewhere is appended.
class TSpectrumPoints {
public:
    static constexpr int kChannels = 3;  ///< falling, reflected, attenuation

    /// The point indices a chunk changed: [First, First + Count). Replaced and appended points
    /// are always one run.
    struct TChange {
        int First = 0;
        int Count = 0;
        bool Appended = false;  ///< the curves grew

        bool operator==(const TChange&) const = default;
    };

    /// Applies `count` points at firstKHz + v × stepKHz, v = 0..count − 1, whose values are
    /// `values[3 × v + channel]`. Takes at most values.size() / 3 points; a chunk of no points
    /// changes nothing. Replacing never passes the last point: the rest is appended.
    TChange ApplyChunk(int64_t firstKHz, int64_t stepKHz, int count, std::span<const uint16_t> values);
    /// The points of a stored spectrum, in their order.
    void Assign(std::vector<TSpectrumPoint> points);
    void Clear();

    int Size() const { return static_cast<int>(points_.size()); }
    bool Empty() const { return points_.empty(); }
    const TSpectrumPoint& At(int index) const { return points_[static_cast<size_t>(index)]; }
    /// Every point lies right of the one before: a change touches only its own stretch of the
    /// picture, and a frequency is found by bisection.
    bool Ascending() const { return ascending_; }
    /// The point nearest to `kHz` within `tolerance` kHz, the first of equals; none when no point
    /// lies that close.
    std::optional<TSpectrumPoint> Near(int64_t kHz, int64_t tolerance) const;

private:
    void Append(const TSpectrumPoint& point);

    std::vector<TSpectrumPoint> points_;
    std::unordered_map<int64_t, int> indexOf_;  ///< first point at each frequency
    bool ascending_ = true;
};

}  // namespace zid::widgets
