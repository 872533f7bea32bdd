/*
 * Checks FindResonance's position, bandwidth and quality for every method against values worked
 * out independently from synthetic dips with straight flanks. For each entry of kCurves,
 * ExpectedFor uses FirstFork to find the fork window and ForkMethodPosition to derive each
 * method's position from the flanks. Then the band level's crossings give the bandwidth, and
 * frequency over bandwidth gives the quality. Further tests pin down the fork condition, one-point
 * and flat minima, staying within the curve under extreme settings, an unknown method and
 * SearchLevel's rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SyntheticCurves.h"
#include "lirast/ResonanceSearch.h"

using namespace zid::lirast;
using namespace lirasttest;

namespace {

// One curve shape with the outcome the search should reach on it.
struct CurveCase {
    const char* name;
    int points;
    std::vector<Dip> dips;
    int forkDip;  ///< the dip the fork lands on; -1 when no window makes a fork
    // The window width passed to the search and to FirstFork.
    uint16_t width;
    // Any noise widens the position tolerance to one point and skips the band and quality checks.
    int noise = 0;
    bool bandOnCurve = true;  ///< both crossings of the band level lie on the curve
};

// The "flat bottom" dip is level from point 99 to 101, while "resonance at the curve's end" puts
// the minimum on the last point, so no window fits around it.
const CurveCase kCurves[] = {
    {"clean resonance", 201, {VDip(100, 1000, 100, 60)}, 0, 30},
    {"two minima, the second deeper", 241, {VDip(60, 2400, 30, 30), VDip(170, 1000, 100, 60)}, 0, 30},
    {"two equal minima", 241, {VDip(60, 1000, 100, 60), VDip(170, 1000, 100, 60)}, 0, 30},
    {"flat bottom", 201, {{99, 101, 1000, 100, 60}}, 0, 30},
    {"resonance at the curve's end", 101, {VDip(100, 1000, 100, 60)}, -1, 30},
    {"dip cut off by the curve's end", 101, {VDip(90, 1000, 100, 40)}, 0, 10, 0, false},
    {"four points", 4, {VDip(2, 1000, 500, 500)}, -1, 2},
    {"noise", 201, {VDip(100, 1000, 100, 60)}, 0, 30, 15},
};

// A field left empty means the result must not report that value.
struct Expected {
    std::optional<double> position;
    std::optional<double> bandwidth;
    std::optional<double> quality;
};

/// Vertex of the parabola through (m - 1, y1), (m, y2), (m + 1, y3).
double ParabolaVertex(double m, double y1, double y2, double y3) {
    const double dl = 1, dr = -1;  // m minus the neighbours' positions
    // This is three-point parabolic interpolation with the neighbours at offsets ±1; for 1100,
    // 1000 and 1060 the numerator is 40 and the denominator is -160, so the vertex lies 0.125
    // right of m.
    return m - 0.5 * (dl * dl * (y2 - y3) - dr * dr * (y2 - y1)) / (dl * (y2 - y3) - dr * (y2 - y1));
}

/// The resonance each method should report, from the dip's flanks.
double ForkMethodPosition(int method, const Dip& dip, const Fork& fork, double yL) {
    // Depth is measured down from the level at the fork's left end, not from kTop.
    const double depth = yL - dip.bottom;
    // The half level drops by half the depth rounded down, so a depth of 1101 gives a drop of 550.
    const double halfLevel = yL - std::floor(depth / 2);
    // This is the middle of the top chord, which runs from the fork's left end to the right
    // flank's crossing at the same level.
    const double topMiddle = (fork.left + dip.RightAt(yL)) / 2;
    const double halfMiddle = (dip.LeftAt(halfLevel) + dip.RightAt(halfLevel)) / 2;
    // This is the level of the lower of the two points next to a one-point bottom.
    const double neighbourLevel = dip.bottom + std::min(dip.sL, dip.sR);
    switch (method) {
        case 1:
        case 2:
            return topMiddle;
        case 3:
            return dip.leftEnd;
        case 4:  // the chords lie on the flanks, so they meet where the flanks' lines meet
            // For the flat dip (99 to 101, slopes 100 and 60) this gives (9900 + 6060) / 160 =
            // 99.75.
            return (dip.sL * dip.leftEnd + dip.sR * dip.rightEnd) / (dip.sL + dip.sR);
        case 5:
            // Method 5 mirrors the top chord's middle about the half-depth chord's middle.
            return halfMiddle + (halfMiddle - topMiddle);
        case 7:
            // Only a one-point bottom gets the parabola; a flat bottom falls through to the
            // neighbour-level chord used by method 6.
            if (dip.leftEnd == dip.rightEnd)
                return ParabolaVertex(dip.leftEnd, dip.LevelAt(dip.leftEnd - 1), dip.bottom,
                                      dip.LevelAt(dip.leftEnd + 1));
            [[fallthrough]];
        default:
            return (dip.LeftAt(neighbourLevel) + dip.RightAt(neighbourLevel)) / 2;
    }
}

Expected ExpectedFor(const CurveCase& c, int method, const std::vector<uint16_t>& y) {
    Expected expected;
    if (method == 0) {
        // min_element returns the first of equal minima, so two equal dips resolve to the earlier
        // one.
        expected.position = std::min_element(y.begin(), y.end()) - y.begin();
        return expected;
    }
    const std::optional<Fork> fork = FirstFork(y, c.width, 100, 1500);
    // This confirms that the case's forkDip claim agrees with FirstFork on the generated levels.
    EXPECT_EQ(fork.has_value(), c.forkDip >= 0);
    if (!fork || c.forkDip < 0)
        return expected;
    const Dip& dip = c.dips[static_cast<size_t>(c.forkDip)];
    expected.position = ForkMethodPosition(method, dip, *fork, y[static_cast<size_t>(fork->left)]);
    // Method 2 reports no band, and a cut-off dip has a band crossing outside the curve, so both
    // stop at the position.
    if (method == 2 || !c.bandOnCurve)
        return expected;
    const double bandLevel = kTop - 0.707 * (kTop - dip.bottom);
    expected.bandwidth = (dip.RightAt(bandLevel) - dip.LeftAt(bandLevel)) * kStepMHz;
    // Methods 4 and 5 take the quality from the dip's left end rather than from their reported
    // position; the quotient is rounded to a whole number, for example 60 / 1.56267 = 38.4 gives
    // 38.
    const double q = method == 4 || method == 5 ? dip.leftEnd : *expected.position;
    expected.quality = std::nearbyint((kFirstMHz + q * kStepMHz) / *expected.bandwidth);
    return expected;
}

TEST(FindResonance, EachMethodOnTheSyntheticCurves) {
    for (const CurveCase& c : kCurves)
        for (uint16_t method = 0; method < kMethodCount; ++method) {
            SCOPED_TRACE(std::string(c.name) + ", method " + std::to_string(method));
            const std::vector<uint16_t> y = Levels(c.points, c.dips, c.noise);
            const TResonanceResult result = FindResonance(Curve(y), {method, c.width, 100, 1500});
            // A curve shorter than kMinSearchPoints is not searched at all and yields neither a
            // position nor lines.
            if (c.points < kMinSearchPoints) {
                EXPECT_FALSE(result.Searched);
                EXPECT_FALSE(result.Position);
                EXPECT_TRUE(result.Lines.Empty());
                continue;
            }
            ASSERT_TRUE(result.Searched);
            const Expected expected = ExpectedFor(c, method, y);
            ASSERT_EQ(result.Position.has_value(), expected.position.has_value());
            if (!expected.position)
                continue;
            const double tolerance = c.noise > 0 ? 1.0 : 1e-9;
            EXPECT_NEAR(*result.Position, *expected.position, tolerance);
            // Frequency must always be the position converted through the curve's first frequency
            // and step.
            EXPECT_NEAR(*result.Frequency, kFirstMHz + *result.Position * kStepMHz, 1e-9);
            if (c.noise > 0)
                continue;
            ASSERT_EQ(result.Bandwidth.has_value(), expected.bandwidth.has_value());
            if (expected.bandwidth) {
                EXPECT_NEAR(*result.Bandwidth, *expected.bandwidth, 1e-9);
                EXPECT_EQ(result.Quality, expected.quality);
            }
        }
}

TEST(FindResonance, ForkNeedsTheRightEndNotLowerAndLessThanUnHorzAbove) {
    struct Case {
        const char* name;
        std::vector<uint16_t> levels;
        uint16_t width;
        uint16_t unHorz;
        int forkLeft;  ///< -1: no fork
    };
    // A deep, narrow dip on a falling slope: every window around it ends lower than it starts.
    std::vector<uint16_t> falling;
    // The slope falls 10 counts per point, with one 500-count point at 50, so every 30-point
    // window ends 300 lower than it starts.
    for (int k = 0; k < 100; ++k)
        falling.push_back(static_cast<uint16_t>(k == 50 ? 500 : 3000 - 10 * k));
    // The right end must be at least level with the left and less than unHorz above it: 10 above
    // with unHorz 10 fails and 9 above passes; a width of 5 on 5 points leaves no window at all.
    const Case cases[] = {
        {"right end 10 above", {1000, 500, 1010, 1010, 1010}, 2, 10, -1},
        {"right end 9 above", {1000, 500, 1009, 1010, 1010}, 2, 10, 0},
        {"right end level", {1000, 500, 1000, 1010, 1010}, 2, 10, 0},
        {"right end lower", {1000, 500, 999, 999, 999}, 2, 1500, -1},
        {"deep dip narrower than the width on a falling slope", falling, 30, 1500, -1},
        {"width beyond the curve", {1000, 500, 1000, 1000, 1000}, 5, 1500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Method 3 reports a position exactly when a fork exists, so Position tracks HasFork here.
        const TResonanceResult result = FindResonance(Curve(c.levels), {3, c.width, 100, c.unHorz});
        EXPECT_EQ(result.Record.HasFork(), c.forkLeft >= 0);
        EXPECT_EQ(result.Position.has_value(), c.forkLeft >= 0);
        if (c.forkLeft >= 0) {
            EXPECT_EQ(result.Record.L, c.forkLeft);
            EXPECT_EQ(result.Record.R, c.forkLeft + c.width);
        }
    }
}

TEST(FindResonance, OnePointAndFlatMinima) {
    // Equal neighbours: the parabola's vertex is the minimum itself.
    const auto symmetric = FindResonance(Curve(Levels(201, {VDip(100, 1000, 80, 80)})), {7, 30, 100, 1500});
    ASSERT_TRUE(symmetric.Position);
    EXPECT_EQ(*symmetric.Position, 100.0);
    EXPECT_EQ(symmetric.Record.hl, 80);
    EXPECT_EQ(symmetric.Record.hr, 80);
    // Three equal bottom points: the chord at the lower neighbour's level, centred on its middle.
    const Dip flat{99, 101, 1000, 100, 60};
    const auto flatResult = FindResonance(Curve(Levels(201, {flat})), {6, 30, 100, 1500});
    EXPECT_EQ(flatResult.Record.hl, 0);
    EXPECT_EQ(flatResult.Record.lc, 1060);
    EXPECT_EQ(flatResult.Record.la, 1060);
    EXPECT_NEAR(flatResult.Record.xa, flat.LeftAt(1060), 1e-9);
    EXPECT_EQ(flatResult.Record.xc, 102);
}

TEST(FindResonance, StaysOnTheCurveWithExtremeSettings) {
    const std::vector<uint16_t> y = Levels(60, {VDip(30, 1000, 100, 100)});
    // Widths of 0, 1, 59, 60 and 65535 cover windows inside, filling and beyond the 60-point
    // curve, together with zero and maximum depths and unHorz values.
    const TMinimumFinderSettings settings[] = {
        {0, 0, 0, 0},      {0, 0, 0, 65535},     {0, 1, 0, 65535},      {0, 2, 1, 65535},   {0, 59, 0, 65535},
        {0, 60, 0, 65535}, {0, 65535, 0, 65535}, {0, 40, 65535, 65535}, {0, 30, 100, 1500}, {0, 4, 0, 1},
    };
    // An 8-point flat curve has no minimum to find but still has to be searched without leaving
    // its range.
    const std::vector<uint16_t> flat(8, 700);
    for (const auto& curveLevels : {y, flat})
        for (TMinimumFinderSettings s : settings)
            for (s.Method = 0; s.Method < kMethodCount; ++s.Method) {
                SCOPED_TRACE("method " + std::to_string(s.Method) + " width " + std::to_string(s.Width) +
                             " depth " + std::to_string(s.MinDepth));
                const TResonanceResult result = FindResonance(Curve(curveLevels), s);
                ASSERT_TRUE(result.Searched);
                const double last = static_cast<double>(curveLevels.size() - 1);
                if (result.Position) {
                    EXPECT_GE(*result.Position, 0);
                    EXPECT_LE(*result.Position, last);
                }
                if (result.Quality) {
                    EXPECT_TRUE(std::isfinite(*result.Quality));
                }
            }
}

TEST(FindResonance, UnknownMethodDoesNothing) {
    // A method number outside the list is not searched and draws nothing.
    const auto result = FindResonance(Curve(Levels(201, {VDip(100, 1000, 100, 60)})), {8, 30, 100, 1500});
    EXPECT_FALSE(result.Searched);
    EXPECT_TRUE(result.Lines.Empty());
}

TEST(SearchLevel, RoundsAndHoldsTo16Bits) {
    // Halves round to even (1.5 to 2, 2.5 to 2), negatives and NaN give 0, and values above 65535
    // are held at 65535.
    const std::pair<double, uint16_t> cases[] = {{0, 0},   {-5, 0},        {1.49, 1},      {1.5, 2},
                                                 {2.5, 2}, {65535, 65535}, {70000, 65535}, {NAN, 0}};
    for (const auto& [value, level] : cases)
        EXPECT_EQ(SearchLevel(value), level) << value;
}

}  // namespace
