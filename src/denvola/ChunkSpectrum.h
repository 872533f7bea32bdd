#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace zid::denvola {

/// The live sweep spectrum of a second-generation meter as it arrives in chunks: three curves
/// (channels 1..3) over frequency, point by point in arrival order. A chunk that starts on a
/// frequency already drawn overwrites the following points in place (the next sweep of the same
/// range), so a running meter never makes the curves grow; a chunk that starts elsewhere is
/// appended.
class TChunkSpectrum {
public:
    static constexpr int kChannels = 3;
    using TValues = std::array<uint16_t, kChannels>;

    /// The point indices a chunk changed: [First, First + Count). Replaced and appended points
    /// are always one run.
    struct TChange {
        int First = 0;
        int Count = 0;
        bool Appended = false;  ///< the curves grew

        bool operator==(const TChange&) const = default;
    };

    /// Applies a chunk of `count` points at bottomKHz + (firstIndex + v) × step kHz, v = 0..count - 1,
    /// whose values are `values[3 × v + channel]`. Takes at most values.size() / 3 points. A chunk of
    /// no points changes nothing. Replacing stops at the last point; the rest is appended.
    TChange ApplyChunk(int64_t bottomKHz, int firstIndex, int step, int count,
                       std::span<const uint16_t> values);
    /// "Clear": no points, no marker.
    void Clear();

    int Size() const { return static_cast<int>(kHz_.size()); }
    bool Empty() const { return kHz_.empty(); }
    int64_t KHz(int index) const { return kHz_[static_cast<size_t>(index)]; }
    const TValues& Values(int index) const { return values_[static_cast<size_t>(index)]; }
    /// Every point lies right of the one before: a change touches only its own stretch of the chart.
    bool Ascending() const { return ascending_; }

    /// The chunk marker: the first and last frequency of the last chunk (kHz), or nothing yet.
    bool HasMarker() const { return hasMarker_; }
    int64_t MarkerFirstKHz() const { return markerFirst_; }
    int64_t MarkerLastKHz() const { return markerLast_; }

private:
    void Append(int64_t kHz, const TValues& values);

    std::vector<int64_t> kHz_;
    std::vector<TValues> values_;
    std::unordered_map<int64_t, int> indexOf_;  ///< first point at each frequency
    bool ascending_ = true;
    bool hasMarker_ = false;
    int64_t markerFirst_ = 0;
    int64_t markerLast_ = 0;
};

}  // namespace zid::denvola
