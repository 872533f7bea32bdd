#pragma once
#include <string>
#include <string_view>
#include <vector>

/// The results table file: a header line and one line per measurement, fields split by one
/// delimiter, as the station and the manager log them (often extended by hand with a column of
/// laboratory moisture), and as the workbench's results panel saves them.
namespace zid::calib {

/// A results table as the results panel's grid holds it. Cells[row][column]: row 0 holds the
/// titles, column 0 the line numbers (empty in the title row); data rows start at 1. Values stay
/// text; the panel converts what it uses.
struct TResultsTable {
    std::vector<std::vector<std::string>> Cells;
    /// Grid columns of the recognised titles, 0 when absent (a title twice: the later column).
    int TemperatureColumn = 0;  ///< "T", shown as "T, deg C"
    int MoistureColumn = 0;     ///< "W", shown as "w, %"
    int ReferenceColumn = 0;    ///< "W0", shown as "w0, %"
    int KColumn = 0;            ///< "K", shown as "k, 1"

    int DataRows() const { return Cells.empty() ? 0 : static_cast<int>(Cells.size()) - 1; }
};

/// The delimiter of a header line: its first character among the blank, the punctuation of
/// 0x21..0x2F and ":;<=>?@"; 0 when it has none (the line is one field).
char ResultsDelimiter(std::string_view header);

/// Reads the text (header line first). A file the workbench saved begins each line with the line
/// number under an empty title; that column is taken as the line numbers, not as data, and the
/// titles it wrote ("w0, %") are recognised like the short ones ("W0"), so saving and opening
/// again keeps the columns.
TResultsTable ReadResultsText(std::string_view text);
/// Throws platform::FileError when the file cannot be read.
TResultsTable ReadResultsFile(const std::string& fileName);

/// Every row of `cells` as a line of its cells from column 0 to the last used column, each
/// followed by `separator`; lines end in CR LF.
std::string ResultsText(const std::vector<std::vector<std::string>>& cells, char separator);
/// ResultsText with the table files' separator, written atomically; throws platform::FileError.
void WriteResultsFile(const std::string& fileName, const std::vector<std::vector<std::string>>& cells);

}  // namespace zid::calib
