/*
 * Checks a current-output moisture range that is given in codes of 0.01 %. Each end must be at
 * most kLargestCode, and the minimum must be strictly below the maximum. Any failure throws
 * platform::RangeError with a message in the caller's language; the field is named by its entry in
 * message table T1.
 */
#include "meter1/ValueRanges.h"

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "common/SuiteTexts.h"
#include "platform/Errors.h"

namespace zid::meter1 {
namespace {

// These are entries in message table T1 and serve as field names in the error texts.
constexpr int kMinimalMoisture = 46;      // "Minimal moisture"
constexpr int kMaximalMoisture = 47;      // "Maximal moisture"
constexpr uint16_t kLargestCode = 10000;  ///< 100 %

// Shows a code as a percentage for the error text: 2550 is divided by 100 to 25.5 before FixedText
// formats it.
std::string Percent(uint16_t code) {
    return common::FixedText(code / 100.0, 9, 2);
}

// Only the upper end needs checking, since a uint16_t cannot be negative. The message gets the
// field name, the value and the limits 0 and 100 %.
void CheckEnd(uint16_t code, int field, int language) {
    if (code <= kLargestCode)
        return;
    throw platform::RangeError(
        common::FormatText(common::SuiteMessage(common::SuiteText::ValueOutOfRange, language),
                           {common::MessageText(common::MessageTable::T1, field, language), Percent(code),
                            Percent(0), Percent(kLargestCode)}));
}

}  // namespace

void CheckCurrentOutput(uint16_t minimumCode, uint16_t maximumCode, int language) {
    CheckEnd(minimumCode, kMinimalMoisture, language);
    CheckEnd(maximumCode, kMaximalMoisture, language);
    // Equal ends are refused as well: 5000 and 5000 throw ValueNotBelow.
    if (minimumCode >= maximumCode)
        throw platform::RangeError(
            common::FormatText(common::SuiteMessage(common::SuiteText::ValueNotBelow, language),
                               {common::MessageText(common::MessageTable::T1, kMinimalMoisture, language),
                                common::MessageText(common::MessageTable::T1, kMaximalMoisture, language)}));
}

}  // namespace zid::meter1
