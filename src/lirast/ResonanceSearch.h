#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "lirast/ConstructionLines.h"
#include "lirast/MinimumFinderSettings.h"
#include "lirast/SearchRecord.h"

namespace zid::lirast {

inline constexpr int kMinSearchPoints = 5;

/// The attenuation curve as the search sees it: levels in point order, the frequency of point 0
/// and the step to the next point, in MHz.
struct TSearchCurve {
    std::vector<uint16_t> Levels;
    double FirstFrequency = 0;
    double Step = 0;

    double FrequencyAt(double position) const { return FirstFrequency + position * Step; }
};

/// What one search reports. Optional values are empty when the method could not give them (no
/// fork, a crossing that does not exist on the curve).
struct TResonanceResult {
    bool Searched = false;  ///< false: fewer than 5 points or an unknown method; nothing done
    uint16_t Method = 0;
    bool ReportsFork = false;  ///< methods 1 and 3..7 with a fork show depth, band and quality
    TSearchRecord Record;
    std::optional<double> Position;   ///< resonance position p in points
    std::optional<double> Frequency;  ///< f(p) in MHz
    std::optional<double> Bandwidth;  ///< MHz between the band's crossings
    std::optional<double> Quality;    ///< resonance frequency over bandwidth, a whole number
    TConstructionLines Lines;
};

/// Looks for the resonance dip with the settings' method. Reads only points of the curve.
TResonanceResult FindResonance(const TSearchCurve& curve, const TMinimumFinderSettings& settings);

/// A chart value as the search takes it: rounded to a whole count and held within 16 bits.
uint16_t SearchLevel(double value);

}  // namespace zid::lirast
