#pragma once
#include <string>

namespace zid::common {

/// fixed(P, D): `value` rounded to at most `precision` significant digits (halves away from zero,
/// on the decimal value as written, so 2.675 gives 2.68), shown with `decimals` decimals and the
/// current decimal separator; digits beyond the precision show as zeros (fixed(4, 2) of 123.456
/// is "123.50").
std::string FixedText(double value, int precision, int decimals);

/// Replaces the decimal separator that is not the system's by the system's, in place: with ","
/// every "." becomes ","; with "." every "," becomes "."; any other separator leaves the text.
void NormalizeDecimal(std::string& text);

}  // namespace zid::common
