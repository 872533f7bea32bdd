/*
 * Tests a spectrum built from chunks of three-channel points. Each ApplyChunk call gives a start
 * frequency, an offset counted in steps, a step, a point count and the values, and returns the
 * index range it touched and whether it appended. Points are matched by frequency: a chunk over
 * frequencies already held replaces their values in place, and new frequencies go on the end.
 */
#include "denvola/ChunkSpectrum.h"

#include <gtest/gtest.h>

#include <vector>

namespace zid::denvola {
namespace {

/// `count` points whose channel c of point v is base + 10 × v + c.
std::vector<uint16_t> ChunkValues(int count, int base) {
    // For example, ChunkValues(2, 200) gives 200, 201, 202, 210, 211, 212.
    std::vector<uint16_t> values;
    for (int v = 0; v < count; ++v)
        for (int c = 0; c < 3; ++c)
            values.push_back(static_cast<uint16_t>(base + 10 * v + c));
    return values;
}

TEST(ChunkSpectrum, AChunkOnNewFrequenciesAppendsItsPointsAndMovesTheMarker) {
    TChunkSpectrum spectrum;
    EXPECT_EQ(spectrum.ApplyChunk(100000, 0, 20, 3, ChunkValues(3, 100)),
              (TChunkSpectrum::TChange{0, 3, true}));
    // Offset 3 at a 20 kHz step starts at 100060, past the last held point at 100040, so both
    // points are appended from index 3.
    EXPECT_EQ(spectrum.ApplyChunk(100000, 3, 20, 2, ChunkValues(2, 200)),
              (TChunkSpectrum::TChange{3, 2, true}));
    ASSERT_EQ(spectrum.Size(), 5);
    EXPECT_EQ(spectrum.KHz(0), 100000);
    EXPECT_EQ(spectrum.KHz(4), 100080);
    EXPECT_EQ(spectrum.Values(4), (TChunkSpectrum::TValues{210, 211, 212}));
    EXPECT_TRUE(spectrum.Ascending());
    // The marker spans the two points of the latest chunk: 100000 + 3 × 20 to 100000 + 4 × 20.
    EXPECT_EQ(spectrum.MarkerFirstKHz(), 100060);
    EXPECT_EQ(spectrum.MarkerLastKHz(), 100080);
}

TEST(ChunkSpectrum, TheNextSweepReplacesValuesInPlace) {
    TChunkSpectrum spectrum;
    spectrum.ApplyChunk(100000, 0, 20, 4, ChunkValues(4, 100));
    // Offset 1 hits 100020 and 100040, both held, so points 1 and 2 take the new values and points
    // 0 and 3 keep theirs.
    EXPECT_EQ(spectrum.ApplyChunk(100000, 1, 20, 2, ChunkValues(2, 500)),
              (TChunkSpectrum::TChange{1, 2, false}));
    ASSERT_EQ(spectrum.Size(), 4);
    EXPECT_EQ(spectrum.Values(0), (TChunkSpectrum::TValues{100, 101, 102}));
    EXPECT_EQ(spectrum.Values(1), (TChunkSpectrum::TValues{500, 501, 502}));
    EXPECT_EQ(spectrum.Values(2), (TChunkSpectrum::TValues{510, 511, 512}));
    EXPECT_EQ(spectrum.Values(3), (TChunkSpectrum::TValues{130, 131, 132}));
}

TEST(ChunkSpectrum, ReplacingStopsAtTheLastPointAndAppendsTheRest) {
    TChunkSpectrum spectrum;
    spectrum.ApplyChunk(0, 0, 10, 3, ChunkValues(3, 100));
    // Offset 2 covers 20, 30 and 40 kHz: 20 is held and replaced, 30 and 40 are new and appended,
    // and the change is flagged as appending.
    EXPECT_EQ(spectrum.ApplyChunk(0, 2, 10, 3, ChunkValues(3, 700)), (TChunkSpectrum::TChange{2, 3, true}));
    ASSERT_EQ(spectrum.Size(), 5);
    EXPECT_EQ(spectrum.Values(2), (TChunkSpectrum::TValues{700, 701, 702}));
    EXPECT_EQ(spectrum.KHz(4), 40);
    EXPECT_EQ(spectrum.Values(4), (TChunkSpectrum::TValues{720, 721, 722}));
}

TEST(ChunkSpectrum, EmptyOrShortChunksAddNothingBeyondTheirValues) {
    struct Case {
        int count;
        size_t values;
        int expectedSize;
    };
    // Only whole triples count: 6 values give 2 of 5 points, while a zero or negative count takes
    // nothing even with values present.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 9, 0}, Case{-1, 9, 0}, Case{5, 6, 2}, Case{41, 123, 41}}) {
        TChunkSpectrum spectrum;
        std::vector<uint16_t> values(c.values, 7);
        spectrum.ApplyChunk(0, 0, 10, c.count, values);
        EXPECT_EQ(spectrum.Size(), c.expectedSize) << c.count << " points, " << c.values << " values";
        EXPECT_EQ(spectrum.HasMarker(), c.expectedSize > 0);
    }
}

TEST(ChunkSpectrum, ClearForgetsPointsMarkerAndFrequencies) {
    TChunkSpectrum spectrum;
    spectrum.ApplyChunk(0, 5, 10, 2, ChunkValues(2, 1));
    spectrum.ApplyChunk(0, 0, 10, 2, ChunkValues(2, 1));
    // The chunk at 50 kHz came first, so 0 and 10 kHz are appended after it and the order is no
    // longer ascending.
    EXPECT_FALSE(spectrum.Ascending());
    spectrum.Clear();
    EXPECT_TRUE(spectrum.Empty());
    EXPECT_FALSE(spectrum.HasMarker());
    EXPECT_TRUE(spectrum.Ascending());
    // The frequency seen before the clear is new again: appended, not replaced.
    EXPECT_EQ(spectrum.ApplyChunk(0, 5, 10, 1, ChunkValues(1, 9)), (TChunkSpectrum::TChange{0, 1, true}));
}

}  // namespace
}  // namespace zid::denvola
