/*
 * Parses a table file's text into a copy of the calibration set and hands the copy over only when
 * every block read is complete. Lines are split first; then each block's "F" header gives its
 * separator and temperature, and its row lines are placed by their row numbers until row 15 ends
 * the block. Format faults come back as a TTableFileError and a message, with zero tables read and
 * the set unchanged, while unreadable numbers throw a ConvertError naming the table and line. A
 * coefficient above the fine limit switches this and every later block to coarse scale.
 */
#include "tables1/TableFileReader.h"

#include <array>
#include <cctype>

#include "common/MessageTables.h"
#include "common/SuiteTexts.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "tables1/TableNumbers.h"

namespace zid::tables1 {
namespace {

// T1 message numbers.
constexpr int kFormatError = 113;
constexpr int kMissingDelimiter = 114;
constexpr int kMissingPrefix = 115;
constexpr int kNumberingError = 116;

/// Lines ended by CR LF, LF or CR; blank lines at the end of the file are dropped, as an editor
/// leaves them behind without meaning another block.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
        // A CR directly followed by LF counts as one line end. For example, "a\r\nb\n\r\n" gives
        // "a", "b" and "", and the final blank is then dropped.
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    // Only trailing blanks go. A blank line inside the file stays and fails as a header with
    // MissingPrefix.
    while (!lines.empty() && platform::Trim(lines.back()).empty())
        lines.pop_back();
    return lines;
}

std::string NotANumber(const std::string& text, int language) {
    return common::FormatText(common::SuiteMessage(common::SuiteText::NotANumber, language),
                              {platform::Trim(text)});
}

/// The text from `begin` up to the next separator or the line's end.
std::string Field(const std::string& line, size_t begin, char separator) {
    const size_t end = line.find(separator, begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

TTableFileReader::TTableFileReader(std::string_view text, TCalibrationSet& set, int language)
    : lines_(SplitLines(text)), set_(set), read_(set), language_(language) {}

TTableFileResult TTableFileReader::Read() {
    // The whole file is read before the set changes: a bad table 2 must not leave a new table 1.
    for (int n = 1; n <= TCalibrationSet::TableCount && next_ < lines_.size(); ++n) {
        table_ = n;
        row_ = 0;
        const TTableFileError error = ReadBlock(n);
        if (error != TTableFileError::None) {
            Fail(error);
            // Partial progress is not reported: on failure nothing was taken into the set.
            result_.TablesRead = 0;
            return result_;
        }
        ++result_.TablesRead;
    }
    read_.Recalculate();
    set_ = read_;
    return result_;
}

int32_t TTableFileReader::Code(const std::string& text, double scale) const {
    try {
        return ScaledCode(ReadDecimal(text), scale, text);
    } catch (const platform::ConvertError&) {
        // The conversion error is rethrown with the table and the line count within its block; a
        // RangeError is not caught and passes through unchanged.
        throw platform::ConvertError(TableRowText(table_, row_, NotANumber(text, language_), language_));
    }
}

TTableFileError TTableFileReader::ReadBlock(int n) {
    const std::string& header = lines_[next_++];
    // The prefix may be written as "F" or "f".
    if (header.empty() || std::toupper(static_cast<unsigned char>(header[0])) != 'F')
        return TTableFileError::MissingPrefix;
    if (header.size() < 2)
        return TTableFileError::MissingDelimiter;
    // The character after the prefix is the separator for this header and all of its rows,
    // whatever the locale.
    const char separator = header[1];
    TCalibrationTable table = read_.Table(n);
    const std::string temperature = Field(header, 2, separator);
    try {
        table.Temperature = platform::StrToInt(temperature);
    } catch (const platform::ConvertError&) {
        // A header fault is reported as row 0 of table n.
        throw platform::ConvertError(TableRowText(n, 0, NotANumber(temperature, language_), language_));
    }
    const TTableFileError error = ReadRows(separator, table);
    if (error != TTableFileError::None)
        return error;
    // Rows were coded ×5000. For k = 14 that gives 70000, which sets coarse_, and dividing by 50
    // here gives 1400, which is k × 100.
    if (coarse_)
        table.ConvertToCoarse();
    CheckRegisterRanges(table, n, language_);
    read_.SetTable(n, table);
    return TTableFileError::None;
}

TTableFileError TTableFileReader::ReadRows(char separator, TCalibrationTable& table) {
    std::array<bool, TCalibrationTable::RowCount> seen{};
    int row = 0;
    // row is the number read from the line, so the block ends at the first line numbered 15,
    // however many lines came before it.
    while (row < TCalibrationTable::RowCount && next_ < lines_.size()) {
        // row_ counts lines in the block for messages and is not the row number.
        ++row_;
        const TTableFileError error = ReadRow(lines_[next_++], separator, table, row);
        if (error != TTableFileError::None)
            return error;
        seen[row - 1] = true;
    }
    // The block must end with row 15 and, rows being placed by their numbers, leave no row out:
    // a gap would keep a row of whatever set was shown before.
    for (bool rowSeen : seen)
        if (!rowSeen)
            return TTableFileError::NumberingError;
    return TTableFileError::None;
}

TTableFileError TTableFileReader::ReadRow(const std::string& line, char separator, TCalibrationTable& table,
                                          int& row) {
    const size_t first = line.find(separator);
    // A line needs two separators; the moisture field ends at a third separator or at the line's
    // end.
    const size_t second = first == std::string::npos ? first : line.find(separator, first + 1);
    if (second == std::string::npos)
        return TTableFileError::MissingDelimiter;
    const std::string rowText = line.substr(0, first);
    try {
        row = platform::StrToInt(rowText);
    } catch (const platform::ConvertError&) {
        throw platform::ConvertError(TableRowText(table_, row_, NotANumber(rowText, language_), language_));
    }
    if (row < 1 || row > TCalibrationTable::RowCount)
        return TTableFileError::NumberingError;
    const std::string kText = line.substr(first + 1, second - first - 1);
    const std::string moistureText = Field(line, second + 1, separator);
    // k is always read at the fine factor; a coarse table is divided down afterwards in ReadBlock.
    const int32_t coefficient = Code(kText, TCalibrationTable::FineFactor);
    const int32_t moisture = Code(moistureText, TCalibrationTable::MoistureFactor);
    table.Coefficient[row - 1] = coefficient;
    table.Moisture[row - 1] = moisture;
    if (coefficient > TCalibrationTable::FineLimit)
        coarse_ = true;
    return TTableFileError::None;
}

void TTableFileReader::Fail(TTableFileError error) {
    const int reason = error == TTableFileError::MissingPrefix      ? kMissingPrefix
                       : error == TTableFileError::MissingDelimiter ? kMissingDelimiter
                                                                    : kNumberingError;
    using common::MessageTable;
    result_.Error = error;
    result_.Message = TableRowText(table_, row_,
                                   common::MessageText(MessageTable::T1, kFormatError, language_) + " " +
                                       common::MessageText(MessageTable::T1, reason, language_),
                                   language_);
}

}  // namespace zid::tables1
