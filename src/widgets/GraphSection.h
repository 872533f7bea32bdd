#pragma once
#include <vector>

#include "platform/IniFile.h"
#include "widgets/GraphPoint.h"

/// The moisture graph's section of a configuration file: section "Graph", key "G" + n for the
/// n-th point (from 0), value "ms,code": the time in milliseconds and the moisture in hundredths
/// of a percent, both rounded integers ("G0=125,1234" is 0.125 s and 12.34 %).
namespace zid::widgets {

inline constexpr char kGraphSection[] = "Graph";

/// Writes the points as keys G0, G1, ...; keys of an older, longer graph beyond them stay.
void WriteGraphSection(platform::IniFile& ini, const std::vector<TGraphPoint>& points);

/// Appends the section's points to `points` in the order the file lists their keys. A key or
/// value that is not a number (a value must be two integers separated by a comma) throws
/// platform::ConvertError; the points before it are already in `points`.
void ReadGraphSection(const platform::IniFile& ini, std::vector<TGraphPoint>& points);

}  // namespace zid::widgets
