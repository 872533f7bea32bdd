#pragma once
#include <optional>
#include <string>

#include "widgets/SpectrumSlot.h"

/// Texts of the spectrum display's read-outs, in the current language: the pointer strip and the
/// status bar panels 3 (cursor frequency), 4 (curve values at the cursor) and 7 (pointer pair).
namespace zid::widgets {

/// A frequency code as MHz in fixed(4, 1): 9000 gives "900.0".
std::string FrequencyText(int code);

/// A pointer's value read-out, "1834:2210:917"; a missing value shows as " - ". An empty slot
/// (a code outside the image) reads as three missing values.
std::string PointerValuesText(const std::optional<TSpectrumSlot>& slot);

/// Status panel 7: "dF=12.0 MHz  |  F2/F1=1.01  |  Fmid=906.0 MHz"; the ratio is left out when
/// either pointer stands at code 0.
std::string PointerPairText(int code1, int code2, int language);

/// Status panel 3: "F=905.3 MHz".
std::string CursorFrequencyText(int code, int language);

/// Status panel 4: "AMP: 1834:2210:917", with "NO" for each missing value ("NO:NO:NO" when the
/// falling wave is missing and the other two too).
std::string CursorValuesText(const std::optional<TSpectrumSlot>& slot, int language);

}  // namespace zid::widgets
