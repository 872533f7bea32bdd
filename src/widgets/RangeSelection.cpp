/*
 * Clamping rules for the view bounds in MHz and the conversion of a mouse drag into a
 * frequency-code range.
 */
#include "widgets/RangeSelection.h"

#include <algorithm>
#include <utility>

namespace zid::widgets {
namespace {

/// Frequency codes are 16-bit in the meter; the widened end must stay below the largest one.
constexpr int kLargestCode = 65535;

}  // namespace

int ClampMinViewMHz(int mhz) {
    return std::clamp(mhz, kMinViewLowestMHz, kMinViewHighestMHz);
}

int ClampMaxViewMHz(int mhz) {
    return std::clamp(mhz, kMaxViewLowestMHz, kMaxViewHighestMHz);
}

int TViewLimits::ClampMin(int mhz, int maxMHz) const {
    mhz = std::clamp(mhz, MinLowest, MinHighest);
    // Example with KeepApart, limits 0..400 and maxMHz 200: 450 is first held at 400, then at 190
    // by the step below the upper bound.
    return KeepApart ? std::max(MinLowest, std::min(mhz, maxMHz - kViewStepMHz)) : mhz;
}

int TViewLimits::ClampMax(int mhz, int minMHz) const {
    mhz = std::clamp(mhz, MaxLowest, MaxHighest);
    return KeepApart ? std::min(MaxHighest, std::max(mhz, minMHz + kViewStepMHz)) : mhz;
}

TRangeSelection TRangeSelection::FromDrag(int downCode, int upCode) {
    int start = downCode;
    // Only the end is held at 0 or above.
    int end = std::max(upCode, 0);
    if (start > end)
        std::swap(start, end);
    // Example: down 1000, up 800 gives 800..1000; 200 codes is too narrow, and 800 + 512 = 1312
    // stays below 65535, so the end becomes 1312.
    if (end - start < kNarrowestSelection) {
        if (start + kNarrowestSelection < kLargestCode)
            end = start + kNarrowestSelection;
        else
            start = end - kNarrowestSelection;
    }
    return {start, end};
}

}  // namespace zid::widgets
