/*
 * Checks how ReadViewerFile turns station files (version 1) and manager files (version 2) into a
 * TViewerFile, and how the helpers format its contents. The helpers covered are the field,
 * scan-grid, pointer-text, display-image and search-curve helpers. Each test takes IniFile text,
 * runs it through ReadViewerFile and then through FirstGenerationFields or SecondGenerationFields,
 * ScanGridOf or the pointer helpers, and compares exact strings. The fixture sets '.' as the
 * decimal separator before every test, because every expected number is written with it.
 * StationFile builds its text with meter1::WriteConfiguration and WriteGraphSection, so the
 * version 1 reader is checked against the writer's own format.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lirast/ViewerFields.h"
#include "lirast/ViewerFile.h"
#include "lirast/ViewerSpectrum.h"
#include "meter1/ConfigFile.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormats.h"
#include "widgets/GraphSection.h"

using namespace zid;
using namespace zid::lirast;
using platform::IniFile;

namespace {

class ViewerFileTest : public testing::Test {
protected:
    // Fields are compared as text, so the locale must be fixed first; with another separator
    // "12.34 %" would not match.
    void SetUp() override {
        platform::LocaleFormats formats;
        formats.decimalSeparator = '.';
        platform::SetCurrentLocale(formats);
    }
};

/// A file as the station saves it: its register image, three spectrum points and a graph.
IniFile StationFile() {
    // Every register gets a value, zero unless set below, so WriteConfiguration writes a complete
    // register list.
    std::vector<uint16_t> registers(meter1::reg::kRegisterCount, 0);
    registers[0] = 1234;  // moisture, hundredths
    registers[1] = 296;   // kelvin
    registers[3] = 20;    // firmware version
    // 6250 / 5000 gives the "1.2500" expected for Koef below.
    registers[7] = 6250;  // k x 5000
    registers[14] = 9005;
    registers[15] = 1500;
    registers[17] = 321;
    registers[22] = 8800;
    registers[24] = 8000;
    registers[25] = 10000;
    registers[26] = 1;
    registers[29] = 7;
    registers[158] = 3;
    registers[157] = 30;
    // Stored as the 16-bit two's complement of -250; read back as signed, -250 / 5000 gives
    // "Corr.k=-0.0500".
    registers[165] = static_cast<uint16_t>(-250);
    meter1::TSpectrumImage spectrum;
    // Spectrum codes are tenths of a megahertz, so code 9000 is the 900.0 MHz point checked in the
    // test.
    spectrum[9000] = {9000, 1834, 2210, 917};
    spectrum[9001] = {9001, 1840, 2201, 915};
    spectrum[9002] = {9002, 1850, 2190, 930};
    IniFile ini = IniFile::FromText("station.cfg", "");
    meter1::WriteConfiguration(ini, "Korvel 4.3", registers, spectrum);
    widgets::WriteGraphSection(ini, {{0.125, 12.34}, {1.0, 12.5}});
    // Re-reading the written text makes the reader parse exactly what the writer produced, not an
    // object still held in memory.
    return IniFile::FromText("station.cfg", ini.Text());
}

TEST_F(ViewerFileTest, StationFileShowsItsValues) {
    const TViewerFile file = ReadViewerFile(StationFile());
    // ASSERT stops the test here, so the field checks below never run on an unrecognised file.
    ASSERT_EQ(file.Version, TViewerFile::Format::Version1);
    EXPECT_EQ(file.Error, "");
    ASSERT_EQ(file.Spectrum.size(), 3u);
    EXPECT_EQ(file.Spectrum[0], (TViewerPoint{900.0, 1834, 2210, 917}));
    // Code 9002 / 10 = 900.2 MHz.
    EXPECT_DOUBLE_EQ(file.Spectrum[2].MHz, 900.2);
    EXPECT_EQ(file.Graph, (std::vector<widgets::TGraphPoint>{{0.125, 12.34}, {1.0, 12.5}}));
    // A version 1 file is never precise, so moisture stays in hundredths.
    EXPECT_FALSE(file.Precise());

    const TViewerFields f = FirstGenerationFields(file, 0);
    // Register 0 = 1234 hundredths gives "12.34 %", and 296 K less 273 gives "t=23°C".
    EXPECT_EQ(f.Moisture, "12.34 %");
    EXPECT_EQ(f.Temperature, "t=23°C");
    EXPECT_EQ(f.Koef, "1.2500");
    // Register 14 = 9005 tenths of a MHz gives "f=900.5 MHz"; register 22 = 8800 gives "880.0 MHz"
    // the same way.
    EXPECT_EQ(f.ResonanceF, "f=900.5 MHz");
    EXPECT_EQ(f.ResonanceA, "A=1500");
    EXPECT_EQ(f.ResonanceDp, "Dp=321");
    EXPECT_EQ(f.CalibrationFrequency, "880.0 MHz");
    // Scan limits 8000 and 10000 and step code 1 show as 800.0, 1000.0 and 0.1 MHz.
    EXPECT_EQ(f.ScanBottom, "800.0");
    EXPECT_EQ(f.ScanTop, "1000.0");
    EXPECT_EQ(f.ScanStep, "0.1");
    EXPECT_EQ(f.StatusPanels[0], "Addr: 7");
    // No serial-number register was set, so the panel shows 0.
    EXPECT_EQ(f.StatusPanels[2], "s/n: 0");
    EXPECT_EQ(f.StatusPanels[4], "Corr.k=-0.0500");
    EXPECT_EQ(f.AlgorithmValues[0], "3");
    EXPECT_EQ(f.AlgorithmValues[7], "30");
    EXPECT_EQ(f.CurrentOutputs[0].FixedCurrent, "4.00");

    // In version 1 the grid starts at register 24 (8000) with step code 1; one code of 0.1 MHz is
    // 100 kHz.
    const TScanGrid grid = ScanGridOf(file);
    EXPECT_EQ(grid.StartCode, 8000);
    EXPECT_EQ(grid.StepCode, 1);
    EXPECT_EQ(grid.StepKHz, 100);
}

TEST_F(ViewerFileTest, SecondGenerationRegistersSpectrumAndPreciseGraph) {
    // Version 2 uses bare numeric keys, split over [Registers], [Corrections], [Densities],
    // [MoistureShifts] and [Tables], which all land in one register array by number. Image keys
    // are frequencies in kHz, each with three comma-separated values.
    const IniFile ini = IniFile::FromText("manager.cfg",
                                          "[Configuration]\nVersion=2\n"
                                          "[Registers]\n0=12345\n290=32768\n261=4000\n263=250\n1025=1\n"
                                          "[Corrections]\n349=7\n[Densities]\n405=x\n"
                                          "[MoistureShifts]\n461=65535\n[Tables]\n895=15100\n2000=1\n"
                                          "[Image]\n900000=1834,2210,917\n900250= 1,2,3 \n"
                                          "[Graph]\nG0=1000,12345\n");
    const TViewerFile file = ReadViewerFile(ini);
    ASSERT_EQ(file.Version, TViewerFile::Format::Version2);
    EXPECT_EQ(file.Error, "");
    EXPECT_EQ(file.Registers[0], 12345);
    // Register 349 comes from [Corrections] and 895 from [Tables]; the section a key sits in does
    // not shift its index.
    EXPECT_EQ(file.Registers[349], 7);
    EXPECT_EQ(file.Registers[405], 65535);  // unreadable
    EXPECT_EQ(file.Registers[895], 15100);
    // 32768 is the top bit of register 290.
    EXPECT_TRUE(file.Precise());  // from register 290, not from a key of the file
    ASSERT_EQ(file.Spectrum.size(), 2u);
    // Key 900250 kHz becomes 900.25 MHz, and the blanks around " 1,2,3 " are trimmed.
    EXPECT_EQ(file.Spectrum[1], (TViewerPoint{900.25, 1, 2, 3}));
    ASSERT_EQ(file.Graph.size(), 1u);
    // With the precision flag set, 12345 is read in thousandths, giving 12.345.
    EXPECT_DOUBLE_EQ(file.Graph[0].Moisture, 12.345);
    // The step of 250 kHz comes from register 263. The start is 4000 × 250 kHz = 1,000,000 kHz =
    // 1000.0 MHz, which is code 10000 in 0.1 MHz codes.
    const TScanGrid grid = ScanGridOf(file);
    EXPECT_EQ(grid.StepKHz, 250);
    EXPECT_EQ(grid.StartCode, 10000);
}

TEST_F(ViewerFileTest, RefusedAndBrokenFiles) {
    // Each case gives the format expected, the number of spectrum points kept and whether Error is
    // set.
    struct Case {
        const char* name;
        const char* text;
        TViewerFile::Format format;
        size_t points;
        bool error;
    };
    // The first four cases are refused outright with Error left empty: no [Configuration], no
    // [Registers], Version 3, or no Version. The other three are read as version 1. A bad point
    // keeps the one before it, a bad register value sets Error and reads no points, and register
    // keys outside the image are dropped without an error.
    const Case cases[] = {
        {"no configuration", "[Registers]\nR0=1\n", TViewerFile::Format::Invalid, 0, false},
        {"no registers", "[Configuration]\nVersion=1\n[Image]\nF1=1,2,3\n", TViewerFile::Format::Invalid, 0,
         false},
        {"version 3", "[Configuration]\nVersion=3\n[Registers]\nR0=1\n", TViewerFile::Format::Invalid, 0,
         false},
        {"no version", "[Configuration]\n[Registers]\nR0=1\n", TViewerFile::Format::Invalid, 0, false},
        {"bad point after a good one",
         "[Configuration]\nVersion=1\n[Registers]\nR0=1\n[Image]\nF1=1,2,3\nF2=1;2;3\n",
         TViewerFile::Format::Version1, 1, true},
        {"bad register value", "[Configuration]\nVersion=1\n[Registers]\nR0=x\n[Image]\nF1=1,2,3\n",
         TViewerFile::Format::Version1, 0, true},
        {"register beyond the image", "[Configuration]\nVersion=1\n[Registers]\nR5000=1\nR-1=2\n",
         TViewerFile::Format::Version1, 0, false},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the case in any failure message from the loop body.
        SCOPED_TRACE(c.name);
        const TViewerFile file = ReadViewerFile(IniFile::FromText("x.cfg", c.text));
        EXPECT_EQ(file.Version, c.format);
        EXPECT_EQ(file.Spectrum.size(), c.points);
        // Error is printed on failure so the reader's message shows up in the log.
        EXPECT_EQ(!file.Error.empty(), c.error) << file.Error;
    }
}

TEST_F(ViewerFileTest, PointerTextsAndDisplayImage) {
    const std::vector<TViewerPoint> spectrum = {{900.0, 1834, 2210, 917}, {900.1, 1840, 2201, 915}};
    // The values at a pointer come out in reverse order of the point's fields: 917, 2210, 1834 for
    // the first point, and 915, 2201, 1840 here.
    EXPECT_EQ(PointerValuesText(spectrum, 900.1), "915:2201:1840");
    // 900.1005 still matches the 900.1 point, so a small offset is tolerated; 900.05 lies between
    // two points and shows dashes.
    EXPECT_EQ(PointerValuesText(spectrum, 900.1005), "915:2201:1840");
    EXPECT_EQ(PointerValuesText(spectrum, 900.05), " - : - : - ");
    EXPECT_EQ(PointerFrequencyText(57), "57.000");
    // 912 / 900 = 1.0133, shown as "1.013", and Fmid = (900 + 912) / 2 = 906.
    EXPECT_EQ(PointerPairText(900, 912, 0), "dF=12.000 MHz  |  F2/F1=1.013  |  Fmid=906.000 MHz");
    // With F1 = 0 the ratio is left out instead of dividing by zero.
    EXPECT_EQ(PointerPairText(0, 12, 0), "dF=12.000 MHz  |  Fmid=6.000 MHz");

    // The image holds four words per 0.1 MHz slot at index code × 4; points at 1500 MHz and at -1
    // MHz fall outside it and are dropped.
    const std::vector<uint16_t> image =
        DisplayImage({{900.0, 1834, 2210, 917}, {1500, 1, 2, 3}, {-1, 1, 2, 3}});
    // Word 0 of a slot holds its code; words 1 to 3 hold the point's values.
    EXPECT_EQ(image[9000 * 4], 9000);
    EXPECT_EQ(image[9000 * 4 + 1], 1834);
    EXPECT_EQ(image[9000 * 4 + 3], 917);
    // A slot with no point reads 0xFFFF.
    EXPECT_EQ(image[9001 * 4 + 1], 0xFFFF);
    const TSearchCurve curve = SearchCurveOf(spectrum);
    // Levels take each point's last value; Step is compared with a tolerance because 900.1 − 900.0
    // is not exactly 0.1 in binary.
    EXPECT_EQ(curve.Levels, (std::vector<uint16_t>{917, 915}));
    EXPECT_DOUBLE_EQ(curve.FirstFrequency, 900.0);
    EXPECT_NEAR(curve.Step, 0.1, 1e-9);
}

}  // namespace

namespace {

TEST_F(ViewerFileTest, SecondGenerationFields) {
    // Precision flag set: moisture codes in thousandths.
    const IniFile ini = IniFile::FromText(
        "manager.cfg",
        "[Configuration]\nVersion=2\n[Registers]\n0=12345\n3=3137\n4=2\n6=1\n7=34464\n8=14\n9=16560\n"
        "10=14\n11=16561\n12=1500\n13=1400\n14=900\n15=3500\n16=10\n17=2000\n19=321\n20=2960\n33=1\n"
        "257=4242\n258=7\n261=8000\n262=2000\n263=100\n268=3\n271=30\n290=32768\n292=13\n293=28928\n"
        "296=513\n297=32768\n298=2730\n299=3730\n300=1\n302=5000\n303=20000\n"
        "[Corrections]\n350=65036\n351=5\n[MoistureShifts]\n462=65436\n"
        "[Densities]\n406=7525\n[Tables]\n896=15123\n897=777\n");
    const TViewerFile file = ReadViewerFile(ini);
    ASSERT_TRUE(file.Precise());
    const TViewerFields f =
        SecondGenerationFields(file, 0, [](uint16_t crc) { return crc == 15123 ? "Wheat" : "-"; });
    EXPECT_EQ(f.Moisture, "12.345 %");
    EXPECT_EQ(f.Temperature, "t=23.0°C");
    EXPECT_EQ(f.Koef, "1.00000");                       // 100000 in the pair 6:7
    EXPECT_EQ(f.AvgResonanceFrequency, "934.064 MHz");  // 14 * 65536 + 16560 kHz
    // 14 × 65536 + 16561 = 934065 kHz, so the resonance shows as 934.065 MHz.
    EXPECT_EQ(f.ResonanceF, "f=934.065 MHz");
    // 13 × 65536 + 28928 = 880896 kHz from registers 292 and 293.
    EXPECT_EQ(f.CalibrationFrequency, "880.896 MHz");
    // Start code 8000 × 100 kHz = 800 MHz, and (8000 + 2000) × 100 kHz = 1000 MHz for the top.
    EXPECT_EQ(f.ScanStep, "0.100");
    EXPECT_EQ(f.ScanBottom, "800.000");
    EXPECT_EQ(f.ScanTop, "1000.000");
    EXPECT_EQ(f.MinimumF, "f=801.000 MHz");
    EXPECT_EQ(f.MaximumF, "f=1000.000 MHz");
    EXPECT_EQ(f.StatusPanels[0], "Addr: 7");
    EXPECT_EQ(f.StatusPanels[1], "Ver.: 65.2");
    EXPECT_EQ(f.StatusPanels[2], "s/n: 4242");
    EXPECT_EQ(f.StatusPanels[4], "Corr.W=-0.100%  Corr.k=-0.00500");
    EXPECT_EQ(f.StatusPanels[5], "Calibration 1(2)");
    EXPECT_EQ(f.AlgorithmValues[0], "3");
    EXPECT_EQ(f.AlgorithmValues[7], "30");
    // Output 1: 0..24 mA from the moisture, fixed at half the range; output 2: 4..20 mA.
    EXPECT_EQ(f.CurrentOutputs[0], (TCurrentOutputPage{2, 1, "2.730", "3.730", "12.00"}));
    // Registers 298 and 299 give 2730 and 3730 in thousandths for output 1; registers 302 and 303
    // give 5000 and 20000 for output 2.
    EXPECT_EQ(f.CurrentOutputs[1], (TCurrentOutputPage{0, 1, "5.000", "20.000", "4.00"}));
    ASSERT_EQ(f.Collection.size(), 2u);
    // The row holds number, checksum, name from the callback, the two corrections and density;
    // 7525 in [Densities] shows as 752.5.
    EXPECT_EQ(f.Collection[0], (TCollectionRow{"1", "15123", "Wheat", "-0.100", "-0.00500", "752.5"}));
    EXPECT_EQ(f.Collection[1].Crc, "777");
    EXPECT_EQ(f.Collection[1].CorrK, "0.00005");
}

}  // namespace

namespace {

/// A version 2 file whose every register is 65535.
IniFile SaturatedSecondGenerationFile() {
    // Keys 0 to 960, each set to the largest 16-bit value.
    std::string text = "[Configuration]\nVersion=2\n[Registers]\n";
    for (int r = 0; r < 961; ++r)
        text += std::to_string(r) + "=65535\n";
    return IniFile::FromText("saturated.cfg", text);
}

TEST_F(ViewerFileTest, SaturatedSecondGenerationRegistersShowWithoutOverflow) {
    const TViewerFile file = ReadViewerFile(SaturatedSecondGenerationFile());
    ASSERT_TRUE(file.Precise());
    // With an empty callback, no table gets a name, so name cells are empty.
    const TViewerFields f = SecondGenerationFields(file, 0, {});
    // Scan index × step exceeds 32 bits: 65535 × 65535 kHz and (65535 + 65535) × 65535 kHz.
    EXPECT_EQ(f.ScanBottom, "4294836.225");
    // (65535 + 65535) × 65535 = 8,589,672,450 kHz, which is past 2^32.
    EXPECT_EQ(f.ScanTop, "8589672.450");
    EXPECT_EQ(f.MinimumF, "f=8589672.450 MHz");
    EXPECT_EQ(f.ScanStep, "65.535");
    // Pair 6:7 as 0xFFFFFFFF read signed is -1, and -1 / 100000 gives "-0.00001".
    EXPECT_EQ(f.Koef, "-0.00001");
    EXPECT_EQ(f.StatusPanels[5], "Calibration 65535(65535)");
    // The active table 65535 names registers beyond the image, which read as 0.
    EXPECT_EQ(f.StatusPanels[4], "Corr.W=0.000%  Corr.k=0.00000");
    // Neither the signal type 255 nor the source 15 is one the pages know.
    EXPECT_EQ(f.CurrentOutputs[0], (TCurrentOutputPage{-1, -1, "", "", ""}));
    ASSERT_EQ(f.Collection.size(), 56u);
    // Densities keep four significant digits, as the manager shows them.
    EXPECT_EQ(f.Collection[55], (TCollectionRow{"56", "65535", "", "-0.001", "-0.00001", "6554.0"}));
    const TScanGrid grid = ScanGridOf(file);
    // 65535 × 65535 kHz / 100 kHz per code = 42,948,362.25, which is cut to 42948362.
    EXPECT_EQ(grid.StartCode, 42948362);
    EXPECT_EQ(grid.StepKHz, 65535);
}

}  // namespace
