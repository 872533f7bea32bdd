// Arbitrary curves and settings for the resonance search: the first eight bytes are the method,
// width, minimum depth and non-horizontality, two more the first frequency and the step, the rest
// the levels. Whatever the search reports must be finite, and its texts must be buildable.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lirast/ResonanceSearch.h"
#include "lirast/ResultTexts.h"

using namespace zid::lirast;

namespace {

uint16_t Take16(const uint8_t*& data, size_t& size) {
    uint16_t value = 0;
    if (size >= 2) {
        std::memcpy(&value, data, 2);
        data += 2;
        size -= 2;
    }
    return value;
}

void RequireFinite(double value) {
    if (!std::isfinite(value))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMinimumFinderSettings settings;
    settings.Method = Take16(data, size) % 9;  // 8: a method the search does not know
    settings.Width = Take16(data, size);
    settings.MinDepth = Take16(data, size);
    settings.UnHorz = Take16(data, size);
    TSearchCurve curve;
    curve.FirstFrequency = Take16(data, size) / 10.0;
    curve.Step = static_cast<int16_t>(Take16(data, size)) / 1000.0;
    while (size >= 2)
        curve.Levels.push_back(Take16(data, size));
    const TResonanceResult result = FindResonance(curve, settings);
    if (!result.Searched)
        return 0;
    for (const auto& value : {result.Position, result.Frequency, result.Bandwidth, result.Quality})
        if (value)
            RequireFinite(*value);
    for (int k = 0; k < kLineSeriesCount; ++k)
        for (const TLinePoint& point : result.Lines[static_cast<LineSeries>(k)]) {
            RequireFinite(point.Frequency);
            RequireFinite(point.Level);
        }
    ResultTexts(result);
    return 0;
}
