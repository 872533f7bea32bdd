/*
 * Tests the text form of a four-table calibration set. TableFileText writes four 16-line blocks,
 * each a header such as "F;293;" and then 15 numbered rows of k and moisture. Lines end in CR LF
 * and use the decimal and list separators that UseLocale sets, and ReadTableText and ReadTableFile
 * parse that text back. The writer tests pin exact lines, and the round trips show a set comes
 * back equal whichever locale wrote or reads it. The reader fixture edits single lines of a
 * written FourTemperatures file to show which faults are reported, which hand edits are tolerated,
 * and that a failing read leaves every table as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TableSamples.h"
#include "common/MessageTables.h"
#include "platform/Errors.h"
#include "tables1/TableFile.h"

namespace zid::tables1 {
namespace {

using samples::FourTemperatures;
using samples::RisingTable;
using samples::UseLocale;

// Language indices as ReadTableText and common::MessageText take them; 0 gives the English texts
// and 1 the Russian ones that the message tests compare.
constexpr int kEnglish = 0;
constexpr int kRussian = 1;
// One header line plus 15 rows, so a full file of four tables has 64 lines.
constexpr int kLinesPerBlock = 16;

// Splits on CR LF only, so a lone LF stays inside a line; text after the last CR LF fails the
// expectation, e.g. "a\r\nb" yields {"a"} with pos 3 against size 4.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    for (size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
        lines.push_back(text.substr(pos, end - pos));
    EXPECT_EQ(pos, text.size()) << "every line ends with CR LF";
    return lines;
}

// Every line, the last included, gets a CR LF, so JoinCrLf(SplitCrLf(t)) gives back t for any text
// the writer produced.
std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

/// Index of a line in a written file: block n (1..4), line 0 the header, 1..15 the rows.
int LineOf(int n, int row) {
    // Block 2, row 15 is 16 × 1 + 15 = 31; row 0 of block n is its header at 16 (n − 1).
    return kLinesPerBlock * (n - 1) + row;
}

/// A set that differs from FourTemperatures in every table, so a table a read leaves alone shows.
TCalibrationSet OtherSet() {
    // The first argument of RisingTable is the temperature the header prints, so 401..404 match no
    // FourTemperatures table.
    TCalibrationSet set;
    for (int n = 1; n <= 4; ++n)
        set.SetTable(n, RisingTable(400 + n, 1000));
    set.Recalculate();
    return set;
}

// Expected text of a format error: message 113 of table T1, then the reason's message; the tests
// use 115 for a missing prefix and 116 for a numbering error.
std::string FormatError(int reason, int language) {
    using common::MessageTable;
    return common::MessageText(MessageTable::T1, 113, language) + " " +
           common::MessageText(MessageTable::T1, reason, language);
}

// ---------------------------------------------------------------- writing

TEST(TableFileWriter, WritesHeaderAndRowsWithTheLocaleSeparators) {
    TCalibrationSet set;
    set.SetTable(1, RisingTable(293));
    // Decimal comma and semicolon list separator; the header ends with a trailing separator after
    // the temperature.
    UseLocale(',', ';');
    std::vector<std::string> lines = SplitCrLf(TableFileText(set));
    ASSERT_EQ(lines.size(), 4u * kLinesPerBlock);
    EXPECT_EQ(lines[0], "F;293;");
    // A fine-scale table writes k with four decimals and moisture with two.
    EXPECT_EQ(lines[1], "1;1,0250;0,00");
    EXPECT_EQ(lines[2], "2;1,0750;1,50");
    EXPECT_EQ(lines[15], "15;1,7250;21,00");
    // Tables never set are still written, so the file always holds four blocks.
    EXPECT_EQ(lines[LineOf(2, 0)], "F;0;");
    EXPECT_EQ(lines[LineOf(2, 1)], "1;0,00;0,00") << "an empty table is coarse by the first-row rule";

    // The locale is read on each call, so the next text uses a point and comma.
    UseLocale('.', ',');
    lines = SplitCrLf(TableFileText(set));
    EXPECT_EQ(lines[0], "F,293,");
    EXPECT_EQ(lines[1], "1,1.0250,0.00");
}

TEST(TableFileWriter, EachTableCarriesItsOwnDecimals) {
    TCalibrationSet set = FourTemperatures();
    TCalibrationTable coarse;
    coarse.Temperature = 300;
    for (int i = 0; i < 15; ++i)
        coarse.Coefficient[i] = 1000 + 30 * i;  // k 10.00 .. 14.20
    coarse.Moisture[14] = 123456;               // 1234.56 %: five digits kept
    // Only table 3 holds coarse codes: 1000 is k 10.00, two decimals, while table 2 keeps four.
    set.SetTable(3, coarse);
    UseLocale(',', ';');
    const std::vector<std::string> lines = SplitCrLf(TableFileText(set));
    EXPECT_EQ(lines[LineOf(2, 1)], "1;1,0450;0,00");
    EXPECT_EQ(lines[LineOf(3, 1)], "1;10,00;0,00");
    // Moisture in a coarse table keeps two decimals, the value rounded to five digits: 1234.56 is
    // written 1234,60.
    EXPECT_EQ(lines[LineOf(3, 15)], "15;14,20;1234,60");
}

TEST(TableFileWriter, ListSeparatorThatClashesWithNumbersIsReplaced) {
    TCalibrationSet set;
    set.SetTable(1, RisingTable(293));
    // Each of these list separators would be the decimal comma, nothing, a sign or a digit, so the
    // writer uses ';' instead, and all four give the same first 22 characters.
    for (char clash : {',', '\0', '-', '7'}) {
        UseLocale(',', clash);
        const std::string text = TableFileText(set);
        EXPECT_EQ(text.substr(0, 22), "F;293;\r\n1;1,0250;0,00\r") << int(clash);
        TCalibrationSet back;
        // Text written with the replaced separator still reads back to the same table.
        EXPECT_TRUE(ReadTableText(text, back, kEnglish).Ok());
        EXPECT_EQ(back.Table(1), set.Table(1));
    }
}

// ---------------------------------------------------------------- round trips

TEST(TableFileRoundTrip, ReadsBackEqualAcrossLocales) {
    TCalibrationSet set = FourTemperatures();
    TCalibrationTable coarse = RisingTable(350);
    for (int i = 0; i < 15; ++i)
        coarse.Coefficient[i] = 1000 + 37 * i;  // k 10.00 .. 15.18
    set.SetTable(4, coarse);                    // coarse last, so nothing follows it
    TCalibrationTable highest = set.Table(2);
    highest.Moisture[14] = 65535;  // the most a moisture register holds
    set.SetTable(2, highest);
    // Recalculated after the last SetTable, as OtherSet is, so the checksum compared below follows
    // the edited tables.
    set.Recalculate();

    const struct {
        char writeDecimal, writeList, readDecimal, readList;
    } locales[] = {{',', ';', '.', ','}, {'.', ',', ',', ';'}, {'.', '\t', '.', ','}};
    for (const auto& l : locales) {
        UseLocale(l.writeDecimal, l.writeList);
        const std::string text = TableFileText(set);
        UseLocale(l.readDecimal, l.readList);
        TCalibrationSet back = OtherSet();
        const TTableFileResult result = ReadTableText(text, back, kEnglish);
        EXPECT_TRUE(result.Ok()) << result.Message;
        // All four blocks count, the coarse one included.
        EXPECT_EQ(result.TablesRead, 4);
        EXPECT_EQ(back, set) << "written with '" << l.writeList << "'";
        // The checksum and TempDependent must come back equal too, not only the tables.
        EXPECT_EQ(back.CheckSum(), set.CheckSum());
        EXPECT_EQ(back.TempDependent(), set.TempDependent());
    }
}

TEST(TableFileRoundTrip, ThroughAFile) {
    // A directory per process under the system temp path, so concurrent runs don't overwrite each
    // other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zid-tables1-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "set.csv").string();
    UseLocale(',', ';');
    const TCalibrationSet set = FourTemperatures();
    WriteTableFile(path, set);
    TCalibrationSet back;
    EXPECT_TRUE(ReadTableFile(path, back, kEnglish).Ok());
    EXPECT_EQ(back, set);

    // A file saved by an editor that adds a byte order mark reads the same.
    { std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << TableFileText(set); }
    TCalibrationSet withBom;
    EXPECT_TRUE(ReadTableFile(path, withBom, kEnglish).Ok());
    EXPECT_EQ(withBom, set);

    // A missing file throws FileError instead of returning a result.
    EXPECT_THROW(ReadTableFile((dir / "missing.csv").string(), back, kEnglish), platform::FileError);
    // WriteTableFile does not create a missing directory, so this write fails too.
    EXPECT_THROW(WriteTableFile((dir / "no-dir" / "set.csv").string(), set), platform::FileError);
    // back still holds the set read before, untouched by the failed read.
    EXPECT_EQ(back, set) << "a failed read changes nothing";
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- reading

class TableFileReader : public ::testing::Test {
protected:
    // Each test starts from the 64 lines of FourTemperatures in the comma and semicolon locale;
    // looping tests call SetUp again to restore them.
    void SetUp() override {
        UseLocale(',', ';');
        lines = SplitCrLf(TableFileText(FourTemperatures()));
    }

    // Reads the current lines, CR LF joined, into set, which starts as OtherSet.
    TTableFileResult Read(int language = kEnglish) { return ReadTableText(JoinCrLf(lines), set, language); }
    // The stored checksum must equal one computed afresh from a copy, so a partial read still
    // brings it up to date.
    void ExpectChecksumFollowsTables() { EXPECT_EQ(set.CheckSum(), TCalibrationSet(set).CalcCheckSum()); }

    std::vector<std::string> lines;
    // original is the untouched reference for "changes nothing"; written is what the unedited
    // lines hold; set is what each read fills.
    const TCalibrationSet original = OtherSet();
    const TCalibrationSet written = FourTemperatures();
    TCalibrationSet set = OtherSet();
};

TEST_F(TableFileReader, KAboveThirteenTurnsThisAndLaterTablesCoarse) {
    // k 14 is beyond the fine range, which tops out at 65535 / 5000 = 13.107, so table 2 and every
    // later table are stored coarse.
    lines[LineOf(2, 15)] = "15;14;21";
    ASSERT_TRUE(Read().Ok());
    EXPECT_EQ(set.Table(1), written.Table(1)) << "tables before stay fine";
    EXPECT_TRUE(set.Table(1).FineScale());
    for (int n = 2; n <= 4; ++n) {
        EXPECT_FALSE(set.Table(n).FineScale()) << n;
        // Fine codes are k × 5000 and coarse ones k × 100, so turning coarse divides by 50: fine
        // 5250 becomes coarse 105.
        EXPECT_EQ(set.Table(n).Coefficient[0], written.Table(n).Coefficient[0] / 50) << n;
    }
    // Coarse code 14 × 100 = 1400, shown with two decimals.
    EXPECT_EQ(set.Table(2).Coefficient[14], 1400);
    EXPECT_EQ(set.Table(2).KText(15), "14,00");
    EXPECT_EQ(set.Table(3).Coefficient[14], written.Table(3).Coefficient[14] / 50);
}

TEST_F(TableFileReader, CoarseThresholdIsAbove65000) {
    // 13.0000 × 5000 = 65000 still stays fine; 13.0002 gives 65001, which turns the table coarse
    // and is stored as 1300.
    lines[LineOf(1, 15)] = "15;13,0000;21";
    ASSERT_TRUE(Read().Ok());
    EXPECT_TRUE(set.Table(1).FineScale());
    EXPECT_EQ(set.Table(1).Coefficient[14], 65000);
    lines[LineOf(1, 15)] = "15;13,0002;21";
    ASSERT_TRUE(Read().Ok());
    EXPECT_EQ(set.Table(1).Coefficient[14], 1300);
    // Table 4 lies after table 1, so it turns coarse too.
    EXPECT_FALSE(set.Table(4).FineScale());
}

TEST_F(TableFileReader, FewerBlocksLeaveTheOtherTablesWithoutMessage) {
    // Only blocks 1 and 2 remain; tables 3 and 4 keep what set held.
    lines.resize(2 * kLinesPerBlock);
    const TTableFileResult result = Read();
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.Message, "");
    EXPECT_EQ(result.TablesRead, 2);
    EXPECT_EQ(set.Table(1), written.Table(1));
    EXPECT_EQ(set.Table(2), written.Table(2));
    EXPECT_EQ(set.Table(3), original.Table(3));
    EXPECT_EQ(set.Table(4), original.Table(4));
    ExpectChecksumFollowsTables();

    // An empty text is zero blocks: Ok, and nothing changes.
    lines.clear();
    set = original;
    EXPECT_TRUE(Read().Ok());
    EXPECT_EQ(set, original);
}

TEST_F(TableFileReader, AFormatErrorAnywhereChangesNoTable) {
    const struct {
        const char* what;
        int line;
        const char* text;  // nullptr: the file ends before this line
        TTableFileError error;
    } cases[] = {
        {"last row numbered 16", LineOf(2, 15), "16;1,7;21", TTableFileError::NumberingError},
        {"row 0", LineOf(2, 4), "0;1,2;4,5", TTableFileError::NumberingError},
        {"a row twice, another missing", LineOf(2, 5), "4;1,2;4,5", TTableFileError::NumberingError},
        {"file ends inside a block", LineOf(2, 8), nullptr, TTableFileError::NumberingError},
        {"file ends after a header", LineOf(2, 1), nullptr, TTableFileError::NumberingError},
        {"header without F", LineOf(2, 0), "X;293;", TTableFileError::MissingPrefix},
        {"blank line for a header", LineOf(2, 0), "", TTableFileError::MissingPrefix},
        {"row without its second separator", LineOf(2, 3), "3;1,2", TTableFileError::MissingDelimiter},
        {"row without separators", LineOf(2, 3), "3", TTableFileError::MissingDelimiter},
        {"header of one character", LineOf(2, 0), "F", TTableFileError::MissingDelimiter},
    };
    for (const auto& c : cases) {
        // SetUp restores the lines but not set, so set is reset on its own.
        SetUp();
        set = original;
        if (c.text)
            lines[c.line] = c.text;
        else
            lines.resize(c.line);
        const TTableFileResult result = Read();
        EXPECT_EQ(result.Error, c.error) << c.what;
        EXPECT_EQ(result.TablesRead, 0) << c.what;
        EXPECT_EQ(set, original) << c.what << ": a file with a broken block changes nothing";
        // The message names table 2 although block 1 parsed, and TablesRead stays 0 because no
        // table is applied until every block is good.
        EXPECT_TRUE(result.Message.starts_with("table 2, ")) << c.what << ": " << result.Message;
    }
}

TEST_F(TableFileReader, MessagesNameTheError) {
    // A wrong prefix is reported at the header with the missing-prefix reason, 115.
    lines[LineOf(1, 0)] = "G;293;";
    EXPECT_EQ(Read(kRussian).Message, "таблица 1, заголовок: " + FormatError(115, kRussian));
    SetUp();
    // Blanks where separators belong give a missing-delimiter error at that row.
    lines[LineOf(1, 2)] = "2 1,07 1,5";
    EXPECT_EQ(Read(kEnglish).Message, "table 1, row 2: Table format error. Missing delimiter.");
    SetUp();
    // Keeps the header and rows 1..13 of block 1; the file ends inside the block, so a numbering
    // error is reported at row 13.
    lines.resize(LineOf(1, 14));
    EXPECT_EQ(Read(kRussian).Message, "таблица 1, строка 13: " + FormatError(116, kRussian));
}

TEST_F(TableFileReader, HeaderReadAsRowFailsToConvert) {
    // With row 15 gone, block 3's header is taken as row 15 and its "F" fails to convert, which
    // escapes as ConvertError instead of a result.
    lines.erase(lines.begin() +
                LineOf(2, 15));  // block 2 ends with row 14: block 3's header is read as a row
    EXPECT_THROW(Read(), platform::ConvertError);
    EXPECT_EQ(set, original);
}

TEST_F(TableFileReader, ANumberThatDoesNotConvertIsNamedWithItsTableAndRowAndChangesNothing) {
    const struct {
        int line;
        const char* text;
        const char* message;
    } cases[] = {
        {LineOf(3, 0), "F;293K;", "table 3, header: '293K' is not a number"},
        {LineOf(3, 0), "F;;", "table 3, header: '' is not a number"},
        {LineOf(2, 3), "3;abc;3", "table 2, row 3: 'abc' is not a number"},
        {LineOf(3, 4), "4;1,2;", "table 3, row 4: '' is not a number"},
        {LineOf(3, 4), "four;1;2", "table 3, row 4: 'four' is not a number"},
        {LineOf(3, 4), "4;1,2.5;3", "table 3, row 4: '1,2.5' is not a number"},
    };
    // The last case shows a field may use either decimal separator, but not both in one number.
    for (const auto& c : cases) {
        SetUp();
        set = original;
        lines[c.line] = c.text;
        // ConvertError's text names the table, the row or header, and the quoted field;
        // ADD_FAILURE catches a read that returns normally.
        try {
            Read();
            ADD_FAILURE() << c.text << " was read";
        } catch (const platform::ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(set, original) << c.text;
    }
}

// Ranges are a register's 0..65535 in each field's unit: moisture 65535 / 100 = 655.35, fine k
// 65535 / 5000 = 13.1070, and temperature codes less 273, so "F;70000;" shows as 69727 °C and
// "F;-1;" as -274.
TEST_F(TableFileReader, AValueNoRegisterHoldsIsRefusedWithItsFieldAndRange) {
    const struct {
        int line;
        const char* text;
        const char* message;
    } cases[] = {
        {LineOf(1, 4), "4;1e9;1", nullptr},  // beyond any code
        {LineOf(2, 3), "3;1,2;-0,5", "table 2, row 3: W, %: -0.50 is outside the range 0.00 to 655.35."},
        {LineOf(2, 3), "3;-1,2;1", "table 2, row 3: k: -1.2000 is outside the range 0.0000 to 13.1070."},
        {LineOf(4, 0), "F;70000;", "table 4, header: T, °C: 69727 is outside the range -273 to 65262."},
        {LineOf(4, 0), "F;-1;", "table 4, header: T, °C: -274 is outside the range -273 to 65262."},
    };
    UseLocale('.', ',');
    for (const auto& c : cases) {
        SetUp();
        // SetUp switches to the comma locale, so the point locale is set again after it, giving
        // the point decimals in the expected messages.
        UseLocale('.', ',');
        set = original;
        lines[c.line] = c.text;
        try {
            Read();
            ADD_FAILURE() << c.text << " was read";
        } catch (const platform::RangeError& error) {
            // 1e9 has no fixed message, so only the exception type is checked for it.
            if (c.message) {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
        }
        EXPECT_EQ(set, original) << c.text;
    }
}

TEST_F(TableFileReader, AcceptsWhatHandEditedFilesContain) {
    lines[LineOf(1, 0)] = "f;273;";               // lower-case prefix
    lines[LineOf(1, 2)] = "2;1.085;1.5";          // decimal point in a comma file
    lines[LineOf(1, 3)] = " 3 ; 1,135 ; 3,00 ;";  // blanks and a trailing separator
    lines[LineOf(2, 0)] = "F,293";                // own separator per block, no trailing one
    // Block 2's rows switch to point decimals and comma separators, matching the comma its header
    // now uses.
    for (int row = 1; row <= 15; ++row) {
        std::string& line = lines[LineOf(2, row)];
        for (char& ch : line)
            ch = ch == ',' ? '.' : ch == ';' ? ',' : ch;
    }
    std::swap(lines[LineOf(3, 1)], lines[LineOf(3, 2)]);  // rows placed by their numbers
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";  // LF only
    text += "\n \n";          // blank lines at the end
    // ReadTableText is called directly because these lines end in LF, not the CR LF that Read
    // joins with.
    const TTableFileResult result = ReadTableText(text, set, kEnglish);
    EXPECT_TRUE(result.Ok()) << result.Message;
    // Every variation reads to the same set FourTemperatures wrote, checksum included.
    EXPECT_EQ(set, written);
    EXPECT_EQ(set.CheckSum(), written.CheckSum());
}

}  // namespace
}  // namespace zid::tables1
