/*
 * Implements the search steps on a span of 16-bit levels, each step filling fields of the shared
 * TSearchRecord. FindExtremes and FindFork come first. The later steps read the fork's L, R, yL,
 * mi and ymin, and FindBand also needs ymax from FindExtremes.
 */
#include "lirast/SearchSteps.h"

#include <cmath>
#include <cstddef>

namespace zid::lirast::steps {

namespace {

double At(Levels y, int index) {
    return y[static_cast<size_t>(index)];
}

int Size(Levels y) {
    return static_cast<int>(y.size());
}

/// Index of the first lowest value among y(first) .. y(last); `fallback` when none is below
/// `bound`.
int LowestBelow(Levels y, int first, int last, double bound, int fallback) {
    // Starting at bound means only a value strictly below it can be picked, and the strict < keeps
    // the first of equal lows.
    int lowest = fallback;
    double level = bound;
    for (int k = first; k <= last; ++k)
        if (At(y, k) < level) {
            lowest = k;
            level = At(y, k);
        }
    return lowest;
}

}  // namespace

double Crossing(int k, double v0, double v1, double level) {
    if (v1 == v0)
        return k;
    // Example: k 3, v0 500, v1 300 and level 400 give 3.5.
    return k + (level - v0) / (v1 - v0);
}

void FindExtremes(Levels y, TSearchRecord& r) {
    r.mi = r.mx = 0;
    for (int k = 1; k < Size(y); ++k) {
        if (At(y, k) < At(y, r.mi))
            r.mi = k;
        if (At(y, k) > At(y, r.mx))
            r.mx = k;
    }
    r.ymin = At(y, r.mi);
    r.ymax = At(y, r.mx);
}

bool FindFork(Levels y, const TMinimumFinderSettings& settings, TSearchRecord& r) {
    const int width = settings.Width;
    // Each window spans width + 1 points, from i to i + width, and windows are tried left to
    // right; the first that fits wins.
    for (int i = 0; i + width < Size(y); ++i) {
        const double left = At(y, i);
        const double right = At(y, i + width);
        // The right end must be at least the left end and less than UnHorz above it: with left 900
        // and UnHorz 1500, right must be 900..2399.
        if (right < left || right - left >= settings.UnHorz)
            continue;
        // Falls back to i itself, giving depth 0, when nothing inside the window is below the left
        // end.
        const int lowest = LowestBelow(y, i + 1, i + width - 1, left, i);
        const double depth = left - At(y, lowest);
        if (depth < settings.MinDepth)
            continue;
        r.L = i;
        r.yL = left;
        r.R = i + width;
        r.yR = right;
        r.mi = lowest;
        r.ymin = At(y, lowest);
        r.depth = static_cast<uint16_t>(depth);
        r.nh = static_cast<uint16_t>(right - left);
        return true;
    }
    r.L = r.mi = kNoFork;
    r.depth = 0xFFFF;
    return false;
}

bool FindTopChord(Levels y, TSearchRecord& r) {
    // Starts right of the minimum so the crossing found is the climb back up, and stops at R,
    // whose level is at least yL.
    for (int j = r.mi + 1; j <= r.R; ++j)
        if (At(y, j) >= r.yL) {
            r.xc = Crossing(j - 1, At(y, j - 1), At(y, j), r.yL);
            r.lc = r.yL;
            r.c = (r.L + r.xc) / 2;
            return true;
        }
    return false;
}

bool FindHalfDepth(Levels y, TSearchRecord& r) {
    const double level = r.yL - r.depth / 2;  // whole counts: the depth is halved downwards
    int left = -1;
    for (int j = r.L + 1; j <= r.mi && left < 0; ++j)
        if (At(y, j) <= level)
            left = j;
    int right = -1;
    for (int j = r.mi + 1; j <= r.R && right < 0; ++j)
        if (At(y, j) >= level)
            right = j;
    if (left < 0 || right < 0)
        return false;
    r.lh = level;
    r.xlh = Crossing(left - 1, At(y, left - 1), At(y, left), level);
    r.xrh = Crossing(right - 1, At(y, right - 1), At(y, right), level);
    return true;
}

bool RefineAbsoluteMinimum(Levels y, TSearchRecord& r) {
    int a = -1;
    for (int k = r.mi - 1; k >= r.L && a < 0; --k)
        if (At(y, k) > r.ymin)
            a = k;
    int b = -1;
    for (int k = r.mi + 1; k <= r.R && b < 0; ++k)
        if (At(y, k) > r.ymin)
            b = k;
    if (a < 0 || b < 0)
        return false;
    const double ya = At(y, a);
    const double yb = At(y, b);
    // b - a == 2 means a single lowest point lies between a and b, the only case that records hl
    // and hr.
    const bool onePoint = b - a == 2;
    r.hl = onePoint ? static_cast<uint16_t>(ya - r.ymin) : 0;
    r.hr = onePoint ? static_cast<uint16_t>(yb - r.ymin) : 0;
    if (yb > ya) {
        // The chord sits at the lower neighbour's level, and the far side's crossing is
        // interpolated. With ya = ymin + 40 and yb = ymin + 100, xc = (b - 1) + 0.4 and c is the
        // middle of a and xc.
        r.xc = (b - 1) + (ya - r.ymin) / (yb - r.ymin);
        r.lc = r.la = ya;
        r.xa = a;
        r.c = (a + r.xc) / 2;
    } else {
        r.xa = (a + 1) - (yb - r.ymin) / (ya - r.ymin);
        r.la = r.lc = yb;
        r.xc = b;
        r.c = (b + r.xa) / 2;
    }
    return true;
}

bool FindBand(Levels y, TSearchRecord& r) {
    // With ymax 1000 and ymin 200, the level is 1000 - 565.6 = 434.4.
    const double level = r.ymax - 0.707 * (r.ymax - r.ymin);
    if (level <= r.ymin)
        return false;  // a flat curve has no dip to measure
    int e = -1;
    for (int k = r.mi - 1; k >= 0 && e < 0; --k)
        if (At(y, k) >= level)
            e = k;
    int g = -1;
    for (int k = r.mi + 1; k < Size(y) && g < 0; ++k)
        if (At(y, k) >= level)
            g = k;
    if (e < 0 || g < 0)
        return false;
    r.l7 = level;
    // e is at or above the level and e + 1 is below it, so the crossing is interpolated rightwards
    // from e.
    r.xl7 = Crossing(e, At(y, e), At(y, e + 1), level);
    r.xr7 = Crossing(g - 1, At(y, g - 1), At(y, g), level);
    return true;
}

}  // namespace zid::lirast::steps
