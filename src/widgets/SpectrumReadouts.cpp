/*
 * Builds the texts of the spectrum read-outs from a slot's three curve values and from frequency
 * codes. ValuesOf turns an empty slot into three kNoValue entries, and Readable then counts
 * kNoValue as missing, like any value above kLargestReadableValue. The unit, the label and the
 * missing-value word come from message table T1 in the requested language.
 */
#include "widgets/SpectrumReadouts.h"

#include <cstdlib>

#include "common/MessageTables.h"
#include "common/NumberText.h"

namespace zid::widgets {
namespace {

using common::FixedText;

// Entries of table T1: the unit after frequencies, the label before the falling value and the word
// for a missing value.
constexpr int kMHz = 0;
constexpr int kAmp = 127;
constexpr int kNo = 128;

std::string T1(int entry, int language) {
    return common::MessageText(common::MessageTable::T1, entry, language);
}

bool Readable(uint16_t value) {
    return value <= kLargestReadableValue;
}

/// Falling, reflected, attenuation; all missing for a code outside the image.
struct TCurveValues {
    uint16_t Falling = kNoValue;
    uint16_t Reflected = kNoValue;
    uint16_t Attenuation = kNoValue;
};

TCurveValues ValuesOf(const std::optional<TSpectrumSlot>& slot) {
    if (!slot)
        return {};
    return {slot->Falling, slot->Reflected, slot->Attenuation};
}

}  // namespace

std::string FrequencyText(int code) {
    return FixedText(code / 10.0, 4, 1);
}

std::string PointerValuesText(const std::optional<TSpectrumSlot>& slot) {
    const TCurveValues values = ValuesOf(slot);
    std::string text = Readable(values.Falling) ? std::to_string(values.Falling) : " - ";
    text += Readable(values.Reflected) ? ":" + std::to_string(values.Reflected) : ": - ";
    text += Readable(values.Attenuation) ? ":" + std::to_string(values.Attenuation) : ": - ";
    return text;
}

std::string PointerPairText(int code1, int code2, int language) {
    const std::string mhz = " " + T1(kMHz, language);
    // Codes 9000 and 9120 give dF=12.0 MHz from |−120| / 10, F2/F1=1.01 from 9120 / 9000, and
    // Fmid=906.0 MHz from 18120 / 20. Skipping the ratio on a zero code keeps it from dividing by
    // zero.
    std::string text = "dF=" + FixedText(std::abs(code1 - code2) / 10.0, 4, 1) + mhz;
    if (code1 != 0 && code2 != 0)
        text += "  |  F2/F1=" + FixedText(static_cast<double>(code2) / code1, 3, 2);
    text += "  |  Fmid=" + FixedText((code1 + code2) / 20.0, 4, 1) + mhz;
    return text;
}

std::string CursorFrequencyText(int code, int language) {
    return "F=" + FrequencyText(code) + " " + T1(kMHz, language);
}

std::string CursorValuesText(const std::optional<TSpectrumSlot>& slot, int language) {
    const TCurveValues values = ValuesOf(slot);
    const std::string no = T1(kNo, language);
    // The amplitude label goes only with the falling value, so a missing falling value reads as
    // the bare missing word.
    std::string text =
        Readable(values.Falling) ? T1(kAmp, language) + ": " + std::to_string(values.Falling) : no;
    text += ":" + (Readable(values.Reflected) ? std::to_string(values.Reflected) : no);
    text += ":" + (Readable(values.Attenuation) ? std::to_string(values.Attenuation) : no);
    return text;
}

}  // namespace zid::widgets
