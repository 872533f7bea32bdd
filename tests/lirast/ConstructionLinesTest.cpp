/*
 * Checks the construction-line series that FindResonance attaches to its result for each search
 * method on one synthetic V-shaped dip. DrawnSeries reduces a result to the set of series that
 * hold any points, which is compared per method. Further tests require an empty set when no fork
 * window exists and compare line end points with the crossings, chords and centres that follow
 * from the dip's straight flanks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SyntheticCurves.h"
#include "lirast/ResonanceSearch.h"

using namespace zid::lirast;
using namespace lirasttest;

namespace {

using S = LineSeries;

// Every series index from 0 to kLineSeriesCount - 1 is checked, and empty series are left out of
// the set.
std::set<S> DrawnSeries(const TConstructionLines& lines) {
    std::set<S> drawn;
    for (int k = 0; k < kLineSeriesCount; ++k)
        if (!lines[static_cast<S>(k)].empty())
            drawn.insert(static_cast<S>(k));
    return drawn;
}

// Converts a point position to MHz; for example, point 100 is 50 + 100 * 0.1 = 60 MHz.
double F(double position) {
    return kFirstMHz + position * kStepMHz;
}

// The dip sits at point 100 with a bottom of 1000; its left flank falls 100 counts per point and
// its right flank rises 60.
const Dip kDip = VDip(100, 1000, 100, 60);

// The settings are method, width 30, minimum depth 100 and unHorz 1500, in the field order of
// TMinimumFinderSettings.
TResonanceResult Search(uint16_t method, const Dip& dip = kDip) {
    return FindResonance(Curve(Levels(201, {dip})), {method, 30, 100, 1500});
}

TEST(ConstructionLines, SeriesEachMethodDraws) {
    // Indexed by method number; method 0 uses no fork and draws only the resonance marker.
    const std::set<S> expected[kMethodCount] = {
        {S::ResonanceMarker},
        {S::ForkEnds, S::TopChord, S::ResonanceMarker, S::Band},
        {S::TopChord, S::ResonanceMarker},
        {S::ForkEnds, S::ResonanceMarker, S::Band},
        {S::ForkEnds, S::TopChord, S::ResonanceMarker, S::HalfDepthChord, S::LeftChord, S::RightChord,
         S::Band},
        {S::ForkEnds, S::TopChord, S::ResonanceMarker, S::HalfDepthChord, S::CentreLine, S::Band},
        {S::ForkEnds, S::TopChord, S::ResonanceMarker, S::Band},
        {S::ForkEnds, S::TopChord, S::ResonanceMarker, S::LeftChord, S::Band},
    };
    for (uint16_t method = 0; method < kMethodCount; ++method)
        EXPECT_EQ(DrawnSeries(Search(method).Lines), expected[method]) << "method " << method;
}

TEST(ConstructionLines, NothingWithoutAFork) {
    // With only 101 points the dip's minimum is the last point, so no 30-point window fits around
    // it; method 0 is skipped because it needs no fork.
    const std::vector<uint16_t> y = Levels(101, {VDip(100, 1000, 100, 60)});
    for (uint16_t method = 1; method < kMethodCount; ++method)
        EXPECT_TRUE(FindResonance(Curve(y), {method, 30, 100, 1500}).Lines.Empty()) << method;
}

TEST(ConstructionLines, FollowTheShape) {
    const TResonanceResult top = Search(1);
    const TSearchRecord& r = top.Record;
    const double yL = r.yL;
    EXPECT_EQ(top.Lines[S::ForkEnds], (std::vector<TLinePoint>{{F(r.L), yL}, {F(r.R), r.yR}}));
    const auto& chord = top.Lines[S::TopChord];
    ASSERT_EQ(chord.size(), 2u);
    EXPECT_EQ(chord[0], (TLinePoint{F(r.L), yL}));
    // The top chord runs level from the fork's left end to where the right flank climbs back to
    // that same level.
    EXPECT_NEAR(chord[1].Frequency, F(kDip.RightAt(yL)), 1e-9);
    EXPECT_EQ(chord[1].Level, yL);
    EXPECT_EQ(top.Lines[S::ResonanceMarker],
              (std::vector<TLinePoint>{{*top.Frequency, 1000}, {*top.Frequency, r.yR}}));
    // For this dip the band level is 3000 - 0.707 * 2000 = 1586.
    const double bandLevel = kTop - 0.707 * (kTop - 1000);
    const auto& band = top.Lines[S::Band];
    ASSERT_EQ(band.size(), 2u);
    EXPECT_NEAR(band[0].Frequency, F(kDip.LeftAt(bandLevel)), 1e-9);
    EXPECT_NEAR(band[1].Frequency, F(kDip.RightAt(bandLevel)), 1e-9);
    EXPECT_NEAR(band[0].Level, bandLevel, 1e-9);

    EXPECT_EQ(Search(0).Lines[S::ResonanceMarker], (std::vector<TLinePoint>{{F(100), 1020}, {F(100), 995}}));

    // The chord method's chords run 1 MHz past the resonance along the flanks.
    const TResonanceResult chords = Search(4);
    const double f = *chords.Frequency;
    EXPECT_NEAR(chords.Lines[S::LeftChord].back().Frequency, f + 1, 1e-9);
    // With a 0.1 MHz step there are 10 points per MHz, so 1 MHz past the resonance the left
    // flank's line has fallen 100 * 10 = 1000 counts to level 0, and the right flank's line sits
    // at 1000 - 600 = 400.
    const double pointsPerMHz = 1 / kStepMHz;
    EXPECT_NEAR(chords.Lines[S::LeftChord].back().Level, 1000 - 100 * pointsPerMHz, 1e-6);
    EXPECT_NEAR(chords.Lines[S::RightChord].front().Frequency, F(kDip.RightAt(chords.Record.yL)), 1e-9);
    EXPECT_NEAR(chords.Lines[S::RightChord].back().Frequency, f - 1, 1e-9);
    EXPECT_NEAR(chords.Lines[S::RightChord].back().Level, 1000 - 60 * pointsPerMHz, 1e-6);
    EXPECT_NEAR(chords.Lines[S::ResonanceMarker].front().Level, 1000 - 60 * pointsPerMHz, 1e-6);

    // The parabola passes through the minimum and both neighbours.
    const TResonanceResult vertex = Search(7);
    const auto& parabola = vertex.Lines[S::LeftChord];
    // 401 samples at 0.01-point spacing cover points 98 to 102; the parabola through (99, 1100),
    // (100, 1000) and (101, 1060) is 1000 + 80d² - 20d, which gives 1360 at d = -2 (sample 0).
    ASSERT_EQ(parabola.size(), 401u);
    for (const auto& [index, level] : {std::pair{100, 1100.0}, {200, 1000.0}, {300, 1060.0}, {0, 1360.0}})
        EXPECT_NEAR(parabola[static_cast<size_t>(index)].Level, level, 1e-9) << index;
    EXPECT_NEAR(parabola.front().Frequency, F(98), 1e-9);
    EXPECT_NEAR(parabola.back().Frequency, F(102), 1e-9);
}

}  // namespace
