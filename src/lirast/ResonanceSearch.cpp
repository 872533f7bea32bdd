/*
 * Runs one resonance search. FindResonance finds the curve's extremes, then either takes the
 * minimum (method 0) or finds a fork and derives the position by the method's steps; after that it
 * measures band and quality and draws the construction lines. All steps share one TSearchRecord,
 * so their order matters: FindFork overwrites the whole-curve minimum with the fork's, while ymax
 * stays from FindExtremes for the band level.
 */
#include "lirast/ResonanceSearch.h"

#include <algorithm>
#include <cmath>

#include "lirast/ResonanceLines.h"
#include "lirast/SearchSteps.h"

namespace zid::lirast {

namespace {

using steps::Levels;

std::optional<double> ChordIntersection(const TSearchRecord& r) {
    // The left chord runs from (L, yL) through (xlh, lh) and the right chord from (xc, yL) through
    // (xrh, lh); they meet at L + a·b/(b + rightRun). With L 10, xc 30, xlh 14 and xrh 26: 10 +
    // 20·4/8 = 20.
    const double a = r.xc - r.L;
    const double b = r.xlh - r.L;
    const double rightRun = r.xc - r.xrh;
    if (b + rightRun == 0)
        return std::nullopt;  // both chords vertical: they never meet
    return r.L + a * b / (b + rightRun);
}

/// Resonance position of methods 1..7, after the fork was found.
std::optional<double> ForkPosition(Levels y, uint16_t method, TSearchRecord& r) {
    switch (method) {
        case 1:
        case 2:
            return steps::FindTopChord(y, r) ? std::optional<double>(r.c) : std::nullopt;
        case 3:
            return r.mi;
        case 4:
        case 5:
            if (!steps::FindTopChord(y, r) || !steps::FindHalfDepth(y, r))
                return std::nullopt;
            if (method == 4)
                return ChordIntersection(r);
            return (r.xlh + r.xrh) - (r.L + r.xc) / 2;
        default:
            if (!steps::RefineAbsoluteMinimum(y, r))
                return std::nullopt;
            if (method == 7 && r.hl != 0)
                return r.mi + static_cast<double>(r.hl - r.hr) / (2.0 * (r.hl + r.hr));
            return r.c;
    }
}

/// Position whose frequency the quality factor divides by the bandwidth.
std::optional<double> QualityPosition(const TResonanceResult& result) {
    if (result.Method == 4 || result.Method == 5)
        return result.Record.mi;
    return result.Position;
}

void MeasureBand(Levels y, const TSearchCurve& curve, TResonanceResult& result) {
    if (!steps::FindBand(y, result.Record))
        return;
    const double bandwidth = curve.FrequencyAt(result.Record.xr7) - curve.FrequencyAt(result.Record.xl7);
    result.Bandwidth = bandwidth;
    const std::optional<double> q = QualityPosition(result);
    if (q && bandwidth != 0)
        result.Quality = std::nearbyint(curve.FrequencyAt(*q) / bandwidth);
}

}  // namespace

uint16_t SearchLevel(double value) {
    // The negated test also sends NaN to 0; 70000.4 becomes 65535.
    if (!(value > 0))
        return 0;
    return static_cast<uint16_t>(std::min(std::nearbyint(value), 65535.0));
}

TResonanceResult FindResonance(const TSearchCurve& curve, const TMinimumFinderSettings& settings) {
    TResonanceResult result;
    const Levels y(curve.Levels);
    if (y.size() < kMinSearchPoints || settings.Method >= kMethodCount)
        return result;
    result.Searched = true;
    result.Method = settings.Method;
    TSearchRecord& r = result.Record;
    steps::FindExtremes(y, r);
    if (settings.Method == 0) {
        result.Position = r.mi;
    } else {
        if (!steps::FindFork(y, settings, r))
            return result;
        // Method 2 finds a fork only to place the resonance; it reports no depth, band or quality.
        result.ReportsFork = settings.Method != 2;
        result.Position = ForkPosition(y, settings.Method, r);
    }
    if (result.Position)
        result.Frequency = curve.FrequencyAt(*result.Position);
    if (result.ReportsFork)
        MeasureBand(y, curve, result);
    result.Lines = DrawConstructionLines(curve, result);
    return result;
}

}  // namespace zid::lirast
