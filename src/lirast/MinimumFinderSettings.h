#pragma once
#include <array>
#include <cstdint>

#include "platform/IniFile.h"

namespace zid::lirast {

inline constexpr int kMethodCount = 8;

/// The resonance search settings the user tries out, kept in "Lirast.ini", section
/// "MinimumFinder".
struct TMinimumFinderSettings {
    uint16_t Method = 1;      ///< 0..7, the index in the method list
    uint16_t Width = 30;      ///< points from the fork's left end to its right end
    uint16_t MinDepth = 100;  ///< the fork's left end at least this far above its minimum
    uint16_t UnHorz = 1500;   ///< the fork's right end less than this above its left end

    bool operator==(const TMinimumFinderSettings&) const = default;
};

/// Limits of the search tool's spin edits; the width has none beyond its 16 bits.
inline constexpr int kMinDepthLow = 10, kMinDepthHigh = 1000, kMinDepthStep = 5;
inline constexpr int kUnHorzLow = 10, kUnHorzHigh = 5000, kUnHorzStep = 100;

/// The method list's items, in list order (the same in every language).
const std::array<const char*, kMethodCount>& MethodNames();

/// Reads the section; a missing or unusable value keeps the default, a method outside 0..7 becomes
/// the default method, the depth and the non-horizontality are held to their spin edits' limits.
TMinimumFinderSettings ReadMinimumFinder(const platform::IniFile& ini);
void WriteMinimumFinder(platform::IniFile& ini, const TMinimumFinderSettings& settings);

}  // namespace zid::lirast
