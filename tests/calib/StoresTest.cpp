// The description store's writes and the results table file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CalibSamples.h"
#include "calib/DescriptionStore.h"
#include "calib/ResultsTable.h"
#include "platform/TextFile.h"

namespace zid::calib {
namespace {

// Binary mode keeps the CR LF line ends byte for byte.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
    return platform::ReadFileBytes(path);
}

// SetTableDescription rewrites the store file. Keys in [TableDescription] sort by their number, so
// 123 and 0123 (both 123) keep their order, and keys that are not numbers follow. Other sections
// stay as they were, and the CR LF inside the text becomes two blanks.
TEST(DescriptionStoreTest, WritesKeepTheStoreSortedByChecksum) {
    samples::TempDirectory directory;
    const std::string path = directory.File("TabDescr.ini");
    WriteText(
        path,
        "[TableDescription]\r\n40000=wheat\r\n123=rye\r\nnote=kept\r\n0123=shadow\r\n[Other]\r\na=1\r\n");
    common::TDescriptMenager store(path);
    SetTableDescription(store, 5000, "barley\r\nsecond line");
    EXPECT_EQ(ReadText(path),
              "[TableDescription]\r\n123=rye\r\n0123=shadow\r\n5000=barley  second line\r\n40000=wheat\r\n"
              "note=kept\r\n"
              "[Other]\r\na=1\r\n");
    EXPECT_EQ(store.TableDescription(5000), "barley  second line");
    // A checksum with no entry reads as "-".
    EXPECT_EQ(store.TableDescription(7), "-");

    const std::string other = directory.File("other.ini");
    WriteText(other, "[TableDescription]\r\n123=not taken\r\n7=oats\r\n65535=maize\r\n");
    // MergeDescriptions takes only checksums the store lacks: 123 keeps "rye", while 7 and 65535
    // come in. It returns that count, 2.
    EXPECT_EQ(MergeDescriptions(store, other), 2);
    EXPECT_EQ(store.TableDescription(123), "rye");
    EXPECT_EQ(store.TableDescription(7), "oats");
    // 37 characters cover the section header and the first two entries, where 7 now sorts before
    // 123.
    EXPECT_EQ(ReadText(path).substr(0, 37), "[TableDescription]\r\n7=oats\r\n123=rye\r\n");
}

TEST(DescriptionStoreTest, AnotherProgramsEntryIsNotLost) {
    samples::TempDirectory directory;
    const std::string path = directory.File("TabDescr.ini");
    // The store is created before the file exists. SetTableDescription still keeps the entry 900
    // written afterwards, placing 800 before it.
    common::TDescriptMenager store(path);  // read while the file does not exist
    WriteText(path, "[TableDescription]\r\n900=added meanwhile\r\n");
    SetTableDescription(store, 800, "mine");
    EXPECT_EQ(ReadText(path), "[TableDescription]\r\n800=mine\r\n900=added meanwhile\r\n");
}

TEST(ResultsTableTest, LoggerFileGetsItsTitlesRecognised) {
    // Recognised titles get display titles with units, and a row-number column 0 is added. So the
    // file's first column is column 1, and the blank last line gives no row.
    const TResultsTable table = ReadResultsText(
        "N;Date;T;W;K;w0\r\n1;13.12.2026;20,5;12,3;1,234;12,0\r\n"
        "2;13.12.2026;21;12,4;1,236;12,5\r\n\r\n");
    ASSERT_EQ(table.DataRows(), 2);
    EXPECT_EQ(table.Cells[0],
              (std::vector<std::string>{"", "N", "Date", "T, deg C", "w, %", "k, 1", "w0, %"}));
    EXPECT_EQ(table.Cells[2],
              (std::vector<std::string>{"2", "2", "13.12.2026", "21", "12,4", "1,236", "12,5"}));
    EXPECT_EQ(table.TemperatureColumn, 3);
    EXPECT_EQ(table.MoistureColumn, 4);
    EXPECT_EQ(table.KColumn, 5);
    EXPECT_EQ(table.ReferenceColumn, 6);
}

TEST(ResultsTableTest, DelimiterIsTheFirstPunctuationOfTheHeader) {
    const struct {
        const char* header;
        char delimiter;
    } cases[] = {{"k,w0", ','}, {"k;w0", ';'}, {"k w0", ' '}, {"k\tw0;x", ';'}, {"kw0", '\0'}, {"K@W0", '@'}};
    for (const auto& test : cases)
        EXPECT_EQ(ResultsDelimiter(test.header), test.delimiter) << test.header;
    const TResultsTable twice = ReadResultsText("W,x,W\n1,2,3\n");
    // W appears twice, and the second one's column becomes the moisture column.
    EXPECT_EQ(twice.MoistureColumn, 3) << "the later column counts";
    EXPECT_EQ(twice.Cells[1], (std::vector<std::string>{"1", "1", "2", "3"}));
}

TEST(ResultsTableTest, SavedGridOpensWithTheSameColumns) {
    samples::UseLocale(',', ';');
    const TResultsTable logged = ReadResultsText("T;W;W0\r\n20;12,3;12\r\n21;;12,5\r\n");
    samples::TempDirectory directory;
    const std::string path = directory.File("results.csv");
    // The file gets the locale's separator ';', a trailing separator on every line and CR LF, with
    // the row numbers and display titles written out. Reading it back gives the same cells and
    // columns.
    WriteResultsFile(path, logged.Cells);
    EXPECT_EQ(ReadText(path), ";T, deg C;w, %;w0, %;\r\n1;20;12,3;12;\r\n2;21;;12,5;\r\n");
    const TResultsTable reopened = ReadResultsFile(path);
    EXPECT_EQ(reopened.Cells, logged.Cells);
    EXPECT_EQ(reopened.TemperatureColumn, 1);
    EXPECT_EQ(reopened.ReferenceColumn, 3);
    samples::UseLocale('.', ',');
}

}  // namespace
}  // namespace zid::calib
