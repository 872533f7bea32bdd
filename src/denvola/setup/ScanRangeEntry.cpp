/*
 * Turns the typed bottom, top and step of a scan into the start index, step count and step the
 * meter holds, and formats the size and duration of a sweep. TypedScanRange converts all three
 * texts before judging any, then checks them in a fixed order. Each failure throws
 * platform::RangeError worded in the given language.
 */
#include "denvola/setup/ScanRangeEntry.h"

#include "common/MessageTables.h"
#include "common/SuiteTexts.h"
#include "meter2/ValueText.h"
#include "platform/Errors.h"

namespace zid::denvola {
namespace {

using common::SuiteText;

constexpr int kBottom = 34;  // "Bottom"
constexpr int kTop = 35;     // "Top"
constexpr int kStep = 36;    // "Step"
constexpr int64_t kLargestCode = 0xFFFF;
constexpr int64_t kLargestKHz = 0xFFFFFFFF;  ///< frequencies are 32-bit kHz in the meter

std::string Caption(int entry, int language) {
    return common::MessageText(common::MessageTable::T1, entry, language);
}

// Names the field by its caption and gives the allowed range as kHz text; [[noreturn]] lets
// callers go on without a return.
[[noreturn]] void OutOfRange(int field, const std::string& typed, int64_t lowKHz, int64_t highKHz,
                             int language) {
    throw platform::RangeError(common::FormatText(
        common::SuiteMessage(SuiteText::ValueOutOfRange, language),
        {Caption(field, language), typed, meter2::KHzText(lowKHz), meter2::KHzText(highKHz)}));
}

// A zero step has its own message; above 65535 kHz, the error gives 1 to 65535 as the range.
int64_t StepKHz(const std::string& step, int language) {
    const uint32_t kiloHertz = meter2::KHzCode(step);
    if (kiloHertz == 0)
        throw platform::RangeError(common::SuiteMessage(SuiteText::ScanStepZero, language));
    if (kiloHertz > kLargestCode)
        OutOfRange(kStep, step, 1, kLargestCode, language);
    return kiloHertz;
}

}  // namespace

// Example with a 500 kHz step: bottom 10 and top 20 give 10000 and 20000 kHz, so startSteps and
// rangeSteps are both 20. Since 40 × 500 = 20000 kHz fits, the result is {20, 20, 500}.
TScanRange TypedScanRange(const std::string& bottom, const std::string& top, const std::string& step,
                          int language) {
    // Every text is converted before any is judged: a text that is no number is named first.
    const double bottomKHz = meter2::TextValue(bottom) * 1000;
    const double topKHz = meter2::TextValue(top) * 1000;
    const int64_t s = StepKHz(step, language);
    if (bottomKHz < 0)
        OutOfRange(kBottom, bottom, 0, kLargestCode * s, language);
    const double startSteps = bottomKHz / static_cast<double>(s);
    const double rangeSteps = (topKHz - bottomKHz) / static_cast<double>(s);
    // Judged before rounding, so that a range of any size gets the same words.
    if (startSteps >= kLargestCode + 0.5 || rangeSteps >= kLargestCode + 0.5)
        throw platform::RangeError(common::SuiteMessage(SuiteText::ScanRangeTooWide, language));
    // Half a step or less rounds to no step at all (0.5 to the even 0).
    if (rangeSteps <= 0.5)
        throw platform::RangeError(
            common::FormatText(common::SuiteMessage(SuiteText::ValueNotBelow, language),
                               {Caption(kBottom, language), Caption(kTop, language)}));
    const int64_t a = meter2::RoundScaled(startSteps, 0);
    const int64_t n = meter2::RoundScaled(rangeSteps, 0);
    // int64_t holds the product: a and n up to 65535 each, times s up to 65535.
    if ((a + n) * s > kLargestKHz)
        OutOfRange(kTop, top, 0, kLargestKHz, language);
    return {static_cast<uint16_t>(a), static_cast<uint16_t>(n), static_cast<uint16_t>(s)};
}

int64_t SweepMilliseconds(uint16_t stepCount, uint16_t digitizeDelay) {
    // Counts in tenths of a millisecond and rounds half to even. stepCount 4 with delay 13 gives 5
    // × 31 = 155 tenths, 15 rest 5, odd, so 16 ms; stepCount 4 with delay 3 gives 105, 10 rest 5,
    // even, so 10 ms.
    const int64_t tenths = (int64_t{stepCount} + 1) * (int64_t{digitizeDelay} + 18);
    int64_t whole = tenths / 10;
    const int64_t rest = tenths % 10;
    if (rest > 5 || (rest == 5 && whole % 2 == 1))
        ++whole;
    return whole;
}

std::string SpectrumSizeText(uint16_t stepCount, int language) {
    // int arithmetic, so stepCount 65535 gives 65536 points instead of wrapping.
    return common::FormatText(common::SuiteMessage(SuiteText::ScanSpectrumSize, language),
                              {std::to_string(int{stepCount} + 1)});
}

std::string SweepTimeText(uint16_t stepCount, uint16_t digitizeDelay, int language) {
    return common::FormatText(common::SuiteMessage(SuiteText::ScanSweepTime, language),
                              {std::to_string(SweepMilliseconds(stepCount, digitizeDelay))});
}

}  // namespace zid::denvola
