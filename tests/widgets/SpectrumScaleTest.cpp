/*
 * Checks the pure helpers behind the spectrum widget: the scale that maps tenth-of-MHz codes and
 * 12-bit counts to pixels, grid label values, snapping to the scan grid, turning a drag into view
 * bounds, reading slots out of the flat spectrum image, and the readout texts. Each test is table
 * driven or a short list of expectations, so the worked numbers below follow straight from the
 * expected values. The readout fixture resets the process-wide locale before and after each test
 * so that the comma-separator case cannot leak into other tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/LocaleFormats.h"
#include "widgets/RangeSelection.h"
#include "widgets/SpectrumReadouts.h"
#include "widgets/SpectrumScale.h"
#include "widgets/SpectrumSlot.h"

namespace zid::widgets {
namespace {

// One row of the coordinate table: a box and view with a zoom step, then one code with the column
// it must land on and one count with the row it must land on.
struct CoordinateCase {
    int width, height, viewMin, viewMax, zoom;
    int code, expectedX;
    int value, expectedY;
};

TEST(SpectrumScaleTest, MapsCodesAndCountsToPixels) {
    // The expected rows fit rounding (4095 − value) × pixels per count, for example (4095 − 3000)
    // × 600 / 4096 = 160.4 → 160 and (4095 − 500) × 600 / 4096 = 526.6 → 527; columns round too,
    // so 11999 / 12 = 999.9 gives 1000.
    const CoordinateCase cases[] = {
        // 1000 × 600 box over the whole image: 12 codes per pixel, 600/4096 pixels per count.
        {1000, 600, 0, 12000, 0, 0, 0, 4095, 0},
        {1000, 600, 0, 12000, 0, 6000, 500, 3000, 160},
        {1000, 600, 0, 12000, 0, 12000, 1000, 2048, 300},
        {1000, 600, 0, 12000, 0, 11999, 1000, 500, 527},
        // Count 0 would land on row 600; rows stop at H − 2.
        {1000, 600, 0, 12000, 0, 1, 0, 0, 598},
        // Zoom 6: only the top 64 counts are visible, 9.375 pixels per count.
        {1000, 600, 0, 12000, 6, 6000, 500, 4094, 9},
        {1000, 600, 0, 12000, 6, 6000, 500, 4063, 300},
        {1000, 600, 0, 12000, 6, 6000, 500, 4031, 598},
        {1000, 600, 0, 12000, 6, 6000, 500, 1000, 598},
        // Values above 4095 lie above the box and are clipped by the drawing.
        {1000, 600, 0, 12000, 6, 6000, 500, 5000, -8484},
        // A view from 100 to 200 MHz: one code per pixel, codes left of the view at negative x.
        {1000, 600, 1000, 2000, 0, 1500, 500, 4095, 0},
        {1000, 600, 1000, 2000, 0, 900, -100, 4095, 0},
    };
    // Each case builds its own scale, so no state carries over between rows.
    for (const auto& c : cases) {
        const TSpectrumScale scale(c.width, c.height, c.viewMin, c.viewMax, c.zoom);
        EXPECT_EQ(scale.X(c.code), c.expectedX) << "code " << c.code << " zoom " << c.zoom;
        EXPECT_EQ(scale.Y(c.value), c.expectedY) << "value " << c.value << " zoom " << c.zoom;
    }
}

// Code is checked as the inverse of X; in the narrow view one pixel is one code, so the round trip
// must give the exact code back, including both bounds.
TEST(SpectrumScaleTest, CodeUnderColumnInvertsX) {
    const TSpectrumScale whole(1000, 600, 0, 12000, 0);
    EXPECT_EQ(whole.Code(0), 0);
    EXPECT_EQ(whole.Code(500), 6000);
    EXPECT_EQ(whole.Code(1000), 12000);
    const TSpectrumScale narrow(1000, 600, 1000, 2000, 0);
    for (int code : {1000, 1234, 1999, 2000})
        EXPECT_EQ(narrow.Code(narrow.X(code)), code);
}

// Reversed bounds are swapped, and equal bounds are widened by 10 codes (one MHz, since codes are
// tenths of MHz) so the scale never divides by a zero span.
TEST(SpectrumScaleTest, ReversedOrEqualViewBoundsStillGiveAUsableScale) {
    EXPECT_EQ(EffectiveViewRange(1000, 6000), (TViewRange{1000, 6000}));
    EXPECT_EQ(EffectiveViewRange(6000, 1000), (TViewRange{1000, 6000}));
    EXPECT_EQ(EffectiveViewRange(3000, 3000), (TViewRange{3000, 3010}));

    // With the swapped range 1000..6000 there are 5 codes per pixel, so column 500 reads 1000 +
    // 2500 = 3500.
    const TSpectrumScale reversed(1000, 600, 6000, 1000, 0);
    EXPECT_EQ(reversed.X(1000), 0);
    EXPECT_EQ(reversed.X(6000), 1000);
    EXPECT_EQ(reversed.Code(500), 3500);

    // The widened 3000..3010 range puts 10 codes across 1000 pixels, so 3005 sits at the middle
    // column; InView accepts the widened upper end 3010 but not 3011.
    const TSpectrumScale equal(1000, 600, 3000, 3000, 0);
    EXPECT_EQ(equal.X(3005), 500);
    EXPECT_EQ(equal.Code(1000), 3010);
    EXPECT_TRUE(equal.InView(3000));
    EXPECT_FALSE(equal.InView(3011));
}

// A zero-sized box must still give a positive horizontal factor and Code(0) = 0 without dividing
// by zero; zoom is held in 0..kMaxZoom, so 9 and −3 come back as the limits.
TEST(SpectrumScaleTest, DegenerateBoxAndZoomAreHeldInRange) {
    const TSpectrumScale empty(0, 0, 0, 12000, 9);
    EXPECT_EQ(empty.Zoom(), kMaxZoom);
    EXPECT_GT(empty.Sx(), 0.0f);
    EXPECT_EQ(empty.Code(0), 0);  // no division by zero
    EXPECT_EQ(TSpectrumScale(100, 100, 0, 1000, -3).Zoom(), 0);
}

// Labels follow 4096 − (4 − line) × span / 4, with the visible span 4096 at zoom 0, 2048 at zoom 1
// and 64 at zoom 6, for example 4096 − 3 × 16 = 4048.
TEST(SpectrumScaleTest, GridLabelsFollowTheVisibleSpan) {
    EXPECT_EQ(GridLabelValue(0, 1), 1024);
    EXPECT_EQ(GridLabelValue(0, 2), 2048);
    EXPECT_EQ(GridLabelValue(0, 3), 3072);
    EXPECT_EQ(GridLabelValue(1, 2), 3072);
    EXPECT_EQ(GridLabelValue(6, 1), 4048);
    EXPECT_EQ(GridLabelValue(6, 2), 4064);
    EXPECT_EQ(GridLabelValue(6, 3), 4080);
}

// Snapping steps down from the scan start: 1000 + ⌊234 / 50⌋ × 50 = 1200; a code on the grid
// stays, and a zero step leaves the code untouched.
TEST(SpectrumScaleTest, CursorSnapsDownToTheScanGrid) {
    EXPECT_EQ(SnapToScanGrid(1234, 1000, 50), 1200);
    EXPECT_EQ(SnapToScanGrid(1250, 1000, 50), 1250);
    EXPECT_EQ(SnapToScanGrid(1234, 1000, 0), 1234);
}

// One drag from press code to release code, the ordered and widened bounds it must give, and the
// whole-MHz readings of those bounds.
struct SelectionCase {
    int down, up;
    TRangeSelection expected;
    int minMHz, maxMHz;
};

TEST(RangeSelectionTest, DragBecomesViewBounds) {
    // A span under 512 codes is widened to 512; the minimum reading tops out at 600 MHz and the
    // maximum reading stays within 100..2000 MHz, which the last three rows exercise. In the
    // 65200..65300 row the lower end moves down to 64788 instead of the upper end moving up.
    const SelectionCase cases[] = {
        {1000, 3000, {1000, 3000}, 100, 300},
        {3000, 1000, {1000, 3000}, 100, 300},  // dragged leftwards
        {1234, 5678, {1234, 5678}, 123, 567},  // rounded down to whole MHz
        {1200, 1236, {1200, 1712}, 120, 171},  // narrower than 512 codes: widened
        {100, -50, {0, 512}, 0, 100},          // end below 0; upper bound at its spin limit
        {65200, 65300, {64788, 65300}, 600, 2000},
        {7000, 9000, {7000, 9000}, 600, 900},  // lower bound at its spin limit
    };
    for (const auto& c : cases) {
        const TRangeSelection selection = TRangeSelection::FromDrag(c.down, c.up);
        EXPECT_EQ(selection, c.expected) << c.down << ".." << c.up;
        EXPECT_EQ(selection.MinViewMHz(), c.minMHz) << c.down << ".." << c.up;
        EXPECT_EQ(selection.MaxViewMHz(), c.maxMHz) << c.down << ".." << c.up;
    }
}

// The slot test reads four values per slot with the code first and the falling wave second, as the
// literal offsets 4 × 11999 and 4 × 11999 + 1 show.
TEST(SpectrumSlotTest, SlotsOutsideTheImageOrTheValuesHandedInReadAsMissing) {
    std::vector<uint16_t> image(kSpectrumSlots * kValuesPerSlot, kNoValue);
    image[4 * 11999] = 11999;
    image[4 * 11999 + 1] = 100;
    ASSERT_TRUE(SlotAt(image, 11999));
    EXPECT_EQ(SlotAt(image, 11999)->Falling, 100);
    EXPECT_FALSE(SlotAt(image, 12000));
    EXPECT_FALSE(SlotAt(image, -1));
    // A 10-value image holds slot 1 at values 4..7 but not slot 2, whose values 8..11 would pass
    // its end; an empty image yields no slot at all.
    const std::vector<uint16_t> shortImage(10, 0);
    EXPECT_TRUE(SlotAt(shortImage, 1));
    EXPECT_FALSE(SlotAt(shortImage, 2));  // its values would end past the span
    EXPECT_FALSE(SlotAt({}, 0));
}

// Code 12000 is still drawable while 12001 is not, and a missing falling wave alone makes the slot
// undrawable even when the other two values are present.
TEST(SpectrumSlotTest, DrawableNeedsACodeInTheImageAndAFallingWave) {
    EXPECT_TRUE((TSpectrumSlot{12000, 5, kNoValue, kNoValue}.IsDrawable()));
    EXPECT_FALSE((TSpectrumSlot{12001, 5, 5, 5}.IsDrawable()));
    EXPECT_FALSE((TSpectrumSlot{100, kNoValue, 5, 5}.IsDrawable()));
}

class SpectrumReadoutsTest : public testing::Test {
protected:
    // The locale is global state; resetting it on both sides keeps FrequencyTexts' comma locale
    // from reaching later tests.
    void SetUp() override { platform::SetCurrentLocale({}); }
    void TearDown() override { platform::SetCurrentLocale({}); }
};

TEST_F(SpectrumReadoutsTest, PointerValues) {
    // A value above 12000, like kNoValue, prints as " - ", and a default slot or no slot prints
    // three dashes.
    EXPECT_EQ(PointerValuesText(TSpectrumSlot{9000, 1834, 2210, 917}), "1834:2210:917");
    EXPECT_EQ(PointerValuesText(TSpectrumSlot{9000, kNoValue, 2210, 917}), " - :2210:917");
    EXPECT_EQ(PointerValuesText(TSpectrumSlot{9000, 12000, 12001, 5}), "12000: - :5");
    EXPECT_EQ(PointerValuesText(TSpectrumSlot{}), " - : - : - ");
    EXPECT_EQ(PointerValuesText(std::nullopt), " - : - : - ");
}

TEST_F(SpectrumReadoutsTest, CursorValuesSayNoForMissingValues) {
    // The "AMP: " prefix only appears when the falling value is present; the last argument picks
    // the language, 2 giving "NEIN" for each missing value.
    EXPECT_EQ(CursorValuesText(TSpectrumSlot{9000, 1834, 2210, 917}, 0), "AMP: 1834:2210:917");
    EXPECT_EQ(CursorValuesText(TSpectrumSlot{9000, 1834, kNoValue, 917}, 0), "AMP: 1834:NO:917");
    EXPECT_EQ(CursorValuesText(TSpectrumSlot{9000, 12001, 2210, 917}, 0), "NO:2210:917");
    EXPECT_EQ(CursorValuesText(std::nullopt, 0), "NO:NO:NO");
    EXPECT_EQ(CursorValuesText(std::nullopt, 2), "NEIN:NEIN:NEIN");
}

TEST_F(SpectrumReadoutsTest, FrequencyTexts) {
    // The text is the code divided by ten with one decimal: 9053 gives 905.3.
    EXPECT_EQ(FrequencyText(9000), "900.0");
    EXPECT_EQ(FrequencyText(9053), "905.3");
    EXPECT_EQ(FrequencyText(0), "0.0");
    EXPECT_EQ(CursorFrequencyText(9053, 0), "F=905.3 MHz");
    EXPECT_EQ(CursorFrequencyText(9053, 1), "F=905.3 МГц");
    // Only the decimal separator is changed, so the test shows CursorFrequencyText takes it from
    // the current locale.
    platform::LocaleFormats comma;
    comma.decimalSeparator = ',';
    platform::SetCurrentLocale(comma);
    EXPECT_EQ(CursorFrequencyText(9053, 0), "F=905,3 MHz");
}

TEST_F(SpectrumReadoutsTest, PointerPair) {
    // dF = |9120 − 9000| / 10 = 12.0, the ratio 912.0 / 900.0 = 1.013 → 1.01, and the middle
    // (900.0 + 912.0) / 2 = 906.0.
    EXPECT_EQ(PointerPairText(9000, 9120, 0), "dF=12.0 MHz  |  F2/F1=1.01  |  Fmid=906.0 MHz");
    // Distance is unsigned; the ratio is pointer 2 over pointer 1.
    EXPECT_EQ(PointerPairText(9120, 9000, 0), "dF=12.0 MHz  |  F2/F1=0.99  |  Fmid=906.0 MHz");
    // With a pointer at code 0 the ratio part is left out altogether, and the other two parts
    // still appear.
    EXPECT_EQ(PointerPairText(0, 5000, 0), "dF=500.0 MHz  |  Fmid=250.0 MHz");
    EXPECT_EQ(PointerPairText(5000, 0, 1), "dF=500.0 МГц  |  Fmid=250.0 МГц");
}

}  // namespace
}  // namespace zid::widgets
