/*
 * Reads a calibration table text into a copy of the caller's TCalibrationBlocks and hands that
 * copy back from Read. Read calls ReadBlock while lines remain and fewer than four F tables are
 * filled. ReadBlock takes one header line, and ReadRows then calls ReadRow once per point line.
 * The cursor next_, the table counter table_, coarse_ and sawTransfer_ carry over from block to
 * block. Each fault throws a Failure, and Read catches it into LoadResult and Message; callers
 * then ignore the tables, which may be half written.
 */
#include "calib/CalibrationTextReader.h"

#include <cctype>

#include "calib/CalibTexts.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "tables1/TableNumbers.h"

namespace zid::calib {
namespace {

using tables1::TCalibrationTable;

// These equal TCalibration's LoadBadHeader and LoadIncomplete, so the reader's results pass
// through as load results.
constexpr int kBadHeader = 1;
constexpr int kIncomplete = 3;

/// The text from `begin` up to the next separator or the line's end.
std::string Field(const std::string& line, size_t begin, char separator) {
    // A start past the end gives an empty field, so a header such as "F;" yields "" and Integer
    // reports it as not a number.
    if (begin >= line.size())
        return {};
    const size_t end = line.find(separator, begin);
    // With no further separator the field runs to the line's end, so "5;1.2;30" gives "30" for the
    // third field.
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool Blank(const std::string& line) {
    return platform::Trim(line).empty();
}

}  // namespace

TCalibrationTextReader::TCalibrationTextReader(std::string_view text, const TCalibrationBlocks& start,
                                               int language, int firstLine)
    : lines_(platform::SplitLines(text)), blocks_(start), language_(language), firstLine_(firstLine) {
    // Blank lines at the end are what an editor leaves behind, not another block.
    while (!lines_.empty() && Blank(lines_.back()))
        lines_.pop_back();
    // The seeded tables, IsTransfer and PointCount stay as the caller passed them; only the
    // outcome fields restart.
    blocks_.LoadResult = 0;
    blocks_.Message.clear();
    blocks_.TablesRead = 0;
}

TCalibrationBlocks TCalibrationTextReader::Read() {
    try {
        // Text that held only blank lines is empty after the trimming above and fails as a bad
        // header on its first line.
        if (lines_.empty())
            Fail(kBadHeader, firstLine_, TCalibText::NoTable);
        // Reading stops once four F blocks are filled, and any lines after them are ignored. After
        // an R block table_ is still 1, so a following block is read and then refused.
        while (next_ < lines_.size() && table_ <= tables1::TCalibrationSet::TableCount)
            ReadBlock();
    } catch (const Failure& failure) {
        blocks_.LoadResult = failure.result;
        blocks_.Message = failure.message;
    }
    return blocks_;
}

void TCalibrationTextReader::ReadBlock() {
    const std::string& header = lines_[next_++];
    // Trailing blanks were dropped in the constructor, so an empty line here lies between blocks
    // or ends a short block.
    if (header.empty())
        Fail(kIncomplete, LineNumber(), TCalibText::EmptyHeader);
    // The header letter is case-insensitive: "f" reads as "F".
    const char prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(header[0])));
    if (prefix != 'F' && prefix != 'R')
        Fail(kBadHeader, LineNumber(), TCalibText::BadHeader);
    // A transfer table fills table 1 without advancing: any block beside it would mix two
    // calibrations in one object.
    if (sawTransfer_ || (prefix == 'R' && table_ > 1))
        Fail(kBadHeader, LineNumber(), TCalibText::TransferAlone);
    // The character after the letter is the separator for the whole block, for example ';' in
    // "F;293;".
    if (header.size() < 2)
        Fail(kBadHeader, LineNumber(), TCalibText::MissingDelimiter);
    const char separator = header[1];
    // Kept before ReadRows advances next_, so a descending temperature is reported on its header
    // line.
    const int headerLine = LineNumber();
    if (prefix == 'R') {
        sawTransfer_ = true;
        blocks_.IsTransfer = true;
        // A transfer table is written straight into table 1 and counts as the one table read.
        ReadRows(separator, true, blocks_.Tables[0]);
        blocks_.TablesRead = 1;
        return;
    }
    blocks_.IsTransfer = false;
    // Works on a copy and stores it only once the block is complete, so table_ and TablesRead
    // advance only for whole blocks.
    TCalibrationTable table = blocks_.Tables[static_cast<size_t>(table_ - 1)];
    table.Temperature = Integer(Field(header, 2, separator));
    // Equal temperatures pass; only a drop below the previous table's temperature fails.
    if (table_ > 1 && table.Temperature < blocks_.Tables[static_cast<size_t>(table_ - 2)].Temperature)
        Fail(kIncomplete, headerLine, TCalibText::TemperatureDescends);
    ReadRows(separator, false, table);
    blocks_.Tables[static_cast<size_t>(table_ - 1)] = table;
    ++table_;
    ++blocks_.TablesRead;
}

void TCalibrationTextReader::ReadRows(char separator, bool transfer, TCalibrationTable& table) {
    // A repeated point number overwrites the earlier row without complaint.
    std::array<bool, TCalibrationTable::RowCount> seen{};
    int last = 0;
    // A block ends at a row numbered 15 or at the text's end. If row 15 comes early, the rows
    // still missing fail the check below.
    while (next_ < lines_.size() && last < TCalibrationTable::RowCount) {
        last = ReadRow(lines_[next_++], separator, transfer, table);
        seen[static_cast<size_t>(last - 1)] = true;
    }
    // An F block must reach point 15 with all of 1..15 present. A transfer block needs at least
    // points 1 and 2.
    const int needed = transfer ? 2 : TCalibrationTable::RowCount;
    if (last < needed)
        Fail(kIncomplete, LineNumber(), TCalibText::ShortBlock);
    // Points are placed by their numbers; one left out would keep a value of whatever was loaded
    // before.
    for (int point = 1; point <= last; ++point)
        if (!seen[static_cast<size_t>(point - 1)])
            Fail(kIncomplete, LineNumber(), TCalibText::MissingPoint);
    // coarse_ stays set, so this table and every later one are converted, while tables read
    // earlier stay fine. A transfer table's k2 column gets the extra division because it was
    // scaled like a coefficient.
    if (coarse_) {
        table.ConvertToCoarse();
        if (transfer)
            for (int32_t& value : table.Moisture)
                value /= TCalibrationTable::FineFactor / TCalibrationTable::CoarseFactor;
    }
    // This holds the last point number of the last block read, for example 7 for an R block with
    // rows 1..7.
    blocks_.PointCount = last;
}

int TCalibrationTextReader::ReadRow(const std::string& line, char separator, bool transfer,
                                    TCalibrationTable& table) {
    // For "3;1.2345;12.5" the point is 3, x comes from "1.2345" and y from "12.5".
    const size_t first = line.find(separator);
    const size_t second = first == std::string::npos ? first : line.find(separator, first + 1);
    if (second == std::string::npos)
        Fail(kIncomplete, LineNumber(), TCalibText::MissingDelimiter);
    const int point = Integer(line.substr(0, first));
    if (point < 1 || point > TCalibrationTable::RowCount)
        Fail(kIncomplete, LineNumber(), TCalibText::PointOutOfRange);
    const int32_t x = Code(line.substr(first + 1, second - first - 1), TCalibrationTable::FineFactor);
    const int32_t y = Code(Field(line, second + 1, separator),
                           transfer ? TCalibrationTable::FineFactor : TCalibrationTable::MoistureFactor);
    table.Coefficient[static_cast<size_t>(point - 1)] = x;
    table.Moisture[static_cast<size_t>(point - 1)] = y;
    // One coefficient (or transfer k2) over the fine limit marks the whole rest of the text as
    // coarse.
    if (x > TCalibrationTable::FineLimit || (transfer && y > TCalibrationTable::FineLimit))
        coarse_ = true;
    return point;
}

int32_t TCalibrationTextReader::Code(const std::string& text, double scale) const {
    try {
        // ConvertError and RangeError both end as a NotANumber failure that quotes the offending
        // text.
        return tables1::ScaledCode(tables1::ReadDecimal(text), scale, text);
    } catch (const platform::ConvertError&) {
    } catch (const platform::RangeError&) {
    }
    throw Failure{kIncomplete,
                  LineText(LineNumber(), TCalibText::NotANumber, language_) + ": '" + text + "'"};
}

int TCalibrationTextReader::Integer(const std::string& text) const {
    try {
        return platform::StrToInt(text);
    } catch (const platform::ConvertError&) {
        throw Failure{kIncomplete,
                      LineText(LineNumber(), TCalibText::NotANumber, language_) + ": '" + text + "'"};
    }
}

// The message names the given line through LineText, in the reader's language.
void TCalibrationTextReader::Fail(int result, int line, TCalibText text) const {
    throw Failure{result, LineText(line, text, language_)};
}

}  // namespace zid::calib
