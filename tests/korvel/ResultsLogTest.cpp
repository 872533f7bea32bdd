/*
 * Tests the results log written as CSV lines. LogHeaderLine names the selected columns in a fixed
 * order, and LogRecordLine fills the same columns from a register image. How the record reads the
 * registers depends on the firmware version, and it gives no line when that version is unknown.
 * Numbers, dates and times follow the current locale's separators and formats, which the fixture's
 * SetSeparators and platform::SetCurrentLocale set. The file-name helpers take the locale's date
 * and time formats too. AppendLogLines only ever appends, ending each line with CR LF.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "korvel/LogTestSupport.h"
#include "korvel/ResultsLog.h"
#include "meter1/RegisterMap.h"
#include "platform/Errors.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;
using logtest::FixedTime;

// A full-size image of zeros with only the given registers set; each index must be below
// kRegisterCount, as operator[] does not check it.
std::vector<uint16_t> Image(const std::map<int, uint16_t>& registers) {
    std::vector<uint16_t> image(reg::kRegisterCount, 0);
    for (const auto& [index, value] : registers)
        image[index] = value;
    return image;
}

// The arguments follow the column order of header and record: counter, date, time, relative time,
// temperature, frequency, coefficient, moisture.
common::TLogParams Columns(bool number, bool date, bool time, bool relative, bool temperature, bool freq,
                           bool koef, bool moisture) {
    common::TLogParams params;
    params.Number = number;
    params.Date = date;
    params.Time = time;
    params.RelativeTime = relative;
    params.Temperature = temperature;
    params.Freq = freq;
    params.Koef = koef;
    params.Moisture = moisture;
    return params;
}

const common::TLogParams kAllColumns = Columns(true, true, true, true, true, true, true, true);
// Only the four values read from the meter, without counter, date or time.
const common::TLogParams kMeterColumns = Columns(false, false, false, false, true, true, true, true);

using ResultsLogTest = logtest::LogFixture;

TEST_F(ResultsLogTest, HeaderNamesTheSelectedColumnsInRecordOrder) {
    struct Case {
        common::TLogParams columns;
        char listSeparator;
        std::string header;
    };
    // Every name, the last included, is followed by the list separator, so with no column selected
    // the header is empty.
    const std::vector<Case> cases = {
        {kAllColumns, ';', "N;Date;Time;RTime;T;F;K;W;"},
        {Columns(false, false, false, true, false, false, false, true), ',', "RTime,W,"},  // the defaults
        {Columns(false, false, true, false, false, true, false, false), '\t', "Time\tF\t"},
        {Columns(false, false, false, false, false, false, false, false), ';', ""},  // an empty line
    };
    for (const Case& c : cases) {
        SetSeparators('.', c.listSeparator);
        EXPECT_EQ(LogHeaderLine(c.columns), c.header);
    }
}

TEST_F(ResultsLogTest, RecordValuesFollowTheFirmwareEncoding) {
    // 905.312 MHz as a kHz pair and k = 1.23456 as a pair of k × 100000, high words first.
    const std::map<int, uint16_t> values = {
        {reg::Moisture, 1234},
        {reg::Temperature, 294},
        {reg::AvgResonanceFreq, 9053},
        {reg::Coefficient, 6173},
        {reg::TemperatureX10, 2945},
        {reg::AvgResonanceFreqKHz, 0x000D},
        {reg::AvgResonanceFreqKHz + 1, 0xD060},
        {reg::Coefficient32, 0x0001},
        {reg::Coefficient32 + 1, 0xE240},
    };
    struct Case {
        uint16_t firmware;
        char decimal;
        std::optional<std::string> line;
    };
    // Moisture 1234 / 100 reads 12.34 and temperature 294 K − 273 reads 21. For versions 1 to 8, k
    // is 6173 / 100 = 61.73, and from 9 to 34 it is 6173 / 5000 = 1.2346. From 35 the record reads
    // the 0.1 K register (2945 → 21.5), the kHz pair (0x000D × 65536 + 0xD060 = 905312 kHz) and
    // the 32-bit k (0x0001E240 = 123456 / 100000). Version 0 and anything above 100 give no line.
    const std::vector<Case> cases = {
        {1, '.', "21;905.3;61.7300;12.34;"},       // k × 100
        {8, ',', "21;905,3;61,7300;12,34;"},       // the user's decimal separator
        {0x0C08, '.', "21;905.3;61.7300;12.34;"},  // sub-version bits do not count
        {9, '.', "21;905.3;1.2346;12.34;"},        // k × 5000
        {34, '.', "21;905.3;1.2346;12.34;"},
        {35, '.', "21.5;905.312;1.23456;12.34;"},  // 0.1 K, kHz pair, k × 100000
        {100, ',', "21,5;905,312;1,23456;12,34;"},
        {0, '.', std::nullopt},  // no meter has answered yet
        {101, '.', std::nullopt},
        {1023, '.', std::nullopt},
    };
    for (const Case& c : cases) {
        SetSeparators(c.decimal, ';');
        std::map<int, uint16_t> registers = values;
        registers[reg::FirmwareVersion] = c.firmware;
        EXPECT_EQ(LogRecordLine(kMeterColumns, Image(registers), {}), c.line) << "firmware " << c.firmware;
    }
}

TEST_F(ResultsLogTest, TemperaturesBelowFreezingKeepTheirSign) {
    SetSeparators('.', ';');
    const common::TLogParams temperature = Columns(false, false, false, false, true, false, false, false);
    const auto line = [&](uint16_t firmware) {
        return LogRecordLine(
            temperature,
            Image({{reg::FirmwareVersion, firmware}, {reg::Temperature, 250}, {reg::TemperatureX10, 2505}}),
            {});
    };
    // 250 − 273 = −23 and 250.5 − 273 = −22.5; the subtraction is signed, so the unsigned
    // registers cannot wrap.
    EXPECT_EQ(line(20), "-23;");
    EXPECT_EQ(line(40), "-22.5;");
}

TEST_F(ResultsLogTest, AFullRecordHoldsCounterDateTimeAndValues) {
    SetSeparators('.', ';');
    const std::vector<uint16_t> image = Image({{reg::FirmwareVersion, 20},
                                               {reg::Moisture, 1234},
                                               {reg::Temperature, 294},
                                               {reg::AvgResonanceFreq, 9053},
                                               {reg::Coefficient, 6172}});
    // Counter 12 and relative time 130 come from the second argument; version 20 reads k as 6172 /
    // 5000 = 1.2344.
    EXPECT_EQ(LogRecordLine(kAllColumns, image, {12, 130, FixedTime()}),
              "12;25.03.2021;14:05:10;130;21;905.3;1.2344;12.34;");

    platform::LocaleFormats american;
    american.shortDate = "M/d/yyyy";
    american.longTime = "h:mm:ss AP";
    platform::SetCurrentLocale(american);
    // The commas show that SetCurrentLocale replaced the ';' set above, along with the date and
    // time formats.
    EXPECT_EQ(LogRecordLine(Columns(false, true, true, false, false, false, false, false), image,
                            {0, 0, FixedTime()}),
              "3/25/2021,2:05:10 PM,");
}

TEST_F(ResultsLogTest, FileNamesFollowTheUsersDateAndTimeFormats) {
    // The separators of the date and time formats become underscores in the names.
    EXPECT_EQ(AutoSaveFilePath("/data/work", FixedTime()), "/data/work/Conf_25_03_2021_14_05_10.cfg");
    EXPECT_EQ(ResultsFileProposal(FixedTime()), "Results_25_03_2021");

    platform::LocaleFormats formats;
    formats.shortDate = "yyyy/MM/dd";
    formats.longTime = "hh:mm:ss";
    platform::SetCurrentLocale(formats);
    EXPECT_EQ(AutoSaveFilePath("/data/work/", FixedTime()), "/data/work/Conf_2021_03_25_14_05_10.cfg");
    EXPECT_EQ(ResultsFileProposal(FixedTime()), "Results_2021_03_25");

    // The directory and name are joined with exactly one slash whether or not the directory
    // already ends in one; an empty directory gives a bare file name.
    EXPECT_EQ(LogFilePath("/logs", "Run"), "/logs/Run.csv");
    EXPECT_EQ(LogFilePath("/logs/", "Run"), "/logs/Run.csv");
    EXPECT_EQ(LogFilePath("/logs", ""), "/logs/.csv");  // an empty name is still a file in the directory
    EXPECT_EQ(LogFilePath("", "Run"), "Run.csv");
}

TEST_F(ResultsLogTest, LinesAreAppendedWithCrLfAndNeverTruncate) {
    const std::string path = PathOf("run.csv");
    AppendLogLines(path, {"RTime,W,", "10,12.34,"});
    AppendLogLines(path, {"20,12.35,"});
    AppendLogLines(path, {""});
    // Three calls append rather than rewrite, and even an empty line adds its CR LF.
    EXPECT_EQ(ReadFile(path), "RTime,W,\r\n10,12.34,\r\n20,12.35,\r\n\r\n");

    const std::string missing = PathOf("missing/run.csv");
    try {
        AppendLogLines(missing, {"x"});
        FAIL() << "a file in a missing directory was written";
    } catch (const platform::FileError& error) {
        // The error names the path it failed on, so the user can see which file was meant.
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace zid::korvel
