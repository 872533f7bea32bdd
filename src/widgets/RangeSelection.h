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

/// The limits a display's view bounds keep, in MHz: the station's spin edits by default.
struct TViewLimits {
    int MinLowest = kMinViewLowestMHz;
    int MinHighest = kMinViewHighestMHz;
    int MaxLowest = kMaxViewLowestMHz;
    int MaxHighest = kMaxViewHighestMHz;
    /// Each bound stays at least one step (kViewStepMHz) from the other, so the bounds are never
    /// reversed or equal; otherwise the display mends such bounds itself.
    bool KeepApart = false;

    /// The lower bound within its limits and, when kept apart, a step below `maxMHz`.
    int ClampMin(int mhz, int maxMHz) const;
    /// The upper bound within its limits and, when kept apart, a step above `minMHz`.
    int ClampMax(int mhz, int minMHz) const;
    bool operator==(const TViewLimits&) const = default;
};

/// The manager's view spin edits: 0..400 and 200..1400 MHz, a step apart.
inline constexpr TViewLimits kManagerViewLimits{0, 400, 200, 1400, true};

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
