#pragma once

namespace zid::widgets {

/// Limits and step of the two view spin edits, in MHz (a frequency code is 0.1 MHz).
inline constexpr int kMinViewLowestMHz = 0;
inline constexpr int kMinViewHighestMHz = 600;
inline constexpr int kMaxViewLowestMHz = 100;
inline constexpr int kMaxViewHighestMHz = 2000;
inline constexpr int kViewStepMHz = 10;
inline constexpr int kCodesPerMHz = 10;
/// A range selection narrower than this many codes is widened to it.
inline constexpr int kNarrowestSelection = 512;

int ClampMinViewMHz(int mhz);
int ClampMaxViewMHz(int mhz);

/// A horizontal range dragged with the mouse, in frequency codes, and the view it becomes.
struct TRangeSelection {
    int StartCode = 0;
    int EndCode = 0;

    /// Ordered start to end, the end not below 0, and at least kNarrowestSelection codes wide.
    static TRangeSelection FromDrag(int downCode, int upCode);
    /// The bounds the view spin edits take, in whole MHz (rounded down) within their limits.
    int MinViewMHz() const { return ClampMinViewMHz(StartCode / kCodesPerMHz); }
    int MaxViewMHz() const { return ClampMaxViewMHz(EndCode / kCodesPerMHz); }

    bool operator==(const TRangeSelection&) const = default;
};

}  // namespace zid::widgets
