/*
 * Tests TSpectrumPoints, a list of frequency points that each carry three channel values.
 * ApplyChunk takes a start frequency in kHz, a step, a point count and a flat list of three values
 * per point. Points whose frequency is already held are replaced in place, and the rest are
 * appended. The TChange it returns gives the first index touched, the number of points and whether
 * the list grew. Ascending tracks whether the frequencies are in order, and Clear, Assign and Near
 * work on the same list.
 */
#include "widgets/SpectrumPoints.h"

#include <gtest/gtest.h>

#include <vector>

namespace zid::widgets {
namespace {

using TChange = TSpectrumPoints::TChange;

/// `count` points whose channel c of point v is base + 10 × v + c.
std::vector<uint16_t> ChunkValues(int count, int base) {
    // Values are point-major: a count of 2 with base 200 gives 200, 201, 202, 210, 211, 212.
    std::vector<uint16_t> values;
    for (int v = 0; v < count; ++v)
        for (int c = 0; c < 3; ++c)
            values.push_back(static_cast<uint16_t>(base + 10 * v + c));
    return values;
}

TSpectrumPoint Point(int64_t kHz, int base) {
    return {kHz, static_cast<uint16_t>(base), static_cast<uint16_t>(base + 1),
            static_cast<uint16_t>(base + 2)};
}

TEST(SpectrumPoints, AChunkOnNewFrequenciesAppendsItsPoints) {
    TSpectrumPoints points;
    // The first chunk fills 100000, 100020 and 100040. The second starts on the next step, so it
    // lands at index 3, and At(4) is its second point, whose first value is 210.
    EXPECT_EQ(points.ApplyChunk(100000, 20, 3, ChunkValues(3, 100)), (TChange{0, 3, true}));
    EXPECT_EQ(points.ApplyChunk(100060, 20, 2, ChunkValues(2, 200)), (TChange{3, 2, true}));
    ASSERT_EQ(points.Size(), 5);
    EXPECT_EQ(points.At(0), Point(100000, 100));
    EXPECT_EQ(points.At(4), Point(100080, 210));
    EXPECT_TRUE(points.Ascending());
}

TEST(SpectrumPoints, TheNextSweepReplacesValuesInPlace) {
    TSpectrumPoints points;
    points.ApplyChunk(100000, 20, 4, ChunkValues(4, 100));
    // The chunk starts on the frequency of index 1, so points 1 and 2 are replaced, the size stays
    // 4 and the list does not grow.
    EXPECT_EQ(points.ApplyChunk(100020, 20, 2, ChunkValues(2, 500)), (TChange{1, 2, false}));
    ASSERT_EQ(points.Size(), 4);
    EXPECT_EQ(points.At(0), Point(100000, 100));
    EXPECT_EQ(points.At(1), Point(100020, 500));
    EXPECT_EQ(points.At(2), Point(100040, 510));
    EXPECT_EQ(points.At(3), Point(100060, 130));
}

TEST(SpectrumPoints, ReplacingNeverPassesTheLastPointAndAppendsTheRest) {
    TSpectrumPoints points;
    points.ApplyChunk(0, 10, 3, ChunkValues(3, 100));
    // Starting on the last point, one value is replaced and two are appended, and the list is
    // reported as grown.
    EXPECT_EQ(points.ApplyChunk(20, 10, 3, ChunkValues(3, 700)), (TChange{2, 3, true}));
    ASSERT_EQ(points.Size(), 5);
    EXPECT_EQ(points.At(2), Point(20, 700));
    EXPECT_EQ(points.At(3), Point(30, 710));
    EXPECT_EQ(points.At(4), Point(40, 720));
    EXPECT_TRUE(points.Ascending());
}

TEST(SpectrumPoints, EmptyOrShortChunksAddNothingBeyondTheirValues) {
    struct Case {
        int count;
        size_t values;
        int expectedSize;
    };
    // A zero or negative count adds nothing. Six values for five points make only 2 points, and
    // 123 values exactly fill 41.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 9, 0}, Case{-1, 9, 0}, Case{5, 6, 2}, Case{41, 123, 41}}) {
        TSpectrumPoints points;
        std::vector<uint16_t> values(c.values, 7);
        const TChange change = points.ApplyChunk(0, 10, c.count, values);
        EXPECT_EQ(points.Size(), c.expectedSize) << c.count << " points, " << c.values << " values";
        EXPECT_EQ(change.Count, c.expectedSize);
    }
}

TEST(SpectrumPoints, ClearForgetsPointsAndFrequencies) {
    TSpectrumPoints points;
    points.ApplyChunk(50, 10, 2, ChunkValues(2, 1));
    // A chunk below the points already held is appended after them, which breaks the order.
    points.ApplyChunk(0, 10, 2, ChunkValues(2, 1));
    EXPECT_FALSE(points.Ascending());
    points.Clear();
    EXPECT_TRUE(points.Empty());
    EXPECT_TRUE(points.Ascending());
    // The frequency held before the clear is new again: appended, not replaced.
    EXPECT_EQ(points.ApplyChunk(50, 10, 1, ChunkValues(1, 9)), (TChange{0, 1, true}));
}

TEST(SpectrumPoints, AssignedPointsKeepTheirOrderAndAChunkReplacesThem) {
    TSpectrumPoints points;
    // Assign keeps the order it is given, and later chunks still find their points by frequency.
    points.Assign({Point(900000, 1), Point(900025, 2), Point(900050, 3)});
    EXPECT_TRUE(points.Ascending());
    EXPECT_EQ(points.ApplyChunk(900025, 25, 1, ChunkValues(1, 40)), (TChange{1, 1, false}));
    EXPECT_EQ(points.At(1), Point(900025, 40));
    points.Assign({Point(900050, 3), Point(900000, 1)});
    EXPECT_FALSE(points.Ascending());
    EXPECT_EQ(points.At(0), Point(900050, 3));
}

TEST(SpectrumPoints, NearFindsTheClosestPointWithinTheTolerance) {
    for (const bool ascending : {true, false}) {
        TSpectrumPoints points;
        if (ascending)
            points.Assign({Point(900000, 1), Point(900025, 2), Point(900100, 3)});
        else
            points.Assign({Point(900100, 3), Point(900000, 1), Point(900025, 2)});
        // The tolerance is 50 kHz. 900030 picks 900025 (5 away), 899960 picks 900000 (40 away),
        // and 900200 and 899900 are both 100 away from the nearest point, so they find none. This
        // holds whichever way the points are ordered.
        EXPECT_EQ(points.Near(900030, 50)->KHz, 900025) << ascending;
        EXPECT_EQ(points.Near(900090, 50)->KHz, 900100) << ascending;
        EXPECT_EQ(points.Near(899960, 50)->KHz, 900000) << ascending;
        EXPECT_FALSE(points.Near(900200, 50)) << ascending;
        EXPECT_FALSE(points.Near(899900, 50)) << ascending;
    }
    EXPECT_FALSE(TSpectrumPoints().Near(0, 50));
}

}  // namespace
}  // namespace zid::widgets
