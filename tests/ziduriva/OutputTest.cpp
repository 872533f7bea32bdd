// What the tool writes for programs and people: readings, log gaps, the configuration check.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "meter1/RegisterMap.h"
#include "meter2/RegisterMap.h"
#include "platform/LocaleFormats.h"
#include "ziduriva/Commands.h"
#include "ziduriva/ConfigCheck.h"
#include "ziduriva/LogBook.h"
#include "ziduriva/Reading.h"
#include "ziduriva/SystemLocale.h"

namespace zid::cli {
namespace {

class OutputTest : public ::testing::Test {
protected:
    // Every test starts from the plain locale formats, so the decimal and list separators are
    // known. TearDown puts back a default LocaleFormats so that a test changing the locale cannot
    // leak it into the next one.
    void SetUp() override { platform::SetCurrentLocale(PlainLocaleFormats()); }
    void TearDown() override { platform::SetCurrentLocale(platform::LocaleFormats{}); }
};

TEST_F(OutputTest, ReadingsOfBothGenerationsInTheirUnits) {
    // A zero-filled image of the whole first-generation register map. Only the registers set below
    // matter to ReadingOf1.
    std::vector<uint16_t> image1(meter1::reg::kRegisterCount, 0);
    // 1250 is expected as 12.5, so moisture is held in hundredths of a percent.
    image1[meter1::reg::Moisture] = 1250;
    image1[meter1::reg::ErrorCode] = 0;
    image1[3] = 0x0C2B;  // 43.2: kHz pairs and 0.1 K
    // 2956 tenths of a kelvin is 295.6 K, which is expected as 22.6 degrees.
    image1[meter1::reg::TemperatureX10] = 2956;
    // The high word sits at the lower index, and 940 928 kHz is expected back as 940.928.
    image1[meter1::reg::AvgResonanceFreqKHz] = 0x000E;  // 0x000E5B80 = 940 928 kHz
    image1[meter1::reg::AvgResonanceFreqKHz + 1] = 0x5B80;
    // 106 667 is expected as 1.06667, that is, with five decimals.
    image1[229] = 0x0001;  // k pair 0x0001A0AB = 106 667
    image1[230] = 0xA0AB;
    const TReading r1 = ReadingOf1(image1);
    EXPECT_DOUBLE_EQ(r1.Moisture, 12.5);
    EXPECT_NEAR(r1.Temperature, 22.6, 1e-9);
    EXPECT_NEAR(r1.Frequency, 940.928, 1e-9);
    EXPECT_NEAR(r1.Coefficient, 1.06667, 1e-9);

    std::vector<uint16_t> image2(meter2::reg::kRegisterCount, 0);
    image2[meter2::reg::Moisture] = 12345;
    // With this flag set, 12345 is expected as 12.345 and MoistureDecimals as 3.
    image2[meter2::reg::ModeFlags] = 0x8000;  // moisture in 0.001 %
    // 2930 tenths of a kelvin, 293.0 K, is expected as 20.0.
    image2[meter2::reg::Temperature] = 2930;
    // The error code is expected back unchanged as State.
    image2[meter2::reg::ErrorCode] = 4;
    const TReading r2 = ReadingOf2(image2);
    EXPECT_DOUBLE_EQ(r2.Moisture, 12.345);
    EXPECT_EQ(r2.MoistureDecimals, 3);
    EXPECT_NEAR(r2.Temperature, 20.0, 1e-9);
    EXPECT_EQ(r2.State, 4);
}

TEST_F(OutputTest, JsonKeepsItsPointWhateverTheLocaleAndCsvFollowsIt) {
    TMeterInfo meter{"pts/3", 9600, 1, 2, "66.1", 2408};
    TReading reading;
    reading.Moisture = 12.5;
    reading.Temperature = -3.25;
    reading.TemperatureDecimals = 1;
    // A locale with a decimal comma and a semicolon list separator, set on top of SetUp's plain
    // one.
    platform::LocaleFormats comma = PlainLocaleFormats();
    comma.decimalSeparator = ',';
    comma.listSeparator = ';';
    platform::SetCurrentLocale(comma);
    const std::string json = ReadingJson(meter, reading);
    // JSON keeps a point whatever the locale, and moisture goes out with two decimals.
    EXPECT_NE(json.find("\"moisture\":12.50,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"temperature\":-3.2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"port\":\"pts/3\""), std::string::npos) << json;
    const std::string csv = ReadingCsv(meter, reading);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "generation;firmware;serial;moisture;temperature;k;frequency;state");
    // CSV follows the locale: fields are split by ';' and 12.5 is written as 12,50.
    EXPECT_NE(csv.find(";12,50;"), std::string::npos) << csv;
}

TEST_F(OutputTest, AGapIsOneCommentWhenItOpensAndOneWhenItCloses) {
    TLogBook book;
    std::tm now{};
    // tm_year counts years from 1900 and tm_mon counts months from 0. The expected comment lines
    // show the converted values.
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 13;
    now.tm_hour = 6;
    // A plain record outside a gap yields no comment lines.
    EXPECT_TRUE(book.Record(now).empty());
    const auto opened = book.Missed(now, "the meter on pts/3 stopped answering");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "# 2026-12-13 06:00:00 no measurement: the meter on pts/3 stopped answering");
    // A second failure in the same gap adds no comment but is still counted as a missed record.
    EXPECT_TRUE(book.Missed(now, "cannot open pts/3").empty()) << "one comment per gap";
    EXPECT_TRUE(book.InGap());
    const auto closed = book.Record(now);
    ASSERT_EQ(closed.size(), 1u);
    // Both Missed calls are counted in the closing comment.
    EXPECT_EQ(closed[0], "# 2026-12-13 06:00:00 measuring again, 2 record(s) missed");
    // Written counts the two Record calls; the missed records are not added to it.
    EXPECT_EQ(book.Written(), 2) << "numbering goes on after a gap";
    EXPECT_FALSE(book.InGap());
}

class ConfigCheckTest : public ::testing::Test {
protected:
    // Writes in binary mode so the \r\n line ends reach the file unchanged, and returns the full
    // path inside the test temporary directory.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = ::testing::TempDir() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A version-1 file whose [Registers] section holds every key from R0 to R(kRegisterCount - 1),
    // each set to 1.
    static std::string FirstGenerationRegisters() {
        std::string text = "[Configuration]\r\nVersion=1\r\n[Registers]\r\n";
        for (int r = 0; r < meter1::reg::kRegisterCount; ++r)
            text += "R" + std::to_string(r) + "=1\r\n";
        return text;
    }
};

TEST_F(ConfigCheckTest, TellsTheGenerationOrWhyTheFileCannotBeLoaded) {
    EXPECT_EQ(ConfigFileGeneration(Write("one.cfg", FirstGenerationRegisters())), 1);
    EXPECT_EQ(
        ConfigFileGeneration(Write("two.cfg", "[Configuration]\r\nVersion=2\r\n[Registers]\r\n0=1\r\n")), 2);
    const struct {
        std::string name, text, reason;
    } refused[] = {
        {"plain.cfg", "hello\r\n", "not a configuration file"},
        {"noversion.cfg", "[Configuration]\r\nAppVersion=x\r\n", "not a configuration file"},
        {"zero.cfg", "[Configuration]\r\nVersion=0\r\n", "unknown configuration file version"},
        {"short.cfg", "[Configuration]\r\nVersion=1\r\n[Registers]\r\nR0=5\r\n", "lacks registers"},
    };
    // Each refusal must be a TCommandError, not the std::invalid_argument the argument parser
    // throws, with the reason in its text. A version-1 file holding only R0 is refused for lacking
    // registers.
    for (const auto& c : refused) {
        try {
            ConfigFileGeneration(Write(c.name, c.text));
            ADD_FAILURE() << "accepted " << c.name;
        } catch (const TCommandError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // A file that does not exist fails with the same exception type.
    EXPECT_THROW(ConfigFileGeneration(::testing::TempDir() + "missing.cfg"), TCommandError);
}

}  // namespace
}  // namespace zid::cli
