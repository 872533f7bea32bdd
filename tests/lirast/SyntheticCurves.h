#pragma once
// Curves built from straight flanks, so that crossings, chords and centres follow from the shape
// by geometry rather than from the point-by-point rules the search applies.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "lirast/ResonanceSearch.h"

namespace lirasttest {

constexpr double kTop = 3000;     ///< level outside the dips
constexpr double kFirstMHz = 50;  ///< frequency of point 0
constexpr double kStepMHz = 0.1;

/// A dip with straight flanks falling sL and rising sR counts per point, flat at `bottom` from
/// point `leftEnd` to point `rightEnd`.
struct Dip {
    double leftEnd;
    double rightEnd;
    double bottom;
    double sL;
    double sR;

    double LevelAt(double k) const {
        if (k < leftEnd)
            return std::min(kTop, bottom + sL * (leftEnd - k));
        if (k > rightEnd)
            return std::min(kTop, bottom + sR * (k - rightEnd));
        return bottom;
    }
    /// Where the left and right flanks pass `level`.
    double LeftAt(double level) const { return leftEnd - (level - bottom) / sL; }
    double RightAt(double level) const { return rightEnd + (level - bottom) / sR; }
};

inline Dip VDip(double at, double bottom, double sL, double sR) {
    return {at, at, bottom, sL, sR};
}

/// The curve of n points under one or more dips (the lowest dip wins at each point), plus an
/// optional deterministic noise of +-`noise` counts.
inline std::vector<uint16_t> Levels(int n, const std::vector<Dip>& dips, int noise = 0) {
    std::vector<uint16_t> levels;
    uint32_t state = 12345;
    for (int k = 0; k < n; ++k) {
        double level = kTop;
        for (const Dip& dip : dips)
            level = std::min(level, dip.LevelAt(k));
        if (noise > 0) {
            state = state * 1103515245u + 12345u;
            level += static_cast<int>((state >> 16) % (2 * noise + 1)) - noise;
        }
        levels.push_back(static_cast<uint16_t>(level + 0.5));
    }
    return levels;
}

inline zid::lirast::TSearchCurve Curve(std::vector<uint16_t> levels) {
    return {std::move(levels), kFirstMHz, kStepMHz};
}

struct Fork {
    int left;
    int right;
    int lowest;
};

/// The first window of `width` points whose right end is not lower than its left end, less than
/// `unHorz` above it, and which holds a point at least `minDepth` below its left end.
inline std::optional<Fork> FirstFork(const std::vector<uint16_t>& y, int width, int minDepth, int unHorz) {
    for (size_t i = 0; i + width < y.size(); ++i) {
        const int left = y[i], right = y[i + width];
        if (right < left || right - left >= unHorz)
            continue;
        const auto inner = y.begin() + static_cast<long>(i) + 1;
        const auto innerEnd = y.begin() + static_cast<long>(i + width);
        const auto low = inner < innerEnd ? std::min_element(inner, innerEnd) : innerEnd;
        const int lowest =
            low != innerEnd && *low < left ? static_cast<int>(low - y.begin()) : static_cast<int>(i);
        if (left - y[static_cast<size_t>(lowest)] >= minDepth)
            return Fork{static_cast<int>(i), static_cast<int>(i + width), lowest};
    }
    return std::nullopt;
}

}  // namespace lirasttest
