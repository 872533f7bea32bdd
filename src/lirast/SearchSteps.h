#pragma once
#include <cstdint>
#include <span>

#include "lirast/MinimumFinderSettings.h"
#include "lirast/SearchRecord.h"

// The steps the methods combine. Each reads only points inside the curve; a step whose crossing
// or neighbour does not exist returns false and leaves its outputs as they were.
namespace zid::lirast::steps {

using Levels = std::span<const uint16_t>;

/// Position where the straight line from (k, v0) to (k + 1, v1) reaches `level`; k when the two
/// values are equal (the level was reached at k already).
double Crossing(int k, double v0, double v1, double level);

/// mi, ymin: first lowest point; mx, ymax: first highest point. Needs at least one point.
void FindExtremes(Levels y, TSearchRecord& r);
/// The first fork that satisfies the settings: L, yL, R, yR, mi, ymin, depth, nh. Without one,
/// L and mi become kNoFork and depth 65535.
bool FindFork(Levels y, const TMinimumFinderSettings& settings, TSearchRecord& r);
/// xc, lc, c: where the curve climbs back to the fork's left level right of the minimum.
bool FindTopChord(Levels y, TSearchRecord& r);
/// lh, xlh, xrh: the crossings of the level half the depth below the fork's left end. The
/// searches run up to the minimum and up to the fork's right end, the points where the crossing
/// is sure to have happened.
bool FindHalfDepth(Levels y, TSearchRecord& r);
/// a and b, the nearest points above the minimum inside the fork, give the chord at the lower of
/// their levels: xa, la, xc, lc, c, and hl, hr for a one-point minimum.
bool RefineAbsoluteMinimum(Levels y, TSearchRecord& r);
/// l7, xl7, xr7: the crossings of the level 0.707 of the way from ymax down to ymin.
bool FindBand(Levels y, TSearchRecord& r);

}  // namespace zid::lirast::steps
