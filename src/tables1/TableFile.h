#pragma once
#include <string>
#include <string_view>

#include "tables1/CalibrationSet.h"
#include "tables1/TableFileResult.h"

/// The calibration table file (*.csv): for each table an "F" header line with the temperature in
/// kelvin, then 15 row lines "row;k;moisture", with the locale's list and decimal separators and
/// CR LF line ends.
namespace zid::tables1 {

/// The separator the table files are written with: the locale's list separator, unless it could
/// stand inside a number or a line.
char TableFileSeparator();

/// The file's text for the whole set.
std::string TableFileText(const TCalibrationSet& set);
/// Writes the set atomically (a temporary file renamed into place); throws platform::FileError.
void WriteTableFile(const std::string& path, const TCalibrationSet& set);

/// Reads up to four blocks into tables 1, 2, ... of `set`. A block is taken only when it is
/// complete, so tables keep their contents up to the first error; tables beyond the file's blocks
/// keep theirs without error. The checksum and the flag are recomputed whatever happens. Throws
/// platform::ConvertError for a text that is not a number, platform::RangeError for a number no
/// 32-bit code holds.
TTableFileResult ReadTableText(std::string_view text, TCalibrationSet& set, int language);
/// ReadTableText on the decoded file (UTF-8, or Windows-1251 from older installations); throws
/// platform::FileError when the file cannot be read.
TTableFileResult ReadTableFile(const std::string& path, TCalibrationSet& set, int language);

}  // namespace zid::tables1
