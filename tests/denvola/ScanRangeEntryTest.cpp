// The scan range as typed and as the meter holds it, and the edit guard of the setup dialogs.
#include "denvola/setup/ScanRangeEntry.h"

#include <gtest/gtest.h>

#include "common/SuiteTexts.h"
#include "denvola/setup/EditFlags.h"
#include "platform/Errors.h"
#include "platform/LocaleFormats.h"

namespace zid::denvola {
namespace {

constexpr int kEnglish = 0;
constexpr int kRussian = 1;

class ScanRangeEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LocaleFormats formats;
        formats.decimalSeparator = ',';
        platform::SetCurrentLocale(formats);
    }
    void TearDown() override { platform::SetCurrentLocale(platform::LocaleFormats{}); }

    // Runs TypedScanRange in English and returns the text of the RangeError it throws, or
    // "(taken)" when the range is accepted. Exceptions of other types pass through to the test.
    static std::string RangeError(const std::string& bottom, const std::string& top,
                                  const std::string& step) {
        try {
            TypedScanRange(bottom, top, step, kEnglish);
        } catch (const platform::RangeError& error) {
            return error.what();
        }
        return "(taken)";
    }
};

TEST_F(ScanRangeEntryTest, TheRangeIsQuantisedToTheStep) {
    struct Case {
        const char *bottom, *top, *step;
        TScanRange range;
    };
    // A range is {bottom in steps, steps from bottom to top, step in kHz}. For 200–1000 MHz at 0.1
    // MHz the step is 100 kHz, the bottom is 200000 / 100 = 2000 steps, and the top is (1000000 −
    // 200000) / 100 = 8000 steps above it. For "200,07" the bottom rounds 2000.7 to 2001, and the
    // top is (300000 − 200070) / 100 = 999.3, so 999.
    const Case cases[] = {
        {"200,000", "1000,000", "0,100", {2000, 8000, 100}},
        {"200.000", "1000.000", "0.100", {2000, 8000, 100}},  // either separator
        {"200,03", "300", "0,1", {2000, 1000, 100}},          // bottom to the nearest multiple of the step
        {"200,07", "300", "0,1", {2001, 999, 100}},           // top: whole steps above the typed bottom
        {"200,05", "300", "0,1", {2000, 1000, 100}},          // halves to even: 2000.5 steps
        {"200,15", "300", "0,1", {2002, 998, 100}},           // 2001.5 steps
        {"0", "65,535", "0,001", {0, 65535, 1}},              // the widest a step of 1 kHz can sweep
        {"10", "10,5", "0,25", {40, 2, 250}},
        {"200", "1000", "0,1004", {2000, 8000, 100}},  // the step in whole kHz first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedScanRange(c.bottom, c.top, c.step, kEnglish), c.range)
            << c.bottom << " " << c.top << " " << c.step;
    }
}

TEST_F(ScanRangeEntryTest, ARangeTheMeterCannotHoldIsRefusedWithItsReason) {
    using common::SuiteText;
    EXPECT_EQ(RangeError("200", "1000", "0"), common::SuiteMessage(SuiteText::ScanStepZero, kEnglish));
    EXPECT_EQ(RangeError("200", "1000", "0,0004"), common::SuiteMessage(SuiteText::ScanStepZero, kEnglish))
        << "a step that rounds to 0 kHz";
    EXPECT_EQ(RangeError("200", "1000", "65,536"), "Step: 65,536 is outside the range 0,001 to 65,535.");
    EXPECT_EQ(RangeError("1000", "200", "0,1"), "Bottom must be below Top.");
    EXPECT_EQ(RangeError("200", "200,05", "0,1"), "Bottom must be below Top.") << "half a step is no step";
    // The bottom limit is 65535 steps of the 0.1 MHz step, which is 6553,500 MHz.
    EXPECT_EQ(RangeError("-1", "200", "0,1"), "Bottom: -1 is outside the range 0,000 to 6553,500.");
    // From 0 to 65,536 MHz at 1 kHz is 65536 steps, one more than the 65535 of the widest accepted
    // case. A bottom of 65536 steps, in the next check, gets the same message.
    EXPECT_EQ(RangeError("0", "65,536", "0,001"),
              common::SuiteMessage(SuiteText::ScanRangeTooWide, kEnglish));
    EXPECT_EQ(RangeError("65,536", "70", "0,001"),
              common::SuiteMessage(SuiteText::ScanRangeTooWide, kEnglish));
    EXPECT_EQ(RangeError("1e300", "2e300", "1"), common::SuiteMessage(SuiteText::ScanRangeTooWide, kEnglish));
    // 65535 steps of 65.535 MHz from 65535 steps up end beyond the meter's 32-bit kHz.
    EXPECT_EQ(RangeError("4294836,225", "8589672,45", "65,535"),
              "Top: 8589672,45 is outside the range 0,000 to 4294967,295.");
    EXPECT_THROW(TypedScanRange("abc", "1000", "0", kEnglish), platform::ConvertError)
        << "a text that is no number is named before the step is judged";
    // An empty step is a conversion failure, not the zero-step message.
    EXPECT_THROW(TypedScanRange("200", "1000", "", kEnglish), platform::ConvertError);
}

TEST_F(ScanRangeEntryTest, SizeAndSweepTimeFollowTheStepCountAndTheDelay) {
    // The sweep covers steps + 1 points, each taking 1.8 ms plus a tenth of a millisecond per unit
    // of delay, with halves rounded to even. Delay 7 gives 2.5 ms per point, and 65536 points at
    // 11.8 ms give 773324.8, returned as 773325.
    EXPECT_EQ(SweepMilliseconds(8000, 0), 14402);  // 8001 × 1.8 ms = 14401.8
    EXPECT_EQ(SweepMilliseconds(0, 0), 2);         // 1.8
    EXPECT_EQ(SweepMilliseconds(4, 7), 12);        // 5 × 2.5 ms = 12.5: halves to even
    EXPECT_EQ(SweepMilliseconds(2, 7), 8);         // 7.5 to even 8
    EXPECT_EQ(SweepMilliseconds(65535, 100), 773325);
    EXPECT_EQ(SpectrumSizeText(8000, kEnglish), "Spectrum size= 8001 points");
    EXPECT_EQ(SpectrumSizeText(8000, kRussian), "Размер спектра= 8001 точек");
    EXPECT_EQ(SweepTimeText(8000, 0, kRussian), "Время развертки= 14402 мс");
    EXPECT_EQ(SpectrumSizeText(65535, kEnglish), "Spectrum size= 65536 points");
}

// Saved returns one token per save. An acknowledgement of an older save, or of any save followed
// by a later edit, does not end the change. Opened drops an outstanding save, so that Shows holds
// again.
TEST(EditFlagsTest, OnlyTheLatestSaveEndsPendingAndAnEditStaysAnEdit) {
    TEditFlags flags;
    EXPECT_TRUE(flags.Shows());
    flags.Edited();
    EXPECT_FALSE(flags.Shows());
    const unsigned first = flags.Saved();
    EXPECT_FALSE(flags.Editing());
    EXPECT_TRUE(flags.Pending());
    const unsigned second = flags.Saved();
    EXPECT_FALSE(flags.Acknowledged(first)) << "the second save is still on its way";
    EXPECT_TRUE(flags.Pending());
    flags.Edited();
    EXPECT_FALSE(flags.Acknowledged(second)) << "typed after the save: still editing";
    EXPECT_FALSE(flags.Pending());
    flags.Opened();
    EXPECT_TRUE(flags.Shows());
    flags.Saved();
    flags.Opened();
    EXPECT_TRUE(flags.Shows()) << "opening forgets a write that never came back";
}

}  // namespace
}  // namespace zid::denvola
