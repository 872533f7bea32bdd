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

TRangeSelection TRangeSelection::FromDrag(int downCode, int upCode) {
    int start = downCode;
    int end = std::max(upCode, 0);
    if (start > end)
        std::swap(start, end);
    if (end - start < kNarrowestSelection) {
        if (start + kNarrowestSelection < kLargestCode)
            end = start + kNarrowestSelection;
        else
            start = end - kNarrowestSelection;
    }
    return {start, end};
}

}  // namespace zid::widgets
