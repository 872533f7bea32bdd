// Configuration files to and from the meter, and the settings file Tamrik.ini.
#include <QMenuBar>
#include <QTabWidget>
#include <cstdio>
#include <regex>

#include "TamrikFixture.h"
#include "common/MessageTables.h"
#include "widgets/GraphForm.h"

namespace zid::tamrik {
namespace {

// Reads the whole file into a string. A file that cannot be opened yields an empty string rather
// than an error, so the checks that follow fail on their own.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream truncates the file, writes the text and closes it at the end of the
// statement, so the file is complete before the next line reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

/// `text` with the value of register key `key` ("R27") replaced.
std::string WithRegister(std::string text, const std::string& key, int value) {
    // ECMAScript `^` matches only at the very start of the text, so `\n` is the other anchor, and
    // `$1` puts the captured newline back. The `=` right after the key stops "R27" from matching
    // "R127" or "R270". For example, "\nR27=120" becomes "\nR27=400". Only unsigned digit values
    // are matched.
    return std::regex_replace(text, std::regex("(^|\n)" + key + "=[0-9]+"),
                              "$1" + key + "=" + std::to_string(value));
}

TEST_F(TamrikTest, ConfigurationIsSavedWithTheGraph) {
    Start();
    Run(3000);
    const std::string file = Path("meter.cfg");
    // The queued name is what the save dialog returns, so no real dialog opens.
    dialogs.QueueFile(file);
    Click("SaveConfigBtn");
    ASSERT_EQ(dialogs.History().size(), 1u);
    const platform::ScriptedDialogs::Shown& shown = dialogs.History().front();
    EXPECT_EQ(shown.kind, "save");
    EXPECT_EQ(shown.title, "Load configuration from device to file");
    // `rfind(..., 0) == 0` is a prefix test. The proposed name starts with "Conf_" and has no
    // directory yet.
    EXPECT_EQ(shown.text.rfind("Conf_", 0), 0u) << "a default name in the current directory: " << shown.text;
    EXPECT_TRUE(shown.text.ends_with(".cfg"));

    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("AppVersion=Tamrik 4.3"), std::string::npos);
    EXPECT_NE(text.find("R221=1207"), std::string::npos);
    EXPECT_NE(text.find("[Image]"), std::string::npos) << "the spectrum the cycle pulled";
    EXPECT_NE(text.find("[Graph]"), std::string::npos);
    EXPECT_NE(text.find("G0=125,"), std::string::npos);
    // Saving records the chosen file's directory as the working directory.
    EXPECT_EQ(Main().Config().WorkDir, directory.path().toStdString());

    // The next dialog opens in the working directory.
    dialogs.QueueFile(file);
    Click("SaveConfigBtn");
    // The second proposal is prefixed with that working directory.
    EXPECT_EQ(dialogs.History().back().text.rfind(directory.path().toStdString() + "/Conf_", 0), 0u);
}

TEST_F(TamrikTest, ConfigurationFileIsWrittenIntoTheMeter) {
    Start();
    Run(3000);
    const std::string file = Path("meter.cfg");
    // A valid file is first produced directly through the protocol object, so only the three
    // edited registers differ from what the meter holds.
    Comm().SaveConfigFile("Tamrik 4.3", file);
    std::string text = ReadFile(file);
    text = WithRegister(text, "R27", 400);
    text = WithRegister(text, "R28", 4000);
    text = WithRegister(text, "R160", 30);
    WriteFile(file, text);

    dialogs.QueueFile(file);
    Click("LoadConfigBtn");
    EXPECT_EQ(dialogs.History().back().kind, "open");
    EXPECT_EQ(dialogs.History().back().title, "Load configuration from file to device");
    // Job state 1 writes the file's registers, and the progress window is shown while it runs.
    EXPECT_EQ(Comm().JobState(), 1);
    EXPECT_TRUE(windows->Process().isVisible());
    Run(30000);
    EXPECT_EQ(Comm().JobState(), 0);
    EXPECT_EQ(windows->Process().Percent(), 100);
    // The edited keys R27, R28 and R160 arrive in these three registers, with the values written
    // unchanged.
    EXPECT_EQ(meter.Register(reg::CurrentMinMoisture), 400);
    EXPECT_EQ(meter.Register(reg::CurrentMaxMoisture), 4000);
    EXPECT_EQ(meter.Register(reg::FreqAveraging), 30);
    EXPECT_EQ(dialogs.Messages().size(), 0u);
    // The graph never plots the emptied image the reader leaves until the next measurement.
    for (const widgets::TGraphPoint& point : windows->Graph().Points())
        ASSERT_LT(point.Moisture, 100.0);
}

TEST_F(TamrikTest, FileTheMeterCannotTakeSaysWhy) {
    Start();
    Run(1000);
    // Each case yields a single message: a file without the expected sections, one without
    // registers (two lines in one message), and one whose register key is not a number.
    const struct {
        const char* name;
        const char* content;
        const char* message;
    } cases[] = {
        {"notes.cfg", "[Other]\nA=1\n", "File \"notes.cfg\" has a wrong format."},
        {"partial.cfg", "[Configuration]\nVersion=1\n[Registers]\nR0=1\nR1=2\n[Image]\nF9000=1,2,3\n",
         "File \"partial.cfg\" opened.\nFile \"partial.cfg\" lacks registers; it was not written to the "
         "meter."},
        {"bad.cfg", "[Configuration]\nVersion=1\n[Registers]\nRx=1\n",
         "bad.cfg: 'x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is cleared per case, so the size check counts only this case's messages.
        dialogs.ClearHistory();
        WriteFile(Path(c.name), c.content);
        dialogs.QueueFile(Path(c.name));
        Click("LoadConfigBtn");
        const std::vector<std::string> messages = dialogs.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.front(), c.message);
        EXPECT_EQ(Comm().JobState(), 0);
        // A refused file never starts the job, so the progress window stays hidden.
        EXPECT_FALSE(windows->Process().isVisible());
    }
    dialogs.ClearHistory();
    // A missing file gives one message naming it. Its exact wording is not checked.
    dialogs.QueueFile(Path("missing.cfg"));
    Click("LoadConfigBtn");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages().front().find("missing.cfg"), std::string::npos);
}

TEST_F(TamrikTest, StartsWithoutSettingsFileOnAnEmptyRecord) {
    // The settings file is removed before start, so every value comes from the empty record. The
    // port is the exception and keeps its own defaults.
    std::remove(SettingsFile().c_str());
    Start();
    const common::TNdxCfg& cfg = Main().Config();
    EXPECT_EQ(cfg.MainPlacement.Left, 0);
    EXPECT_EQ(cfg.MainR, 0);
    EXPECT_EQ(cfg.WaveR, 0);
    EXPECT_EQ(cfg.Ku, 0.0f);
    EXPECT_EQ(cfg.Port.PortName, "COM1") << "the port keeps its own defaults";
    EXPECT_EQ(Field("REdit"), "0");
    EXPECT_EQ(Field("KEdit"), "0.0");
    EXPECT_EQ(Find<QComboBox>("PortBox")->currentText(), "COM1");
    EXPECT_EQ(Find<QSpinBox>("TmOut")->value(), 1000);
    // Closing writes the settings file even though none existed at start.
    Close();
    const std::string settings = ReadSettings();
    for (const char* key : {"[Port]", "PortName=COM1", "MainR=0", "Language=0", "[GraphWindow]"})
        EXPECT_NE(settings.find(key), std::string::npos) << key;
}

TEST_F(TamrikTest, SettingsSurviveARestart) {
    Start();
    Run(500);
    Main().findChild<QAction*>("Language2")->trigger();  // German
    Click("BtnExpand");                                  // the graph shown
    windows->Graph().SetVerticalScale(40);
    windows->Graph().SetTimeSpan(300);
    Find<QLineEdit>("WaveEdit")->setText("75");
    // Closing saves the language, the graph state and the wave value. The second Start reads them
    // back.
    Close();
    const std::string settings = ReadSettings();
    EXPECT_NE(settings.find("Language=2"), std::string::npos);
    EXPECT_NE(settings.find("WaveR=75"), std::string::npos);

    Start();
    EXPECT_EQ(Main().Language(), 2);
    EXPECT_TRUE(Main().findChild<QAction*>("Language2")->isChecked());
    // The tab caption is the message table's entry for language 2.
    EXPECT_EQ(Main().Pages().tabText(1).toStdString(), common::MessageText(common::MessageTable::T1, 1, 2));
    EXPECT_TRUE(windows->Graph().isVisible());
    EXPECT_EQ(Find<QAbstractButton>("BtnExpand")->text(), "<<");
    EXPECT_EQ(windows->Graph().VerticalScale(), 40);
    EXPECT_EQ(windows->Graph().TimeSpan(), 300);
    EXPECT_EQ(Field("WaveEdit"), "75");
}

}  // namespace
}  // namespace zid::tamrik
