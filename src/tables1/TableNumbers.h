#pragma once
#include <cstdint>
#include <string>

namespace zid::tables1 {

/// A number typed into the table editor or read from a table file: "." and "," both count as the
/// decimal separator, whatever the user's locale says. Throws platform::ConvertError naming the
/// text as it was given.
double ReadDecimal(const std::string& text);

/// round(value × scale) as a table code: halves go to the even neighbour, as the meter's original
/// software rounds, so a set typed in here gets the checksum (and description key) it got there.
/// Throws platform::RangeError naming `text` when the code does not fit 32 bits.
int32_t ScaledCode(double value, double scale, const std::string& text);

class TCalibrationTable;

/// Every value of table `n` checked against what its meter register holds (temperature 0..65535
/// K, k and moisture codes 0..65535), so that nothing wraps on its way to the meter. Throws
/// platform::RangeError naming the table, the row, the field and its range.
void CheckRegisterRanges(const TCalibrationTable& table, int n, int language);
/// "table n, row r: " + `reason` (row 0: the table's header line), in `language`.
std::string TableRowText(int n, int row, const std::string& reason, int language);

}  // namespace zid::tables1
