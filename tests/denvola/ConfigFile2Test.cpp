/*
 * Tests the version 2 configuration text. ConfigFileText2 turns the registers, per-table values,
 * spectrum, collection text and graph of a TConfigContent into INI text, which is read back here
 * with IniFile, and WriteConfigFile2 writes that text to a path.
 */
#include "denvola/ConfigFile2.h"

#include <gtest/gtest.h>

#include <vector>

#include "meter2/RegisterMap.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

// The content keeps a pointer to spectrum, so the spectrum must outlive it; here both live in the
// calling test.
TConfigContent Content(std::vector<uint16_t>& image, const widgets::TSpectrumPoints& spectrum) {
    TConfigContent content;
    content.AppVersion = "Denvola 4.3";
    content.Registers = image;
    content.Spectrum = &spectrum;
    return content;
}

TEST(ConfigFile2, HoldsRegistersPerTableValuesSpectrumCollectionAndGraphInOrder) {
    std::vector<uint16_t> image(reg::kRegisterCount, 0);
    image[0] = 1234;
    image[43] = 43;
    image[314] = 314;
    image[reg::TableCount] = 2;
    image[reg::KCorrection(2)] = 7;
    image[reg::TableChecksum(1)] = 15100;
    widgets::TSpectrumPoints spectrum;
    const std::vector<uint16_t> values = {1, 2, 3, 4000, 5, 6};
    spectrum.ApplyChunk(100000, 20, 2, values);
    TConfigContent content = Content(image, spectrum);
    content.Collection = "[QXCOLLECTION]\r\n";
    content.Graph = {{1, 12.345}, {2, 12.5}};
    content.Precision = 1;

    const std::string text = ConfigFileText2(content);
    const platform::IniFile ini = platform::IniFile::FromText("x.cfg", text);
    EXPECT_EQ(ini.ReadInteger("Configuration", "Version", 0), 2);
    EXPECT_EQ(ini.ReadString("Configuration", "AppVersion", ""), "Denvola 4.3");
    const std::vector<std::string> registers = ini.ReadSection("Registers");
    // Only registers 0..43 and 256..314 are written, 44 and 59 keys, and the keys are register
    // numbers, not values.
    ASSERT_EQ(registers.size(), 44u + 59u);
    EXPECT_EQ(registers.front(), "0");
    EXPECT_EQ(registers[43], "43");
    EXPECT_EQ(registers[44], "256");
    EXPECT_EQ(registers.back(), "314");
    EXPECT_EQ(ini.ReadInteger("Registers", "0", 0), 1234);
    // With a table count of 2, each per-table section has one key per table.
    EXPECT_EQ(ini.ReadSection("Corrections"), (std::vector<std::string>{"350", "351"}));
    EXPECT_EQ(ini.ReadInteger("Corrections", "351", 0), 7);
    EXPECT_EQ(ini.ReadSection("Densities"), (std::vector<std::string>{"406", "407"}));
    EXPECT_EQ(ini.ReadSection("MoistureShifts"), (std::vector<std::string>{"462", "463"}));
    EXPECT_EQ(ini.ReadInteger("Tables", "896", 0), 15100);
    // Each spectrum line is a frequency and then its three values with a trailing space, and the
    // collection text sits verbatim between the Image and Graph sections.
    EXPECT_NE(text.find("[Image]\r\n100000=1,2,3 \r\n100020=4000,5,6 \r\n[QXCOLLECTION]\r\n[Graph]\r\n"),
              std::string::npos);
    // With Precision 1, 1 becomes 1000 and 12.345 becomes 12345, so moisture is written in
    // thousandths.
    EXPECT_NE(text.find("G0=1000,12345\r\nG1=2000,12500\r\n"), std::string::npos);
}

TEST(ConfigFile2, TableCountBoundsThePerTableSections) {
    struct Case {
        uint16_t tableCount;
        size_t keys;
    };
    // 56 is the cap: counts of 57 and 65535 still give 56 keys per section, and 0 gives none.
    for (const Case& c : {Case{0, 0}, Case{56, 56}, Case{57, 56}, Case{65535, 56}}) {
        std::vector<uint16_t> image(reg::kRegisterCount, 0);
        image[reg::TableCount] = c.tableCount;
        widgets::TSpectrumPoints spectrum;
        const platform::IniFile ini =
            platform::IniFile::FromText("x.cfg", ConfigFileText2(Content(image, spectrum)));
        for (const char* section : {"Corrections", "Densities", "MoistureShifts", "Tables"})
            EXPECT_EQ(ini.ReadSection(section).size(), c.keys) << section << " with " << c.tableCount;
    }
}

TEST(ConfigFile2, GraphMoistureKeepsHundredthsWithoutThePrecisionFlag) {
    std::vector<uint16_t> image(reg::kRegisterCount, 0);
    widgets::TSpectrumPoints spectrum;
    TConfigContent content = Content(image, spectrum);
    content.Graph = {{3, 12.345}};
    // Without the flag, 12.345 is kept in hundredths and written as 1235.
    EXPECT_NE(ConfigFileText2(content).find("G0=3000,1235\r\n"), std::string::npos);
}

TEST(ConfigFile2, AFileThatCannotBeWrittenIsAnError) {
    std::vector<uint16_t> image(reg::kRegisterCount, 0);
    widgets::TSpectrumPoints spectrum;
    // The folder does not exist, so opening the file fails and surfaces as FileError.
    EXPECT_THROW(WriteConfigFile2("/nonexistent-folder/x.cfg", Content(image, spectrum)),
                 platform::FileError);
}

}  // namespace
}  // namespace zid::denvola
