/*
 * Tests the spectrum smoothing helpers on plain data. MovingAverage is checked on small arrays,
 * ScanCodes picks which image codes form the scan channel, and SmoothSpectrum uses both to average
 * the chosen channels of a live image after copying it to a backup. RestoreSmoothing brings that
 * backup back, refused smoothing must leave both images alone, and the parameters go to and from
 * the settings record. The fixture holds a register vector whose only set registers are the three
 * scan registers, plus the live and backup images.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "common/StationSettings.h"
#include "korvel/SpectrumSmoothing.h"
#include "meter1/RegisterMap.h"

namespace zid::korvel {
namespace {

using meter1::kNoValue;
using meter1::TSpectrumImage;
namespace reg = meter1::reg;

/// A meter image with a scan range and a spectrum filled along it.
struct SmoothingFixture : testing::Test {
    std::vector<uint16_t> registers = std::vector<uint16_t>(reg::kRegisterCount, 0);
    TSpectrumImage live;
    TSpectrumImage backup;

    void SetScan(int start, int end, int step) {
        registers[reg::ScanStart] = static_cast<uint16_t>(start);
        registers[reg::ScanEnd] = static_cast<uint16_t>(end);
        registers[reg::ScanStep] = static_cast<uint16_t>(step);
    }
    /// Attenuation values along the scan; reflected and falling wave get fixed marks.
    void Fill(int start, int step, const std::vector<uint16_t>& attenuation) {
        for (size_t i = 0; i < attenuation.size(); ++i) {
            const int code = start + static_cast<int>(i) * step;
            // Points are listed as code, falling, reflected and attenuation, so every filled point
            // has falling 1000 and reflected 2000.
            live[code] = {static_cast<uint16_t>(code), 1000, 2000, attenuation[i]};
        }
    }
    std::vector<uint16_t> Attenuation(int start, int step, int count) const {
        std::vector<uint16_t> values;
        for (int i = 0; i < count; ++i)
            values.push_back(live[start + i * step].Attenuation);
        return values;
    }
    // The factor acts as the half width: the refusal messages ask for 11 points for factor 5 and 3
    // for factor 1, that is 2 × factor + 1.
    TSmoothingResult Smooth(int factor, bool att = true, bool refl = false, bool fall = false) {
        return SmoothSpectrum(registers, {factor, att, refl, fall}, live, backup);
    }
};

std::vector<uint16_t> Ramp(int count) {
    std::vector<uint16_t> values(static_cast<size_t>(count));
    std::iota(values.begin(), values.end(), uint16_t{0});
    return values;
}

// The sum is divided as integers, so these expected values truncate the same way as the averages
// they check.
uint16_t Mean(const std::vector<uint16_t>& values, int first, int last) {
    int sum = 0;
    for (int i = first; i <= last; ++i)
        sum += values[static_cast<size_t>(i)];
    return static_cast<uint16_t>(sum / (last - first + 1));
}

TEST(MovingAverage, TableOfArrays) {
    struct Case {
        const char* name;
        std::vector<uint16_t> in;
        int halfWidth;
        std::vector<uint16_t> out;
    };
    // Edge points take the first or last full window, and empty slots are left out of each window.
    // For {kNoValue, 300, 600, 900} with half width 1, index 1 gets (300 + 600) / 2 = 450, and
    // index 3 takes the last window 1..3, giving 600.
    const std::vector<Case> cases = {
        {"flat stays flat", {700, 700, 700, 700, 700, 700}, 2, {700, 700, 700, 700, 700, 700}},
        {"a step is smoothed",
         {0, 0, 0, 0, 1000, 1000, 1000, 1000},
         1,
         {0, 0, 0, 333, 666, 1000, 1000, 1000}},
        {"integer division truncates", {1, 1, 2}, 1, {1, 1, 1}},
        {"exactly one window: every point its mean", {10, 20, 30, 40, 50}, 2, {30, 30, 30, 30, 30}},
        {"half width 0 keeps the values", {5, 9, 1}, 0, {5, 9, 1}},
        {"full 12-bit values do not overflow",
         {4095, 4095, 4095, 4095, 4095},
         2,
         {4095, 4095, 4095, 4095, 4095}},
        {"an empty slot is left out and stays empty",
         {100, 100, kNoValue, 400, 400},
         1,
         {100, 100, kNoValue, 400, 400}},
        {"an empty slot at the edge", {kNoValue, 300, 600, 900}, 1, {kNoValue, 450, 600, 600}},
        {"fewer points than the window: unchanged", {1, 2, 3, 4}, 2, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> values = c.in;
        MovingAverage(values, c.halfWidth);
        EXPECT_EQ(values, c.out) << c.name;
    }
}

TEST(MovingAverage, EdgesTakeTheFirstAndLastFullWindow) {
    // Factor 5 on 100 points: 0..4 take the mean of 0..10, 95..99 that of 89..99.
    const std::vector<uint16_t> ramp = [] {
        std::vector<uint16_t> v;
        for (int i = 0; i < 100; ++i)
            v.push_back(static_cast<uint16_t>(i * i % 997));
        return v;
    }();
    std::vector<uint16_t> values = ramp;
    ASSERT_TRUE(MovingAverage(values, 5));
    // Index 5 is the first whose own window is full, so indices 0 to 5 all share the mean of
    // 0..10.
    for (int j = 0; j <= 5; ++j)
        EXPECT_EQ(values[j], Mean(ramp, 0, 10)) << j;
    for (int j = 94; j <= 99; ++j)
        EXPECT_EQ(values[j], Mean(ramp, 89, 99)) << j;
    EXPECT_EQ(values[50], Mean(ramp, 45, 55));
    // Ten points are fewer than the 11-point window, so the call reports false.
    EXPECT_FALSE(MovingAverage(values = std::vector<uint16_t>(10, 1), 5));
}

TEST(ScanCodes, WalkTheScanRangeInsideTheImage) {
    struct Case {
        int start, end, step;
        std::vector<int> codes;
    };
    // The number of points is (end - start) / step: (9011 - 9000) / 3 = 3 gives 9000, 9003 and
    // 9006. A zero step or an end below start gives no codes.
    const std::vector<Case> cases = {
        {9000, 9010, 2, {9000, 9002, 9004, 9006, 9008}},  // (e - s) div d points: the end is not one
        {9000, 9011, 3, {9000, 9003, 9006}},
        {11997, 12010, 1, {11997, 11998, 11999}},  // codes beyond the image are not used
        {9010, 9000, 1, {}},                       // end below start: no points
        {9000, 9010, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> registers(reg::kRegisterCount, 0);
        registers[reg::ScanStart] = static_cast<uint16_t>(c.start);
        registers[reg::ScanEnd] = static_cast<uint16_t>(c.end);
        registers[reg::ScanStep] = static_cast<uint16_t>(c.step);
        EXPECT_EQ(ScanCodes(registers), c.codes) << c.start << ".." << c.end << " step " << c.step;
    }
}

// With factor 2 the window has five points. Index 50 averages 48..52: (2 × 100 + 3 × 600) / 5 =
// 400. Code 9001 lies between scan codes and must come through untouched.
TEST_F(SmoothingFixture, SmoothsOnlyTheSelectedChannelAlongTheScan) {
    SetScan(9000, 9200, 2);  // 100 points
    std::vector<uint16_t> step(100, 100);
    std::fill(step.begin() + 50, step.end(), 600);
    Fill(9000, 2, step);
    live[9001] = {9001, 1, 2, 3};  // between the scan codes: not part of the channel

    const TSmoothingResult result = Smooth(2);
    ASSERT_TRUE(result.Smoothed());
    EXPECT_EQ(result.Reason(0), "");
    EXPECT_EQ(result.Points, 100);
    const std::vector<uint16_t> smoothed = Attenuation(9000, 2, 100);
    EXPECT_EQ(smoothed[47], 100);
    EXPECT_EQ(smoothed[48], 200);  // (4 × 100 + 600) / 5
    EXPECT_EQ(smoothed[49], 300);
    EXPECT_EQ(smoothed[50], 400);
    EXPECT_EQ(smoothed[51], 500);
    EXPECT_EQ(smoothed[52], 600);
    EXPECT_EQ(live[9000].Falling, 1000);  // unchecked channels keep their values
    EXPECT_EQ(live[9000].Reflected, 2000);
    EXPECT_EQ(live[9001], (meter1::TSpectrumPoint{9001, 1, 2, 3}));
    EXPECT_EQ(backup[9000 + 2 * 50].Attenuation, 600);  // the backup holds the spectrum before
}

// Eleven points with factor 5 make exactly one window. Each channel becomes its mean: 105, 210 and
// 315. The code field is not averaged.
TEST_F(SmoothingFixture, EveryChannelWhenAllAreSelected) {
    SetScan(100, 111, 1);  // 11 points
    for (int code = 100; code < 111; ++code)
        live[code] = {static_cast<uint16_t>(code), static_cast<uint16_t>(code),
                      static_cast<uint16_t>(2 * code), static_cast<uint16_t>(3 * code)};
    ASSERT_TRUE(Smooth(5, true, true, true).Smoothed());
    for (int code = 100; code < 111; ++code)
        EXPECT_EQ(live[code], (meter1::TSpectrumPoint{static_cast<uint16_t>(code), 105, 210, 315})) << code;
}

// The backup is overwritten by each smoothing, so restoring brings back the state after the first
// pass, not the original.
TEST_F(SmoothingFixture, BackRestoresTheStateBeforeTheLastSmoothing) {
    SetScan(5000, 5060, 1);
    Fill(5000, 1, Ramp(60));
    for (int i = 0; i < 60; i += 7)
        live[5000 + i].Attenuation = 4000;  // spikes
    const TSpectrumImage original = live;
    ASSERT_TRUE(Smooth(3).Smoothed());
    const TSpectrumImage once = live;
    ASSERT_NE(once, original);
    ASSERT_TRUE(Smooth(3).Smoothed());
    ASSERT_NE(live, once);
    RestoreSmoothing(live, backup);
    EXPECT_EQ(live, once);
}

// The zero step case is reported as ZeroStep before any point count. The other two give
// ShortChannel with the points found and 2 × factor + 1 needed: 10 against 11, and 0 against 3.
TEST_F(SmoothingFixture, RefusedSmoothingChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        int start, end, step, factor;
        SmoothingOutcome outcome;
        const char* englishReason;
    };
    const std::vector<Case> cases = {
        {"zero step", 9000, 9100, 0, 5, SmoothingOutcome::ZeroStep,
         "Smoothing not done: the scan step is 0."},
        {"short channel", 9000, 9010, 1, 5, SmoothingOutcome::ShortChannel,
         "Smoothing not done: the scan range has 10 points, the smoothing window needs 11."},
        {"end below start", 9100, 9000, 1, 1, SmoothingOutcome::ShortChannel,
         "Smoothing not done: the scan range has 0 points, the smoothing window needs 3."},
    };
    Fill(9000, 1, Ramp(100));
    TSpectrumImage previousBackup;
    previousBackup[7] = {7, 7, 7, 7};  // a backup of an earlier smoothing must survive
    for (const Case& c : cases) {
        backup = previousBackup;
        SetScan(c.start, c.end, c.step);
        const TSpectrumImage before = live;
        const TSmoothingResult result = Smooth(c.factor, true, true, true);
        EXPECT_EQ(result.Outcome, c.outcome) << c.name;
        EXPECT_EQ(live, before) << c.name;
        EXPECT_EQ(backup, previousBackup) << c.name;
        EXPECT_EQ(result.Reason(0), c.englishReason) << c.name;
        // Only English is compared word for word; languages 1 to 3 just need some reason text.
        for (int language = 1; language < 4; ++language)
            EXPECT_FALSE(result.Reason(language).empty()) << c.name << " " << language;
    }
}

TEST(SmoothingParams, TravelWithTheSettingsRecord) {
    common::TNdxCfg cfg;
    common::DefaultConfig(cfg);
    EXPECT_EQ(SmoothingParamsOf(cfg), TSmoothingParams{});  // 5, attenuation only
    // Storing writes the four GlissFactor, GlissAtt, GlissReflect and GlissFalling fields. Reading
    // them back gives the same parameters.
    StoreSmoothingParams({17, false, true, true}, cfg);
    EXPECT_EQ(cfg.GlissFactor, 17);
    EXPECT_FALSE(cfg.GlissAtt);
    EXPECT_TRUE(cfg.GlissReflect);
    EXPECT_TRUE(cfg.GlissFalling);
    EXPECT_EQ(SmoothingParamsOf(cfg), (TSmoothingParams{17, false, true, true}));
}

}  // namespace
}  // namespace zid::korvel
