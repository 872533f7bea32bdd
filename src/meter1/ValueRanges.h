#pragma once
#include <cstdint>

namespace zid::meter1 {

/// The current-output moisture range (registers 27, 28, in 0.01 %) as the meter takes it: each
/// end within 0..100 %, the minimum below the maximum. A meter refuses anything else, and a job
/// would then send it again and again. Throws platform::RangeError naming the field and the range
/// in `language`.
void CheckCurrentOutput(uint16_t minimumCode, uint16_t maximumCode, int language);

}  // namespace zid::meter1
