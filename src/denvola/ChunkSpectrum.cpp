#include "denvola/ChunkSpectrum.h"

#include <algorithm>

namespace zid::denvola {

// Only whole triples count: count 10 with 25 values gives 8 points. With bottom 1000, firstIndex 2
// and step 5, f0 is 1010 and the marker spans 1010..1045. The marker moves for replaced chunks
// too.
TChunkSpectrum::TChange TChunkSpectrum::ApplyChunk(int64_t bottomKHz, int firstIndex, int step, int count,
                                                   std::span<const uint16_t> values) {
    count = std::min(count, static_cast<int>(values.size() / kChannels));
    if (count <= 0)
        return {};
    const int64_t f0 = bottomKHz + static_cast<int64_t>(firstIndex) * step;
    hasMarker_ = true;
    markerFirst_ = f0;
    markerLast_ = f0 + static_cast<int64_t>(count - 1) * step;

    const auto valuesOf = [&](int v) {
        const size_t at = static_cast<size_t>(v) * kChannels;
        return TValues{values[at], values[at + 1], values[at + 2]};
    };
    const auto found = indexOf_.find(f0);
    if (found == indexOf_.end()) {
        const int first = Size();
        for (int v = 0; v < count; ++v)
            Append(f0 + static_cast<int64_t>(v) * step, valuesOf(v));
        return {first, count, true};
    }
    // The next sweep over drawn points: the values change, the frequencies stay those drawn.
    const int first = found->second;
    // Replacing stops at the end of the curves. For example, with Size 100, first 95 and count 8,
    // 5 points are replaced, 3 appended, and Appended is true.
    const int replaced = std::min(count, Size() - first);
    for (int v = 0; v < replaced; ++v)
        values_[static_cast<size_t>(first + v)] = valuesOf(v);
    for (int v = replaced; v < count; ++v)
        Append(f0 + static_cast<int64_t>(v) * step, valuesOf(v));
    return {first, count, replaced < count};
}

void TChunkSpectrum::Append(int64_t kHz, const TValues& values) {
    // Any frequency not above the last one clears ascending_. try_emplace keeps the first index of
    // a repeated frequency.
    if (!kHz_.empty() && kHz <= kHz_.back())
        ascending_ = false;
    indexOf_.try_emplace(kHz, Size());
    kHz_.push_back(kHz);
    values_.push_back(values);
}

void TChunkSpectrum::Clear() {
    kHz_.clear();
    values_.clear();
    indexOf_.clear();
    ascending_ = true;
    hasMarker_ = false;
}

}  // namespace zid::denvola
