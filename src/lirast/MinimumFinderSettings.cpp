/*
 * Maps the resonance search settings to and from the "MinimumFinder" section and supplies the
 * method list's labels. Reading validates each value, so callers get a method inside the list and
 * values within the spin edits' ranges.
 */
#include "lirast/MinimumFinderSettings.h"

#include <algorithm>

namespace zid::lirast {

namespace {

const char* const kSection = "MinimumFinder";

// Clamps instead of rejecting: with limits 10..1000, a stored 5 becomes 10 and 4000 becomes 1000.
uint16_t ReadWithin(const platform::IniFile& ini, const char* key, uint16_t fallback, int low, int high) {
    const int value = ini.ReadInteger(kSection, key, fallback);
    return static_cast<uint16_t>(std::clamp(value, low, high));
}

}  // namespace

const std::array<const char*, kMethodCount>& MethodNames() {
    // Built once and returned by reference; index k is method k.
    static const std::array<const char*, kMethodCount> names = {
        "0 - Минимум",
        "1 - Вилка",
        "2 - Метод",
        "3 - Вилка+Минимум",
        "4 - Метод хорд",
        "5 - Двойная вилка",
        "6 - Абсолютный минимум",
        "7 - Парабола",
    };
    return names;
}

TMinimumFinderSettings ReadMinimumFinder(const platform::IniFile& ini) {
    TMinimumFinderSettings settings;
    const int method = ini.ReadInteger(kSection, "Algorithm", settings.Method);
    // An out-of-range method is dropped, not clamped, so 9 keeps the default 1.
    if (method >= 0 && method < kMethodCount)
        settings.Method = static_cast<uint16_t>(method);
    settings.Width = ReadWithin(ini, "Width", settings.Width, 0, 0xFFFF);
    settings.MinDepth = ReadWithin(ini, "MinDepth", settings.MinDepth, kMinDepthLow, kMinDepthHigh);
    settings.UnHorz = ReadWithin(ini, "UnHorz", settings.UnHorz, kUnHorzLow, kUnHorzHigh);
    return settings;
}

void WriteMinimumFinder(platform::IniFile& ini, const TMinimumFinderSettings& settings) {
    ini.WriteInteger(kSection, "Algorithm", settings.Method);
    ini.WriteInteger(kSection, "MinDepth", settings.MinDepth);
    ini.WriteInteger(kSection, "UnHorz", settings.UnHorz);
    ini.WriteInteger(kSection, "Width", settings.Width);
}

}  // namespace zid::lirast
