/*
 * Tests the station settings reader and writer over INI files: DefaultConfig fills a record,
 * LoadConfig lays a file over it and SaveConfig writes it back into the file. Each test gets a
 * fresh folder under the system temp directory and a default locale, and the fixture puts the
 * previous locale back and deletes the folder afterwards. The cases pin down which keys are read
 * and which are only written, and the section and key order of a new file. They also cover how
 * out-of-range and badly formed values load, and check that lines the writer does not own stay
 * where they were.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/StationSettings.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"

namespace zid::common {
namespace {

namespace fs = std::filesystem;

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// One expected section; the key order counts, since the test compares it with the order
// ReadSection returns.
struct SectionKeys {
    std::string section;
    KeyValues keys;  ///< in the order the writer puts them
};

// Port and SlavePort are written from the same defaults, so both sections expect this one list.
const KeyValues kDefaultPortKeys = {
    {"PortName", "COM1"},    {"BaudRate", "5"},   {"Parity", "0"},       {"StopBits", "0"},
    {"RTSControl", "0"},     {"DTRControl", "0"}, {"DSRControl", "0"},   {"CTSControl", "0"},
    {"DSRSensitivity", "0"}, {"TimeOut", "1000"}, {"SlaveAddress", "1"}, {"AnswerWhenComplete", "1"},
};

// What a station with no settings file writes at close: every key, in section and key order.
std::vector<SectionKeys> SavedDefaults(const std::string& currentDirectory) {
    // The three folder keys take the directory passed in, so the expectation follows wherever the
    // test runs. LastOpen and FileName are expected empty, which is why the reading test uses a
    // fallback other than "". Margins and the logging period have no key here.
    return {
        {"Position",
         {{"Top", "10"},
          {"Left", "10"},
          {"Width", "760"},
          {"Height", "500"},
          {"Visible", "1"},
          {"State", "0"},
          {"Style", "0"}}},
        {"MsgWindow",
         {{"Top", "160"},
          {"Left", "60"},
          {"Width", "290"},
          {"Height", "360"},
          {"Visible", "0"},
          {"State", "0"},
          {"Style", "3"}}},
        {"GraphWindow",
         {{"Top", "0"},
          {"Left", "0"},
          {"Width", "0"},
          {"Height", "0"},
          {"Visible", "0"},
          {"State", "0"},
          {"Style", "3"},
          {"AverageEnable", "0"},
          {"Average", "4"},
          {"MaxScale", "100"},
          {"MaxTime", "120"}}},
        {"DisplayColors",
         {{"BackGround", "0"},
          {"Border", "16711680"},
          {"Fall", "65535"},
          {"Refl", "65280"},
          {"Text", "255"},
          {"Att", "255"},
          {"Grid", "8421504"},
          {"Visir1", "65280"},
          {"Visir2", "16711680"}}},
        {"PrinterColors",
         {{"BackGround", "16777215"},
          {"Border", "16711680"},
          {"Fall", "255"},
          {"Refl", "16711680"},
          {"Text", "255"},
          {"Att", "255"},
          {"Grid", "8421504"},
          {"Visir1", "65280"},
          {"Visir2", "16711680"}}},
        {"BMPColors",
         {{"BackGround", "16777215"},
          {"Border", "16711680"},
          {"Fall", "0"},
          {"Refl", "16711680"},
          {"Text", "255"},
          {"Att", "255"},
          {"Grid", "8421504"},
          {"Visir1", "65280"},
          {"Visir2", "16711680"}}},
        {"Port", kDefaultPortKeys},
        {"SlavePort", kDefaultPortKeys},
        {"Main",
         {{"Language", "0"},
          {"PoleMin", "0"},
          {"PoleMax", "0"},
          {"Extended", "0"},
          {"ViewMin", "0"},
          {"ViewMax", "0"},
          {"Amplifying", "0"},
          {"Rapid", "10"},
          {"Correction", "0"},
          {"WorkDir", currentDirectory},
          {"TableDir", currentDirectory},
          {"AutoRecordDir", currentDirectory},
          {"LastOpen", ""},
          {"Visir1", "0"},
          {"Visir2", "0"},
          {"ToolBar", "1"},
          {"VisKoord1", "100"},
          {"VisKoord2", "1000"},
          {"Mode", "1"},
          {"Precision", "0"},
          {"MainR", "20"},
          {"WaveR", "150"},
          {"Ku", "3.5"},
          {"Orientation", "1"}}},
        {"Logging",
         {{"Enable", "0"},
          {"FileName", ""},
          {"Number", "0"},
          {"Date", "0"},
          {"Time", "0"},
          {"RelativeTime", "1"},
          {"Temperature", "0"},
          {"Freq", "0"},
          {"Koef", "0"},
          {"Moisture", "1"},
          {"AutoSaveCfg", "0"},
          {"SaveStepCfg", "60"},
          {"NameMaskCfg", "Spectr"},
          {"NumbMaskCfg", "1"}}},
        {"GlissParameters", {{"GlissFactor", "5"}, {"Att", "1"}, {"Falling", "0"}, {"Reflect", "0"}}},
    };
}

class StationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetCurrentLocale is process-wide; keeping the caller's formats lets TearDown restore
        // them, so a separator set by one test cannot change another.
        savedLocale_ = platform::CurrentLocale();
        platform::SetCurrentLocale(platform::LocaleFormats{});
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep runs and tests from sharing a folder; removing it
        // first clears what a crashed run left.
        directory_ = fs::temp_directory_path() /
                     ("zid-station-settings-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }

    void TearDown() override {
        platform::SetCurrentLocale(savedLocale_);
        fs::remove_all(directory_);
    }

    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }

    std::string WriteFile(const std::string& name, const std::string& text) const {
        const std::string path = PathOf(name);
        // Binary mode keeps the "\r\n" endings byte for byte; the temporary stream is flushed and
        // closed at the end of this statement, before the path is used.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Reads the whole file unchanged, so tests can compare bytes, line endings included.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static TNdxCfg Defaults() {
        TNdxCfg cfg;
        DefaultConfig(cfg);
        return cfg;
    }

    /// The station's start: defaults, then the file over them.
    static TNdxCfg LoadOverDefaults(const std::string& path) {
        TNdxCfg cfg = Defaults();
        LoadConfig(path, cfg);
        return cfg;
    }

    // Changes the list separator along with the decimal one, taking it from ListSeparatorFor
    // rather than leaving the default-constructed one.
    void SetDecimalSeparator(char separator) {
        platform::LocaleFormats formats;
        formats.decimalSeparator = separator;
        formats.listSeparator = platform::ListSeparatorFor(separator);
        platform::SetCurrentLocale(formats);
    }

    fs::path directory_;
    platform::LocaleFormats savedLocale_;
};

TEST_F(StationSettingsTest, FileNamesOfTheTwoPrograms) {
    EXPECT_EQ(std::string(KorvelSettingsFile), "Korvel.ini");
    EXPECT_EQ(std::string(TamrikSettingsFile), "Tamrik.ini");
}

// With no file, LoadConfig changes nothing, so the record stays equal to the defaults.
TEST_F(StationSettingsTest, MissingFileGivesExactlyTheDefaults) {
    const TNdxCfg cfg = LoadOverDefaults(PathOf("Korvel.ini"));
    EXPECT_EQ(cfg, Defaults());
    // Values the file never shows.
    EXPECT_EQ(cfg.Logging.Period, 10);
    EXPECT_FALSE(cfg.Logging.Enable);
    EXPECT_FALSE(cfg.Logging.AutoSave);
    EXPECT_EQ(cfg.Zoom, 0);
    EXPECT_FALSE(cfg.ConnectPoints);
    EXPECT_EQ(cfg.PrnL, 15);
    EXPECT_EQ(cfg.PrnT, 15);
    EXPECT_EQ(cfg.PrnR, 15);
    EXPECT_EQ(cfg.PrnB, 15);
    EXPECT_FLOAT_EQ(cfg.Ku, 3.5f);
}

TEST_F(StationSettingsTest, SavingDefaultsCreatesEveryWrittenKeyInOrder) {
    const std::string path = PathOf("Korvel.ini");
    // Loading from a missing file and then saving creates the file, holding every key the writer
    // owns at its default value.
    SaveConfig(path, LoadOverDefaults(path));

    const platform::IniFile ini(path);
    const auto expected = SavedDefaults(platform::CurrentDirectory());
    std::vector<std::string> expectedSections;
    for (const SectionKeys& section : expected) {
        expectedSections.push_back(section.section);
        std::vector<std::string> expectedKeys;
        for (const auto& [key, value] : section.keys) {
            expectedKeys.push_back(key);
            // "<missing>" tells an absent key apart from keys expected to be empty, such as
            // LastOpen and FileName.
            EXPECT_EQ(ini.ReadString(section.section, key, "<missing>"), value)
                << section.section << "/" << key;
        }
        // Also shows that "PrnL".."PrnB" are never written.
        EXPECT_EQ(ini.ReadSection(section.section), expectedKeys) << section.section;
    }
    // Checks the section order as well, so a new file lists the sections as SavedDefaults does.
    EXPECT_EQ(ini.ReadSections(), expectedSections);
}

TEST_F(StationSettingsTest, RecordingNeverStartsFromTheFile) {
    // The file asks for recording to be on with autosave; the loader must ignore both.
    const std::string path = WriteFile("Korvel.ini",
                                       "[Logging]\r\nEnable=1\r\nAutoSaveCfg=1\r\nSaveStepCfg=300\r\n"
                                       "FileName=Batch7\r\nNumber=1\r\nMoisture=0\r\n");
    const TNdxCfg cfg = LoadOverDefaults(path);
    EXPECT_FALSE(cfg.Logging.Enable);
    EXPECT_FALSE(cfg.Logging.AutoSave);
    EXPECT_EQ(cfg.Logging.Period, 10);
    // The rest of the section is read.
    EXPECT_EQ(cfg.Logging.SaveStep, 300);
    EXPECT_EQ(cfg.Logging.FileName, "Batch7");
    EXPECT_TRUE(cfg.Logging.Number);
    EXPECT_FALSE(cfg.Logging.Moisture);
}

TEST_F(StationSettingsTest, OrientationIsZeroOrOne) {
    struct Case {
        const char* line;  ///< "" when the key is absent
        uint8_t recordBefore;
        uint8_t loaded;
    };
    // Any nonzero stored value loads as 1, 256 included, so this is not a cut to the low byte as
    // with the narrow fields. An absent key keeps what the record held, 0 or 1, and the save then
    // writes the loaded value.
    const Case cases[] = {
        {"Orientation=5", 0, 1},
        {"Orientation=0", 1, 0},
        {"Orientation=-1", 0, 1},
        {"Orientation=256", 0, 1},
        {"", 0, 0},
        {"", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.line + "' over " + std::to_string(c.recordBefore));
        const std::string path = WriteFile("Korvel.ini", std::string("[Main]\r\n") + c.line + "\r\n");
        // A record with no defaults: only Orientation is set before loading.
        TNdxCfg cfg;
        cfg.Orientation = c.recordBefore;
        LoadConfig(path, cfg);
        EXPECT_EQ(cfg.Orientation, c.loaded);

        SaveConfig(path, cfg);
        EXPECT_EQ(platform::IniFile(path).ReadString("Main", "Orientation", ""), std::to_string(c.loaded));
    }
}

// Unlike Orientation, an absent Language key sets 0 and does not keep the 2 the record held.
TEST_F(StationSettingsTest, LanguageWithoutKeyIsEnglishWhateverTheRecordHeld) {
    const std::string path = WriteFile("Korvel.ini", "[Main]\r\nRapid=12\r\n");
    TNdxCfg cfg = Defaults();
    cfg.Language = 2;
    LoadConfig(path, cfg);
    EXPECT_EQ(cfg.Language, 0);

    WriteFile("Korvel.ini", "[Main]\r\nLanguage=3\r\n");
    LoadConfig(path, cfg);
    EXPECT_EQ(cfg.Language, 3);
}

// Narrow fields wrap rather than clamp: Rapid 300 loads as 44, VisKoord1 70000 as 4464 and
// GlissFactor 258 as 2. 255 and 65535 are the largest values kept as written.
TEST_F(StationSettingsTest, NarrowFieldsKeepTheLowBits) {
    const std::string path = WriteFile("Korvel.ini",
                                       "[Main]\r\nRapid=300\r\nAmplifying=255\r\nVisKoord1=70000\r\n"
                                       "VisKoord2=65535\r\n[GlissParameters]\r\nGlissFactor=258\r\n");
    const TNdxCfg cfg = LoadOverDefaults(path);
    EXPECT_EQ(cfg.Rapid, 300 % 256);
    EXPECT_EQ(cfg.Amplifying, 255);
    EXPECT_EQ(cfg.VisKoord1, 70000 % 65536);
    EXPECT_EQ(cfg.VisKoord2, 65535);
    EXPECT_EQ(cfg.GlissFactor, 2);
}

// Margins are read but never written: the save leaves the file's PrnL and PrnB as they were and
// adds no PrnT, so the 99 set in the record is lost on the next load.
TEST_F(StationSettingsTest, PrinterMarginsEditedInTheFileSurviveASave) {
    const std::string path = WriteFile("Korvel.ini", "[Main]\r\nPrnL=42\r\nPrnB=7\r\n");
    TNdxCfg cfg = LoadOverDefaults(path);
    EXPECT_EQ(cfg.PrnL, 42);
    EXPECT_EQ(cfg.PrnT, 15);
    EXPECT_EQ(cfg.PrnB, 7);

    cfg.PrnL = 99;  // never goes back to the file
    SaveConfig(path, cfg);
    const platform::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Main", "PrnL", ""), "42");
    EXPECT_EQ(ini.ReadString("Main", "PrnB", ""), "7");
    EXPECT_FALSE(ini.ValueExists("Main", "PrnT"));
    EXPECT_EQ(LoadOverDefaults(path).PrnL, 42);
}

// A missing file leaves a zero record all zero, so the loader fills nothing in here.
TEST_F(StationSettingsTest, ConfiguratorWithoutFileStartsFromZero) {
    TNdxCfg cfg;  // the configurator sets no defaults
    LoadConfig(PathOf("Tamrik.ini"), cfg);
    EXPECT_EQ(cfg.MainPlacement.Top, 0);
    EXPECT_EQ(cfg.MainPlacement.Left, 0);
    EXPECT_EQ(cfg.MainR, 0);
    EXPECT_EQ(cfg.WaveR, 0);
    EXPECT_EQ(cfg.Ku, 0.0f);
    EXPECT_EQ(cfg.Orientation, 0);
    EXPECT_TRUE(cfg.WorkDir.empty());
    // The ports come from their reader's own defaults, which a zero record already holds.
    EXPECT_EQ(cfg.Port, link::TPortSettings{});
    EXPECT_EQ(cfg, TNdxCfg{});
}

// LoadConfig reads each port over a fresh TPortSettings, so the record's BaudRate 11 and
// SlaveAddress 9 are dropped. SlavePort, with no section in the file, comes back as the default.
TEST_F(StationSettingsTest, PortsStartFromTheirDefaultsNotFromTheRecord) {
    const std::string path = WriteFile("Korvel.ini", "[Port]\r\nPortName=ttyUSB0\r\n");
    TNdxCfg cfg = Defaults();
    cfg.Port.BaudRate = 11;
    cfg.SlavePort.SlaveAddress = 9;
    LoadConfig(path, cfg);
    link::TPortSettings expectedPort;
    expectedPort.PortName = "ttyUSB0";
    EXPECT_EQ(cfg.Port, expectedPort);
    EXPECT_EQ(cfg.SlavePort, link::TPortSettings{});
}

// Every stored field differs from its default, so a field the writer or the reader drops shows.
TNdxCfg EveryFieldChanged() {
    // Starts from the defaults and changes every stored field. Orientation 0 counts as a change
    // because the written default is 1, and DisplayColors BackGround takes a value above the
    // signed 32-bit range.
    TNdxCfg cfg;
    DefaultConfig(cfg);
    cfg.Language = 1;
    cfg.Extended = true;
    cfg.MainPlacement = {-20, 1930, 640, 900, false, 2, 3};
    cfg.MsgPlacement = {5, 6, 7, 8, true, 1, 0};
    cfg.GraphPlacement = {11, 12, 13, 14, true, 2, 0};
    cfg.Port = {"ttyUSB0", 11, 2, 2, 3, 0, true, true, true, 250, 247};
    cfg.SlavePort = {"pts/3", 7, 1, 0, 1, 0, false, true, false, 1, 17};
    cfg.PoleMin = -5;
    cfg.PoleMax = 4000;
    cfg.ViewMin = 8000;
    cfg.ViewMax = 11999;
    cfg.Rapid = 200;
    cfg.Amplifying = 3;
    cfg.Correction = -17;
    cfg.WorkDir = "/data/work dir";
    cfg.TableDir = "/data/tables";
    cfg.AutoRecordDir = "/data/logs/";
    cfg.LastOpen = "/data/work dir/Conf_1.cfg";
    cfg.ToolBar = false;
    cfg.Visir1 = true;
    cfg.Visir2 = true;
    cfg.VisKoord1 = 60000;
    cfg.VisKoord2 = 9050;
    cfg.ReceiveMode = false;
    cfg.Precision = true;
    cfg.Logging = {false, 10,   false, 7200, "Batch", 42,   "Results_1", true,
                   true,  true, false, true, true,    true, false};
    cfg.GraphAverageEnable = true;
    cfg.GraphAverage = 16;
    cfg.GraphMaxScale = 25;
    cfg.GraphMaxTime = 3600;
    cfg.MainR = 51;
    cfg.WaveR = 75;
    cfg.Ku = 0.1f;
    cfg.BmpColors = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    cfg.DisplayColors = {0x80000005, 0x123456, 0xFFFFFF, 0, 10, 20, 30, 40, 50};
    cfg.PrinterColors = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    cfg.GlissFactor = 12;
    cfg.GlissAtt = false;
    cfg.GlissReflect = true;
    cfg.GlissFalling = true;
    cfg.Orientation = 0;
    return cfg;
}

TEST_F(StationSettingsTest, RoundTripKeepsEveryStoredField) {
    // Saving a record with these extra values set and loading it back must still give
    // EveryFieldChanged, so each value set below is written but comes back at its default.
    TNdxCfg saved = EveryFieldChanged();
    // Run-time values and keys that are written but never read back.
    saved.Zoom = 4;
    saved.ConnectPoints = true;
    saved.Logging.Enable = true;
    saved.Logging.Period = 600;
    saved.Logging.AutoSave = true;
    saved.Port.DTRControl = 2;
    saved.PrnL = saved.PrnT = saved.PrnR = saved.PrnB = 1;
    const std::string first = PathOf("first.ini");
    SaveConfig(first, saved);

    const TNdxCfg loaded = LoadOverDefaults(first);
    EXPECT_EQ(loaded, EveryFieldChanged());

    const platform::IniFile ini(first);
    EXPECT_EQ(ini.ReadString("Logging", "Enable", ""), "1");
    EXPECT_EQ(ini.ReadString("Logging", "AutoSaveCfg", ""), "1");
    EXPECT_EQ(ini.ReadString("Port", "DTRControl", ""), "2");
    // A float of 0.1 is written as "0.1", not as the longer digits of its binary value.
    EXPECT_EQ(ini.ReadString("Main", "Ku", ""), "0.1");
    // 0x80000005 is written as a signed 32-bit number: 2147483653 − 4294967296 = −2147483643.
    EXPECT_EQ(ini.ReadString("DisplayColors", "BackGround", ""), "-2147483643");

    // Saving what was loaded gives the same file, apart from the keys that are not read back.
    const std::string second = PathOf("second.ini");
    SaveConfig(second, loaded);
    // The expected text is the first file with only the unread keys set to what loading gives
    // them; comparing whole texts also checks layout and order.
    platform::IniFile expected(first);
    expected.WriteBool("Logging", "Enable", false);
    expected.WriteBool("Logging", "AutoSaveCfg", false);
    expected.WriteInteger("Port", "DTRControl", 0);
    EXPECT_EQ(ReadFile(second), expected.Text());
}

// Flags that share a default, set apart, so that a writer or reader that mixes two of them up shows.
TNdxCfg FlagsSetApart() {
    TNdxCfg cfg = EveryFieldChanged();
    cfg.Visir2 = false;
    cfg.GlissFalling = false;
    cfg.Logging.Date = false;
    cfg.Logging.Freq = false;
    cfg.Port.DSRControl = false;
    cfg.SlavePort.DSRSensitivity = true;
    cfg.Precision = false;
    return cfg;
}

TEST_F(StationSettingsTest, RoundTripKeepsFlagsApart) {
    const std::string path = PathOf("flags.ini");
    // Loading over defaults must give back the same record, so a flag read into the wrong field
    // would show as a difference.
    SaveConfig(path, FlagsSetApart());
    EXPECT_EQ(LoadOverDefaults(path), FlagsSetApart());
}

TEST_F(StationSettingsTest, GainFollowsTheSystemDecimalSeparator) {
    struct Case {
        char separator;
        const char* stored;
        float loaded;
        const char* written;
    };
    // The stored gain is read with either separator whatever the locale, and written back with the
    // current one. Text that does not convert, an empty value and 1e300, which overflows a float,
    // all leave the default 3.5.
    const Case cases[] = {
        {',', "2,75", 2.75f, "2,75"},
        {',', "2.75", 2.75f, "2,75"},  // a file from a machine with the other separator keeps its gain
        {'.', "2,75", 2.75f, "2.75"},
        {'.', "2.75", 2.75f, "2.75"},
        {',', "abc", 3.5f, "3,5"},  // does not convert: the default stays
        {',', "", 3.5f, "3,5"},
        {',', "1e300", 3.5f, "3,5"},  // no single-precision value
        {',', "-0,5", -0.5f, "-0,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.stored + "' with '" + c.separator + "'");
        // The locale is set before the file is written and loaded, and TearDown puts the saved one
        // back.
        SetDecimalSeparator(c.separator);
        const std::string path = WriteFile("Korvel.ini", std::string("[Main]\r\nKu=") + c.stored + "\r\n");
        const TNdxCfg cfg = LoadOverDefaults(path);
        EXPECT_EQ(cfg.Ku, c.loaded);
        SaveConfig(path, cfg);
        EXPECT_EQ(platform::IniFile(path).ReadString("Main", "Ku", ""), c.written);
    }
}

TEST_F(StationSettingsTest, LinesTheWriterDoesNotOwnSurvive) {
    // A comment, an unknown section, unknown keys, spaces around '=' and a key the loader ignores,
    // all of which the save must keep.
    const std::string original =
        "; station settings\r\n"
        "[RecentFiles]\r\n"
        "0=/data/a.cfg\r\n"
        "1=/data/b.cfg\r\n"
        "\r\n"
        "[Main]\r\n"
        "Rapid=7\r\n"
        "Custom = kept as written\r\n"
        "[Port]\r\n"
        "PortName=ttyS1\r\n"
        "Vendor=x\r\n"
        "[Logging]\r\n"
        "Period=900\r\n";
    const std::string path = WriteFile("Korvel.ini", original);
    TNdxCfg cfg = LoadOverDefaults(path);
    EXPECT_EQ(cfg.Rapid, 7);
    EXPECT_EQ(cfg.Logging.Period, 10);  // the period is never stored
    cfg.Rapid = 9;
    SaveConfig(path, cfg);

    const std::string text = ReadFile(path);
    // rfind from position 0 matches only at the start, so this checks that the first four lines
    // are unchanged and still come first.
    EXPECT_EQ(text.rfind("; station settings\r\n[RecentFiles]\r\n0=/data/a.cfg\r\n1=/data/b.cfg\r\n", 0), 0u);
    EXPECT_NE(text.find("Custom = kept as written\r\n"), std::string::npos);
    EXPECT_NE(text.find("Vendor=x\r\n"), std::string::npos);
    EXPECT_NE(text.find("Period=900\r\n"), std::string::npos);
    // Owned keys are updated where they stand, not added a second time.
    EXPECT_NE(text.find("[Main]\r\nRapid=9\r\n"), std::string::npos);
    // No second "Rapid=" after the updated one shows that the key was rewritten in place.
    EXPECT_EQ(text.find("Rapid=", text.find("Rapid=9") + 1), std::string::npos);
    // The port name loaded from the file is written back unchanged.
    EXPECT_EQ(platform::IniFile(path).ReadString("Port", "PortName", ""), "ttyS1");
}

TEST_F(StationSettingsTest, SaveThatCannotWriteReportsIt) {
    const std::string path = PathOf("missing-folder/Korvel.ini");
    // The folder does not exist and SaveConfig does not create it: the call throws FileError and
    // leaves no file.
    EXPECT_THROW(SaveConfig(path, Defaults()), platform::FileError);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace zid::common
