#pragma once
#include <cstdint>

namespace zid::lirast {

inline constexpr int kNoFork = 65535;  ///< L and mi when no window satisfied the settings

/// What one search found on the way, kept for the construction lines and for tests. Positions are
/// point indices, whole or fractional; levels are ADC counts.
struct TSearchRecord {
    int L = 0;           ///< left end of the fork; kNoFork when none was found
    double yL = 0;       ///< its level
    int R = 0;           ///< right end of the fork
    double yR = 0;       ///< its level
    double xc = 0;       ///< right end of the top chord
    double lc = 0;       ///< its level
    double xa = 0;       ///< left end of the top chord (absolute-minimum methods)
    double la = 0;       ///< its level
    double xl7 = 0;      ///< left crossing of the band level
    double l7 = 0;       ///< the band level
    double xr7 = 0;      ///< right crossing of the band level
    double xlh = 0;      ///< left crossing of the half-depth level
    double lh = 0;       ///< the half-depth level
    double xrh = 0;      ///< right crossing of the half-depth level
    int mi = 0;          ///< index of the minimum (of the whole curve, or inside the fork)
    double ymin = 0;     ///< its level
    int mx = 0;          ///< index of the highest point of the whole curve
    double ymax = 0;     ///< its level
    double c = 0;        ///< centre of the top chord
    uint16_t depth = 0;  ///< level of the fork's left end above its minimum
    uint16_t nh = 0;     ///< level of the fork's right end above its left end
    uint16_t hl = 0;     ///< left neighbour above a one-point minimum (0: not a one-point minimum)
    uint16_t hr = 0;     ///< right neighbour above a one-point minimum

    bool HasFork() const { return L != kNoFork; }
};

}  // namespace zid::lirast
