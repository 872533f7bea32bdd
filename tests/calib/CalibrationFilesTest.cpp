/*
 * Checks the calibration readers and writers against fixed text: table files round-trip across two
 * separator pairs, transfer tables keep their points and checksum, and faulty text is refused
 * without touching the set already loaded. Version-one configurations are read register by
 * register, and version-two configurations take their table from the embedded collection.
 * ReadConfigImage2 names the line of the first bad entry. Lines, Block and Join build the CRLF
 * text the loaders read. UseLocale sets the separators for the whole process, so each test that
 * changes them sets '.' and ',' back at its end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CalibSamples.h"
#include "calib/Calibration.h"
#include "calib/Collection.h"
#include "calib/ConfigImage2.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "tables1/TableFile.h"

namespace zid::calib {
namespace {

using samples::FourTables;
using samples::UseLocale;

// Every line gets "\r\n", the last one included, and an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

/// An F block with k = 1.0 + 0.1 (point − 1) and moisture 2 (point − 1).
std::vector<std::string> Block(int kelvin, char sep = ';', char dec = ',') {
    // The header reads "F;273;" and ends with a separator.
    std::vector<std::string> lines = {"F" + std::string(1, sep) + std::to_string(kelvin) + sep};
    for (int j = 1; j <= 15; ++j) {
        // k is written as tenths and the decimal separator is put before the last digit. Point 1
        // gives "10", which becomes "1,0"; point 15 gives "24", which becomes "2,4".
        std::string k = std::to_string(10 + j - 1);  // tenths
        k.insert(k.size() - 1, 1, dec);
        // Each row is point, k and moisture; point 3 reads "3;1,2;4".
        lines.push_back(std::to_string(j) + sep + k + sep + std::to_string(2 * (j - 1)));
    }
    return lines;
}

// The blocks are appended in the order given.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> blocks) {
    std::vector<std::string> lines;
    for (const auto& block : blocks)
        lines.insert(lines.end(), block.begin(), block.end());
    return lines;
}

TEST(CalibrationFilesTest, TableFileRoundTripKeepsValuesChecksumAndText) {
    // The text is written under one separator pair and read back under the other, so both reader
    // and writer must follow the locale.
    UseLocale('.', ',');
    TCalibration original = FourTables();
    const std::string text = original.TextFileText();
    // The text must be exactly what the first-generation writer produces for the same set.
    EXPECT_EQ(text, tables1::TableFileText(original.Set())) << "the first-generation writer's file";
    // Read back on a locale with the other separators.
    UseLocale(',', ';');
    TCalibration back;
    ASSERT_TRUE(back.LoadFromText(text)) << back.LoadMessage();
    EXPECT_EQ(back.Set(), original.Set());
    EXPECT_EQ(back.CheckSum(), original.CheckSum());
    EXPECT_EQ(back.TablesRead(), 4);
    EXPECT_FALSE(back.IsTransfer());
    samples::TempDirectory directory;
    // The set is saved to disk and loaded again, so the file path must keep the checksum too.
    back.SaveToTextFile(directory.File("set.csv"));
    TCalibration fromFile;
    ASSERT_TRUE(fromFile.LoadFromTextFile(directory.File("set.csv")));
    EXPECT_EQ(fromFile.CheckSum(), original.CheckSum());
    // The separators are set back for later tests; a failed ASSERT above returns before this line.
    UseLocale('.', ',');
}

TEST(CalibrationFilesTest, TransferTableRoundTrip) {
    UseLocale(',', ';');
    TCalibration transfer;
    // The rows mix "1,0" with the plain integer "3", and both must parse.
    ASSERT_TRUE(transfer.LoadFromText(
        Lines({"R;;", "1;1,0;1,1", "2;2,0;2,3", "3;3;3,5", "4;4;4,7", "5;5;5,9", "6;6,5;7,25"})))
        << transfer.LoadMessage();
    EXPECT_TRUE(transfer.IsTransfer());
    EXPECT_EQ(transfer.PointCount(), 6);
    EXPECT_EQ(transfer.TablesRead(), 1);
    // Transfer X and Y are both stored at 5000 per unit, so 6,5 gives 32500 and 7,25 gives 36250.
    EXPECT_EQ(transfer.X(1, 6), 32500);
    EXPECT_EQ(transfer.Y(1, 6), 36250);
    // The checksum covers X and Y of the six points: 24 bytes.
    std::vector<uint8_t> bytes;
    // Each point adds its X, then its Y, each as a high byte followed by a low byte: 6 points × 2
    // values × 2 bytes.
    for (int j = 1; j <= 6; ++j)
        for (const int32_t v : {transfer.X(1, j), transfer.Y(1, j)}) {
            bytes.push_back(static_cast<uint8_t>(v >> 8));
            bytes.push_back(static_cast<uint8_t>(v));
        }
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(transfer.CheckSum(), tables1::TCalibrationSet::ChecksumOfBytes(bytes));
    const std::string text = transfer.TextFileText();
    EXPECT_EQ(text.substr(0, 5), "R;;\r\n");
    // The writer uses four decimals and the locale's comma.
    EXPECT_NE(text.find("\r\n6;6,5000;7,2500\r\n"), std::string::npos) << text;
    TCalibration back;
    ASSERT_TRUE(back.LoadFromText(text));
    EXPECT_EQ(back.CheckSum(), transfer.CheckSum());
    EXPECT_EQ(back.PointCount(), 6);
    UseLocale('.', ',');
}

TEST(CalibrationFilesTest, CoarseFromTheFirstLargeCoefficientOn) {
    UseLocale('.', ',');
    std::vector<std::string> second = Block(293, ';', '.');
    // Index 3 of the block is point 3, since index 0 is the header; its k becomes 14.0.
    second[3] = "3;14.0;4";
    TCalibration c;
    ASSERT_TRUE(c.LoadFromText(Lines(Join({Block(273, ';', '.'), second, Block(313, ';', '.')}))));
    // Table 1 keeps 5000 per unit, so k 1.2 stores 6000. From the large value on, k is stored at
    // 100 per unit: 14.0 gives 1400, and k 1.0 gives 100 in tables 2 and 3.
    EXPECT_EQ(c.X(1, 3), 6000) << "tables before stay fine";
    EXPECT_EQ(c.X(2, 3), 1400);
    EXPECT_EQ(c.X(2, 1), 100);
    EXPECT_EQ(c.X(3, 1), 100) << "later tables go coarse too";
    EXPECT_EQ(c.TablesRead(), 3);
}

TEST(CalibrationFilesTest, FaultyTextIsRefusedAndChangesNothing) {
    UseLocale(',', ';');
    const std::vector<std::string> good = Join({Block(273), Block(293)});
    std::vector<std::string> descending = Join({Block(293), Block(273)});
    std::vector<std::string> point16 = Block(273);
    point16[15] = "16;2,4;28";
    std::vector<std::string> point0 = Block(273);
    point0[4] = "0;1,3;6";
    std::vector<std::string> gap = Block(273);
    gap[5] = "4;1,4;8";  // point 5 never comes
    std::vector<std::string> letters = Block(273);
    letters[2] = "2;abc;2";
    std::vector<std::string> noDelimiter = Block(273);
    noDelimiter[2] = "2;1,1";
    std::vector<std::string> emptyHeader = Block(273);
    emptyHeader.push_back("");
    const auto withEmpty = Join({emptyHeader, Block(293)});
    std::vector<std::string> shortBlock = Block(273);
    shortBlock.pop_back();
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int result;
        int line;
    } cases[] = {
        {"empty", {}, LoadBadHeader, 1},
        {"bad prefix", {"X;273;", "1;1;1"}, LoadBadHeader, 1},
        {"transfer with one point", {"R;;", "1;1,0;1,1"}, LoadIncomplete, 2},
        {"transfer rows run into a header", Join({{"R;;", "1;1;1", "2;2;2"}, Block(273)}), LoadIncomplete, 4},
        {"F before transfer", Join({Block(273), {"R;;", "1;1;1", "2;2;2"}}), LoadBadHeader, 17},
        {"descending temperatures", descending, LoadIncomplete, 17},
        {"point 16", point16, LoadIncomplete, 16},
        {"point 0", point0, LoadIncomplete, 5},
        {"point left out", gap, LoadIncomplete, 16},
        {"not a number", letters, LoadIncomplete, 3},
        {"missing delimiter", noDelimiter, LoadIncomplete, 3},
        {"empty header line", withEmpty, LoadIncomplete, 17},
        {"block ends early", shortBlock, LoadIncomplete, 15},
    };
    // Each case starts from a good two-table load, so a refusal must keep the set, the checksum
    // and the count of 2 tables read.
    for (const auto& test : cases) {
        TCalibration c;
        ASSERT_TRUE(c.LoadFromText(Lines(good)));
        const tables1::TCalibrationSet before = c.Set();
        const uint16_t checksum = c.CheckSum();
        EXPECT_FALSE(c.LoadFromText(Lines(test.lines))) << test.name;
        EXPECT_EQ(c.LoadResult(), test.result) << test.name;
        // The message must name the offending line as "line N:".
        EXPECT_NE(c.LoadMessage().find("line " + std::to_string(test.line) + ":"), std::string::npos)
            << test.name << ": " << c.LoadMessage();
        EXPECT_EQ(c.Set(), before) << test.name;
        EXPECT_EQ(c.CheckSum(), checksum) << test.name;
        EXPECT_EQ(c.TablesRead(), 2) << test.name;
    }
    UseLocale('.', ',');
}

// Table n starts at register 31n, which holds its temperature, 272 + 20n. Point j then has k at
// base + 2j − 1 and moisture at base + 2j. For table 2, point 3 that gives R67=132 and R68=600.
std::string RegisterLines(int firmware) {
    std::string text = "[Configuration]\r\nVersion=1\r\nAppVersion=Korvel 4.3\r\n[Registers]\r\nR3=" +
                       std::to_string(firmware) + "\r\n";
    for (int n = 1; n <= 4; ++n) {
        const int base = 31 * n;
        text += "R" + std::to_string(base) + "=" + std::to_string(272 + 20 * n) + "\r\n";
        for (int j = 1; j <= 15; ++j) {
            // Table 4 has no point 15, so both its values read as 0.
            if (n == 4 && j == 15)
                continue;  // a missing key reads as 0
            text += "R" + std::to_string(base + 2 * j - 1) + "=" + std::to_string(100 + 10 * j + n) + "\r\n";
            text += "R" + std::to_string(base + 2 * j) + "=" + std::to_string(200 * j) + "\r\n";
        }
    }
    return text;
}

TEST(CalibrationFilesTest, VersionOneConfigurationReadsTheTableRegisters) {
    for (const int firmware : {8, 9}) {
        // Firmware 8 or lower stores k at 50 times the register, while 9 keeps it, so the register
        // 132 becomes 6600 or 132.
        const int factor = firmware <= 8 ? 50 : 1;
        TCalibration c;
        ASSERT_TRUE(c.LoadFromConfigText(RegisterLines(firmware))) << c.LoadMessage();
        // Table 2's temperature register holds 272 + 40.
        EXPECT_EQ(c.TableTemperature(2), 312);
        EXPECT_EQ(c.X(2, 3), (100 + 30 + 2) * factor) << firmware;
        EXPECT_EQ(c.Y(2, 3), 600);
        EXPECT_EQ(c.X(4, 15), 0);
        EXPECT_EQ(c.Y(4, 15), 0);
        EXPECT_EQ(c.PointCount(), 15);
        EXPECT_EQ(c.TablesRead(), 4);
        EXPECT_FALSE(c.IsTransfer());
    }
}

TEST(CalibrationFilesTest, VersionTwoConfigurationFindsTheActiveTableInItsCollection) {
    UseLocale(',', ';');
    TCalibration first = FourTables();
    tables1::TCalibrationSet other = tables1::samples::FourTemperatures();
    // Replacing table 4 makes the second set's checksum differ from the first's.
    other.SetTable(4, tables1::samples::RisingTable(353, 400));
    other.Recalculate();
    TCalibration second;
    second.LoadFromImage(other.Image());
    // A third, empty image is passed, and the lambda gives each index line its description.
    const std::string collection = CollectionText({first.Image(), second.Image(), TCalibration::TImage{}},
                                                  [](uint16_t c) { return "set " + std::to_string(c); });
    // With register 33 set to 2 the load yields the collection's second set, and the [Tables] keys
    // hold both checksums.
    const std::string config =
        "[Configuration]\r\nVersion=2\r\nAppVersion=Denvola 4.3\r\n[Registers]\r\n33=2\r\n"
        "[Tables]\r\n896=" +
        std::to_string(first.CheckSum()) + "\r\n897=" + std::to_string(second.CheckSum()) + "\r\n" +
        collection + "[Graph]\r\n0=1;2\r\n";
    // c starts out as the first set, so the equality below shows the load replaced it.
    TCalibration c = FourTables();
    ASSERT_TRUE(c.LoadFromConfigText(config)) << c.LoadMessage();
    EXPECT_EQ(c.CheckSum(), second.CheckSum());
    EXPECT_EQ(c.Set(), second.Set());

    const TCollection read = ReadCollection(config);
    EXPECT_EQ(read.Result, 0) << read.Message;
    // The empty third image ends the collection, so only two sets count.
    ASSERT_EQ(read.Count, 2) << "the collection stops at the first empty set";
    EXPECT_EQ(read.Checksums[0], first.CheckSum());
    EXPECT_EQ(read.Checksums[2], 15100);
    EXPECT_EQ(read.Images[0], first.Image());
    EXPECT_EQ(read.Images[1], second.Image());
    // An index line reads checksum, separator, two spaces, then the quoted description.
    EXPECT_NE(collection.find("1=" + std::to_string(first.CheckSum()) + ";  \"set "), std::string::npos);

    samples::TempDirectory directory;
    // Written to a file and read back as bytes, the sets keep the order they were given.
    WriteCollectionFile(directory.File("sets.clc"), {second.Image(), first.Image()}, nullptr);
    const TCollection file = ReadCollection(platform::ReadFileBytes(directory.File("sets.clc")));
    ASSERT_EQ(file.Count, 2);
    EXPECT_EQ(file.Images[0], second.Image());
    EXPECT_EQ(file.Checksums[1], first.CheckSum());
    UseLocale('.', ',');
}

TEST(CalibrationFilesTest, VersionTwoConfigurationGivesTheLoaderItsRegistersAndTables) {
    const TCalibration first = FourTables();
    const std::string collection = CollectionText({first.Image()}, nullptr);
    samples::TempDirectory directory;
    // Each text is written atomically and its path is returned, so each read call names its own
    // file.
    const auto write = [&](const std::string& name, const std::string& text) {
        platform::WriteFileAtomically(directory.File(name), text);
        return directory.File(name);
    };
    // The three [Registers] keys count as register keys; the other sections fill Registers without
    // adding to that count.
    const TConfigImage2 image = ReadConfigImage2(
        write("good.cfg",
              "[Configuration]\r\nVersion=2\r\n[Registers]\r\n3=66\r\n261=3600\r\n313=65535\r\n"
              "[Corrections]\r\n350=7\r\n[Densities]\r\n406=1000\r\n[MoistureShifts]\r\n462=65526\r\n"
              "[Tables]\r\n896=1\r\n" +
                  collection));
    EXPECT_EQ(image.Version, 2);
    EXPECT_EQ(image.RegisterKeys, 3);
    // Holds is true only when every register of the range is present, and 262 is absent.
    EXPECT_TRUE(image.Holds(261, 261));
    EXPECT_FALSE(image.Holds(261, 313)) << "262 is missing";
    EXPECT_TRUE(image.Present[462]);
    EXPECT_EQ(image.Registers[261], 3600);
    EXPECT_EQ(image.Registers[313], 65535);
    EXPECT_EQ(image.Registers[350], 7);
    EXPECT_EQ(image.Registers[406], 1000);
    // 65526 is kept as the raw unsigned register value.
    EXPECT_EQ(image.Registers[462], 65526);
    // The [Tables] value is not put into register 896.
    EXPECT_EQ(image.Registers[896], 0) << "the checksums are the meter's to compute";
    ASSERT_EQ(image.Tables.Count, 1);
    EXPECT_EQ(image.Tables.Images[0], first.Image());

    // Each refusal names the line to mend (line 5 in every case: the section starts on line 3).
    const std::string head = "[Configuration]\r\nVersion=2\r\n";
    const struct {
        const char* name;
        std::string text;
        bool range;  ///< else a conversion error
    } bad[] = {
        {"key.cfg", head + "[Registers]\r\n5=1\r\n1024=1\r\n", true},
        {"value.cfg", head + "[Densities]\r\n406=1\r\n407=65536\r\n", true},
        {"negative.cfg", head + "[Registers]\r\n5=2\r\n6=-1\r\n", true},
        {"text.cfg", head + "[Registers]\r\n5=1\r\nR5=1\r\n", false},
        {"value text.cfg", head + "[Corrections]\r\n350=1\r\n351=x\r\n", false},
    };
    // Every case must throw, and the range flag says which of the two errors is expected.
    for (const auto& c : bad) {
        try {
            ReadConfigImage2(write(c.name, c.text));
            ADD_FAILURE() << c.name << " was read";
        } catch (const platform::RangeError& error) {
            EXPECT_TRUE(c.range) << c.name;
            EXPECT_NE(std::string(error.what()).find("line 5: "), std::string::npos) << error.what();
        } catch (const platform::ConvertError& error) {
            EXPECT_FALSE(c.range) << c.name;
            EXPECT_NE(std::string(error.what()).find("line 5: "), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(ReadConfigImage2(directory.File("missing.cfg")), platform::FileError);
    // A first-generation file gives its version only: its registers are another meter's.
    const TConfigImage2 firstGeneration = ReadConfigImage2(
        write("first.cfg", "[Configuration]\r\nVersion=1\r\n[Registers]\r\nR3=9\r\n99999=1\r\n"));
    // A version-one file gives its version only: even the 99999 key raises no range error.
    EXPECT_EQ(firstGeneration.Version, 1);
    EXPECT_EQ(firstGeneration.RegisterKeys, 0);
    // Without a [Configuration] section the version reads as 0.
    EXPECT_EQ(ReadConfigImage2(write("none.cfg", "[Registers]\r\n3=9\r\n")).Version, 0);
}

TEST(CalibrationFilesTest, ConfigurationsWithoutTheirTablesAreRefused) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no version", "[Configuration]\r\nAppVersion=x\r\n"},
        {"no configuration", "[Registers]\r\nR3=9\r\n"},
        {"unknown version", "[Configuration]\r\nVersion=3\r\n[Registers]\r\nR3=9\r\n"},
        {"version 1 without registers", "[Configuration]\r\nVersion=1\r\n"},
        {"version 2 without tables", "[Configuration]\r\nVersion=2\r\n[Registers]\r\n33=1\r\n"},
        {"version 2 without the block",
         "[Configuration]\r\nVersion=2\r\n[Registers]\r\n33=1\r\n[Tables]\r\n896=777\r\n"},
    };
    // Each case keeps the set, gives LoadMissingData and a message, and leaves the checksum
    // unchanged.
    for (const auto& test : cases) {
        TCalibration c = FourTables();
        const uint16_t checksum = c.CheckSum();
        EXPECT_FALSE(c.LoadFromConfigText(test.text)) << test.name;
        EXPECT_EQ(c.LoadResult(), LoadMissingData) << test.name;
        EXPECT_FALSE(c.LoadMessage().empty()) << test.name;
        EXPECT_EQ(c.CheckSum(), checksum) << test.name;
    }
}

TEST(CalibrationFilesTest, CollectionIndexLines) {
    UseLocale(',', ';');
    // "2;x=222" has no valid key and is skipped, "c=d" sits inside the description, and the
    // "[111]" line ends the index, so 444 is never listed.
    const std::string text = Lines({"[Configuration]", "x=1", "[QXCOLLECTION]", "1=111;  \"a\"",
                                    "2;x=222;  \"b\"", "3=12345;  \"c=d\"", "[111]  \"a\"", "4=444;"});
    const TCollectionIndex index = ReadCollectionIndex(text);
    EXPECT_EQ(index.Result, 0);
    EXPECT_EQ(index.Checksums, (std::vector<uint16_t>{111, 12345}));
    // Text with no collection section gives result 2.
    EXPECT_EQ(ReadCollectionIndex("[Configuration]\r\nVersion=2\r\n").Result, 2);
    const TCollection missing = ReadCollection(text);
    // Set 12345 is listed but has no block: its image stays empty and the result is 3.
    EXPECT_EQ(missing.Result, 3) << "a listed set without its block";
    EXPECT_EQ(missing.Images[1], TCalibration::TImage{});
    UseLocale('.', ',');
}

}  // namespace
}  // namespace zid::calib
