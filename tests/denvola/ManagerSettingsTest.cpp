/*
 * Checks loading and saving of the manager's ini settings in a directory named after the process
 * id under the system temp folder, created before and removed after each test.
 * DefaultManagerConfig supplies the defaults, with the program folder as its argument. A load
 * leaves untouched every value the file lacks, and a save rewrites the file without dropping
 * comments or keys it does not know.
 */
#include "denvola/ManagerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/IniFile.h"

namespace zid::denvola {
namespace {

class ManagerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("denvola-settings-" + std::to_string(::getpid()));
    std::string file = (dir / "Denvola.ini").string();
};

TEST_F(ManagerSettingsTest, AMissingFileGivesTheDefaultsWithFoldersAtTheProgram) {
    TQxMngrCfg cfg = DefaultManagerConfig("/opt/ziduriva");
    LoadManagerConfig(file, cfg);
    EXPECT_EQ(cfg, DefaultManagerConfig("/opt/ziduriva"));
    EXPECT_EQ(cfg.WorkDir, "/opt/ziduriva");
    EXPECT_EQ(cfg.MaxViewFreq, 900);
    EXPECT_EQ(cfg.Logging.RecordStep, 10);
    EXPECT_TRUE(cfg.Logging.Moisture);
    EXPECT_FALSE(SlavePortEnabled(cfg));
}

TEST_F(ManagerSettingsTest, EveryStoredValueComesBackButTheTwoSwitches) {
    TQxMngrCfg cfg = DefaultManagerConfig("/p");
    cfg.Language = 2;
    cfg.Position = {10, 20, 300, 400, true, 0, 0};
    cfg.GraphWindow = {5, 6, 7, 8, true, 0, 0};
    cfg.MaxScale = 25;
    cfg.MaxTime = 300;
    cfg.MinViewFreq = 100;
    cfg.MaxViewFreq = 800;
    cfg.Port.PortName = "ttyUSB3";
    cfg.SlavePort.TimeOut = 1;
    cfg.WorkDir = "/w";
    cfg.TableDir = "/t";
    cfg.CfgDir = "/c";
    cfg.CurCfgFileToLoad = "/c/a.cfg";
    cfg.Logging.FileName = "Results_1";
    cfg.Logging.InternalTemp = true;
    cfg.Logging.Date = true;
    cfg.Logging.RecordStep = 3;
    cfg.Logging.SaveStep = 30;
    SaveManagerConfig(file, cfg);

    // These are defaults for another program folder, so the equality below proves that each value
    // came from the file.
    TQxMngrCfg back = DefaultManagerConfig("/elsewhere");
    LoadManagerConfig(file, back);
    EXPECT_EQ(back, cfg);
    cfg.Logging.AutoRecord = cfg.Logging.AutoSave = true;
    SaveManagerConfig(file, cfg);
    LoadManagerConfig(file, back);
    // The file holds both switches as true, yet loading leaves them off. A slave-port TimeOut of
    // 1, the only change made to SlavePort, is enough for SlavePortEnabled, where the defaults
    // gave false.
    EXPECT_FALSE(back.Logging.AutoRecord);
    EXPECT_FALSE(back.Logging.AutoSave);
    EXPECT_TRUE(SlavePortEnabled(back));
}

TEST_F(ManagerSettingsTest, ALanguageOutsideTheFourIsEnglishAndOtherLinesStay) {
    std::ofstream(file) << "; kept\n[Main]\nLanguage=9\nOther=x\n";
    TQxMngrCfg cfg = DefaultManagerConfig("/p");
    LoadManagerConfig(file, cfg);
    EXPECT_EQ(cfg.Language, 0);
    // The unknown Other key and the leading comment line must both survive this save.
    SaveManagerConfig(file, cfg);
    const platform::IniFile ini(file);
    EXPECT_EQ(ini.ReadString("Main", "Other", ""), "x");
    EXPECT_NE(ini.Text().find("; kept"), std::string::npos);
}

}  // namespace
}  // namespace zid::denvola
