#pragma once
#include <string>

namespace zid::platform {

/// The text as a user typed it: blanks around it are ignored, an optional sign, decimal digits.
/// Throws ConvertError ("'x' is not a valid integer value") otherwise or when out of int range.
int StrToInt(const std::string& text);
/// As StrToInt, with the current decimal separator and an optional exponent ("1,5E3").
/// Throws ConvertError ("'x' is not a valid floating point value").
double StrToFloat(const std::string& text);

/// Non-throwing forms for settings files: `fallback` when the text does not convert.
int StrToIntDef(const std::string& text, int fallback);
double StrToFloatDef(const std::string& text, double fallback);

/// Shortest text that reads back to the same value, with the current decimal separator
/// (settings files and logs store reals this way).
std::string FloatToStr(double value);

std::string Trim(const std::string& text);

}  // namespace zid::platform
