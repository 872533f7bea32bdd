/*
 * Reads delimited text of measurement results into a grid of cells, row 0 titles and column 0 line
 * numbers, and writes such a grid back. Reading detects the delimiter from the first line, drops a
 * line-number column the file already has so numbers are not doubled, renumbers every row, and
 * maps the known titles to their shown names and to the table's column fields.
 */
#include "calib/ResultsTable.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/Convert.h"
#include "platform/TextFile.h"
#include "tables1/TableFile.h"

namespace zid::calib {
namespace {

struct TTitle {
    const char* shortName;  ///< as the loggers write it
    const char* shown;      ///< as the grid shows it (and a saved file holds it)
    int TResultsTable::*column;
};

// Each entry ties a title to the field of TResultsTable that receives its column index.
const std::array<TTitle, 4> kTitles = {{
    {"T", "T, deg C", &TResultsTable::TemperatureColumn},
    {"W", "w, %", &TResultsTable::MoistureColumn},
    {"W0", "w0, %", &TResultsTable::ReferenceColumn},
    {"K", "k, 1", &TResultsTable::KColumn},
}};

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> SplitFields(const std::string& line, char delimiter) {
    std::vector<std::string> fields;
    if (delimiter == '\0')
        return {line};
    size_t begin = 0;
    // Empty fields are kept: "a;;b" gives "a", "", "b", and a trailing delimiter gives an empty
    // last field.
    for (size_t end = line.find(delimiter); end != std::string::npos; end = line.find(delimiter, begin)) {
        fields.push_back(line.substr(begin, end - begin));
        begin = end + 1;
    }
    fields.push_back(line.substr(begin));
    return fields;
}

/// A saved grid: an empty first title, and every line's first field its line number.
bool HasLineNumberColumn(const std::vector<std::vector<std::string>>& rows) {
    if (rows.size() < 2 || rows[0].size() < 2 || !rows[0][0].empty())
        return false;
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r].empty() || rows[r][0] != std::to_string(r))
            return false;
    return true;
}

void RecogniseTitles(TResultsTable& table) {
    std::vector<std::string>& titles = table.Cells[0];
    for (size_t c = 1; c < titles.size(); ++c) {
        const std::string upper = Upper(titles[c]);
        for (const TTitle& title : kTitles)
            if (upper == title.shortName || upper == Upper(title.shown)) {
                titles[c] = title.shown;
                table.*title.column = static_cast<int>(c);
            }
    }
}

}  // namespace

char ResultsDelimiter(std::string_view header) {
    for (const char c : header) {
        const auto code = static_cast<unsigned char>(c);
        // The delimiter is the first blank or ASCII punctuation mark before the digits or between
        // digits and capital letters. Example: "T;W;K" gives ';'. A tab is not among them.
        if ((code >= 0x20 && code <= 0x2F) || (code >= 0x3A && code <= 0x40))
            return c;
    }
    return '\0';
}

TResultsTable ReadResultsText(std::string_view text) {
    std::vector<std::string> lines = platform::SplitLines(text);
    // Trailing blank lines would otherwise become numbered empty rows.
    while (!lines.empty() && platform::Trim(lines.back()).empty())
        lines.pop_back();
    TResultsTable table;
    if (lines.empty())
        return table;
    const char delimiter = ResultsDelimiter(lines[0]);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines)
        rows.push_back(SplitFields(line, delimiter));
    const bool numbered = HasLineNumberColumn(rows);
    for (size_t r = 0; r < rows.size(); ++r) {
        // Every row gets a fresh number, and row 0 an empty title.
        std::vector<std::string> cells{r == 0 ? std::string() : std::to_string(r)};
        cells.insert(cells.end(), rows[r].begin() + (numbered ? 1 : 0), rows[r].end());
        // A saved line ends with its delimiter; that empty last field is no column.
        if (numbered && cells.size() > 1 && cells.back().empty())
            cells.pop_back();
        table.Cells.push_back(std::move(cells));
    }
    RecogniseTitles(table);
    return table;
}

TResultsTable ReadResultsFile(const std::string& fileName) {
    return ReadResultsText(platform::DecodeText(platform::ReadFileBytes(fileName)));
}

std::string ResultsText(const std::vector<std::vector<std::string>>& cells, char separator) {
    size_t columns = 0;
    // Columns run to one past the last non-empty cell of any row, so empty trailing columns are
    // dropped, while shorter rows are padded with empty fields.
    for (const std::vector<std::string>& row : cells)
        for (size_t c = 0; c < row.size(); ++c)
            if (!row[c].empty())
                columns = std::max(columns, c + 1);
    std::string text;
    for (const std::vector<std::string>& row : cells) {
        for (size_t c = 0; c < columns; ++c) {
            if (c < row.size())
                text += row[c];
            // Every field, the last included, is followed by the separator. Example: cells {"",
            // "T, deg C"}, {"1", "20"} with ';' give ";T, deg C;" and "1;20;", and ReadResultsText
            // takes such text back as numbered.
            text += separator;
        }
        text += "\r\n";
    }
    return text;
}

void WriteResultsFile(const std::string& fileName, const std::vector<std::vector<std::string>>& cells) {
    platform::WriteFileAtomically(fileName, ResultsText(cells, tables1::TableFileSeparator()));
}

}  // namespace zid::calib
