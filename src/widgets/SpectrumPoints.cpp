/*
 * Holds the sweep's points in the order they arrive. A map from each frequency to its first index
 * finds the chunk a new sweep revisits, and a flag records whether the frequencies strictly
 * ascend. ApplyChunk either appends a new chunk or overwrites the values of the points held from
 * the chunk's first frequency on, appending any excess. Append is the only insertion path in this
 * code and keeps the map and the flag current; Clear resets both. Near uses a binary search while
 * the points ascend and a full scan otherwise.
 */
#include "widgets/SpectrumPoints.h"

#include <algorithm>
#include <cstdlib>

namespace zid::widgets {

TSpectrumPoints::TChange TSpectrumPoints::ApplyChunk(int64_t firstKHz, int64_t stepKHz, int count,
                                                     std::span<const uint16_t> values) {
    // The count is capped at the number of whole records in `values`, so a short span never reads
    // past its end.
    count = std::min(count, static_cast<int>(values.size() / kChannels));
    if (count <= 0)
        return {};
    const auto pointAt = [&](int v) {
        const size_t at = static_cast<size_t>(v) * kChannels;
        return TSpectrumPoint{firstKHz + v * stepKHz, values[at], values[at + 1], values[at + 2]};
    };
    // A chunk is recognised only by its first frequency.
    const auto found = indexOf_.find(firstKHz);
    if (found == indexOf_.end()) {
        const int first = Size();
        for (int v = 0; v < count; ++v)
            Append(pointAt(v));
        // All points here are new, so the flag is set whenever points were appended.
        return {first, count, true};
    }
    // The next sweep over points held: the values change, the frequencies stay those drawn.
    const int first = found->second;
    // The values are overwritten only up to the end of the held points. With first 90, Size() 100
    // and count 15, ten are overwritten and five appended.
    const int replaced = std::min(count, Size() - first);
    for (int v = 0; v < replaced; ++v) {
        TSpectrumPoint& point = points_[static_cast<size_t>(first + v)];
        const TSpectrumPoint fresh = pointAt(v);
        // The frequency is kept, so the points stay at the columns already drawn.
        point.Falling = fresh.Falling;
        point.Reflected = fresh.Reflected;
        point.Attenuation = fresh.Attenuation;
    }
    for (int v = replaced; v < count; ++v)
        Append(pointAt(v));
    return {first, count, replaced < count};
}

void TSpectrumPoints::Assign(std::vector<TSpectrumPoint> points) {
    Clear();
    // Points go through Append, so the map and the ascending flag are rebuilt for the new list.
    points_.reserve(points.size());
    for (const TSpectrumPoint& point : points)
        Append(point);
}

void TSpectrumPoints::Append(const TSpectrumPoint& point) {
    // An equal frequency also clears the flag, since a duplicate breaks strict order.
    if (!points_.empty() && point.KHz <= points_.back().KHz)
        ascending_ = false;
    // try_emplace keeps the first index when a frequency repeats.
    indexOf_.try_emplace(point.KHz, Size());
    points_.push_back(point);
}

void TSpectrumPoints::Clear() {
    points_.clear();
    indexOf_.clear();
    // An empty list counts as ascending.
    ascending_ = true;
}

std::optional<TSpectrumPoint> TSpectrumPoints::Near(int64_t kHz, int64_t tolerance) const {
    const auto distance = [kHz](const TSpectrumPoint& point) { return std::llabs(point.KHz - kHz); };
    const TSpectrumPoint* best = nullptr;
    if (ascending_) {
        // lower_bound finds the first point at or above kHz, and the point before it is the other
        // candidate. Ties go to the lower one: with points at 100 and 200, a query for 150 returns
        // 100.
        const auto after =
            std::lower_bound(points_.begin(), points_.end(), kHz,
                             [](const TSpectrumPoint& point, int64_t f) { return point.KHz < f; });
        if (after != points_.end())
            best = &*after;
        if (after != points_.begin() && (best == nullptr || distance(*(after - 1)) <= distance(*best)))
            best = &*(after - 1);
    } else {
        // The strict < keeps the earliest of equally near points.
        for (const TSpectrumPoint& point : points_)
            if (best == nullptr || distance(point) < distance(*best))
                best = &point;
    }
    // The tolerance is inclusive: a point exactly `tolerance` away is still returned.
    if (best == nullptr || distance(*best) > tolerance)
        return std::nullopt;
    return *best;
}

}  // namespace zid::widgets
