#pragma once
#include <cstdint>
#include <string>

#include "denvola/ManagerReadouts.h"

/// The scan range as the user types it and as the meter holds it, without a window.
namespace zid::denvola {

/// The typed range in MHz quantised the way the meter holds it: the step in whole kHz, the bottom
/// moved to the nearest multiple of the step, the top to the nearest whole number of steps above
/// the typed bottom. Throws platform::ConvertError for a text that is not a number, and
/// platform::RangeError, with its text in `language`, for a step of 0 or beyond 65.535 MHz, a
/// negative bottom, a top not above the bottom, a start index or step count beyond 65535, or a top
/// beyond the meter's 32-bit kHz. Nothing is written anywhere before all of this has held.
TScanRange TypedScanRange(const std::string& bottom, const std::string& top, const std::string& step,
                          int language);

/// round((stepCount + 1) × (digitizeDelay + 18) × 0.1) ms: every point of a sweep takes 1.8 ms
/// plus the extra digitising delay (register 264, 0.1 ms).
int64_t SweepMilliseconds(uint16_t stepCount, uint16_t digitizeDelay);
/// "Размер спектра= " points " точек" in `language`.
std::string SpectrumSizeText(uint16_t stepCount, int language);
/// "Время развертки= " ms " мс" in `language`.
std::string SweepTimeText(uint16_t stepCount, uint16_t digitizeDelay, int language);

}  // namespace zid::denvola
