/*
 * Tests the station's file actions: opening and saving configuration and spectrum files, the
 * recent-files list and its menu mirror, loading a configuration into the meter, closing the
 * spectrum and starting the viewer. Each fixture test uses a protocol object on an in-memory line,
 * scripted dialogs and main-window hooks that only append to events, panels and caption. A test
 * queues a dialog answer, calls a TStationFiles action, then checks the recorded calls, the meter
 * and spectrum images, the settings and the files in a per-test temporary directory. A dialog with
 * nothing queued counts as cancelled.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/RecentFilesMenu.h"
#include "common/StationSettings.h"
#include "korvel/StationFiles.h"
#include "link/PortSettings.h"
#include "meter1/ConfigFile.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/LocaleFormats.h"
#include "platform/ProgramStarter.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::korvel {
namespace {

namespace fs = std::filesystem;
namespace reg = meter1::reg;
using meter1::TSpectrumPoint;

/// A configuration file as the station writes it: every register, then the spectrum lines.
std::string ConfigText(const std::map<int, int>& registers, const std::string& image) {
    // The header uses CRLF line ends. Every register from 0 to kRegisterCount-1 gets a line, and a
    // register missing from the map holds its own number, so R100 reads back as 100 and a test can
    // tell a default register from one it set.
    std::string text = "[Configuration]\r\nVersion=1\r\nAppVersion=Korvel 4.3\r\n[Registers]\r\n";
    for (int r = 0; r < reg::kRegisterCount; ++r) {
        const auto found = registers.find(r);
        text += "R" + std::to_string(r) + "=" + std::to_string(found == registers.end() ? r : found->second) +
                "\r\n";
    }
    // The image text is appended unchanged after the [Image] header, so the caller supplies its
    // own F lines and line ends.
    return text + "[Image]\r\n" + image;
}

/// The station's file actions over a protocol object without a meter, scripted dialogs and a
/// main window that only records what it is asked to do.
class StationFilesTest : public testing::Test {
protected:
    // Each test gets its own directory, named after the process id and the test name so that runs
    // do not share files. It is emptied first in case an earlier run left it behind.
    StationFilesTest() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        directory_ = fs::temp_directory_path() /
                     ("zid-station-files-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        // The locale is saved and replaced with default formats so that default file names do not
        // depend on the machine's settings. The destructor puts it back.
        savedLocale_ = platform::CurrentLocale();
        platform::SetCurrentLocale(platform::LocaleFormats{});
        common::DefaultConfig(cfg);
        cfg.WorkDir = directory_.string();
        comm.SetLanguage(1);  // the reader's texts as the station's users know them
        comm.OnMessage = [this](const std::string& text) { messages.push_back(text); };
        comm.OnMeasurement = [this] { ++measurements; };
        // The clock is fixed so that default names are the same on every run. As std::tm defines
        // them, tm_year counts from 1900 and tm_mon from zero.
        files.Clock = [] {
            std::tm at{};
            at.tm_year = 124;
            at.tm_mon = 2;
            at.tm_mday = 5;
            at.tm_hour = 7;
            at.tm_min = 8;
            at.tm_sec = 9;
            return at;
        };
    }
    // Restores the locale and removes the directory with everything the test wrote.
    ~StationFilesTest() override {
        platform::SetCurrentLocale(savedLocale_);
        fs::remove_all(directory_);
    }

    // Every hook records into the fixture: actions in order in events, panel texts by index and
    // the caption by value. Graph loads and saves keep only the file name, so expectations do not
    // depend on the temporary directory.
    TStationFileHooks Hooks() {
        TStationFileHooks hooks;
        hooks.SetAnalyseMode = [this] { events.push_back("analyse"); };
        hooks.SetStatusPanel = [this](int panel, const std::string& text) { panels[panel] = text; };
        hooks.ClearResultFields = [this] { events.push_back("clear fields"); };
        hooks.ResetTableEditor = [this] { events.push_back("reset tables"); };
        hooks.SetCaption = [this](const std::string& text) { caption = text; };
        hooks.Redraw = [this] { events.push_back("redraw"); };
        hooks.EnableSaveAs = [this] { events.push_back("save as enabled"); };
        hooks.LoadGraph = [this](const std::string& name) { events.push_back("load graph " + Name(name)); };
        hooks.SaveGraph = [this](const std::string& name) { events.push_back("save graph " + Name(name)); };
        hooks.ShowProgress = [this] { events.push_back("progress"); };
        return hooks;
    }

    static std::string Name(const std::string& path) { return fs::path(path).filename().string(); }
    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
    // Writes in binary mode so CRLF line ends reach the file unchanged, and returns the full path
    // for the dialog queue.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }
    bool Saw(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // The error boxes are the messages the scripted dialogs were asked to show.
    std::vector<std::string> ErrorBoxes() const { return dialogs.Messages(); }

    fs::path directory_;
    platform::LocaleFormats savedLocale_;
    testsupport::MemoryLine line;
    platform::VirtualTimers timers;
    // comm is declared after line and timers, which it is built from, so both exist before it.
    meter1::TZidurivaComm comm{line, timers};
    common::TNdxCfg cfg;
    platform::ScriptedDialogs dialogs;
    platform::RecordingProgramStarter programs;
    std::vector<std::string> events;
    std::map<int, std::string> panels;
    std::string caption = "Korvel 4.3";
    std::vector<std::string> messages;
    int measurements = 0;
    // files is the last member because it is built from comm, cfg, dialogs and programs, and its
    // hooks write into the fields above.
    TStationFiles files{comm, cfg, dialogs, programs, "/opt/ziduriva", Hooks()};
};

TEST_F(StationFilesTest, OpeningAConfigurationFillsTheImagesAndSwitchesToAnalyseMode) {
    const std::string path = Write(
        "station.cfg",
        ConfigText({{0, 1234}, {reg::FirmwareVersion, 43}, {reg::MeterAddress, 7}, {reg::SerialNumber, 5150}},
                   "F9000=1834,2210,917 \r\nF9001=1840,2201,915 \r\n"));
    // A stale error text on panel 9 that a successful open must empty.
    panels[9] = "Error: 3";
    comm.LiveSpectrum[4000] = {4000, 1, 2, 3};  // an earlier spectrum goes
    dialogs.QueueFile(path);
    files.OpenFile();

    ASSERT_EQ(dialogs.History().size(), 1u);
    EXPECT_EQ(dialogs.History()[0].kind, "open");
    EXPECT_EQ(dialogs.History()[0].title, "Open");
    EXPECT_EQ(dialogs.History()[0].text, directory_.string());  // opens in the working directory

    // The order is checked: analyse mode first, then the table reset, field clearing, a redraw and
    // enabling Save As, with the moisture graph read from the same file last.
    const std::vector<std::string> expected = {"analyse", "reset tables",    "clear fields",
                                               "redraw",  "save as enabled", "load graph station.cfg"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(measurements, 1);  // every window was told
    EXPECT_EQ(comm.MeterImage[0], 1234);
    EXPECT_EQ(comm.MeterImage[reg::MeterAddress], 7);
    // Register 100 is not in the map, so ConfigText wrote its own number there.
    EXPECT_EQ(comm.MeterImage[100], 100);
    EXPECT_EQ(comm.LiveSpectrum[9000], (TSpectrumPoint{9000, 1834, 2210, 917}));
    EXPECT_EQ(comm.LiveSpectrum[9001], (TSpectrumPoint{9001, 1840, 2201, 915}));
    EXPECT_FALSE(comm.LiveSpectrum[4000].HasValue());
    EXPECT_EQ(panels[2], "Addr: 7");
    EXPECT_EQ(panels[6], "s/n: 5150");
    // The other status panels, including the stale error, come out empty.
    for (int panel : {5, 7, 8, 9, 10, 11})
        EXPECT_EQ(panels[panel], "") << panel;
    EXPECT_EQ(caption, "Korvel - station.cfg");
    EXPECT_EQ(cfg.LastOpen, path);
    EXPECT_EQ(files.RecentFiles().Files(), std::vector<std::string>{path});
    // The message is in the language set by SetLanguage(1) in the fixture.
    EXPECT_EQ(messages, std::vector<std::string>{"Файл \"station.cfg\" успешно открыт."});
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(StationFilesTest, SaveAndOpenAgainGiveTheSameImages) {
    for (int r = 0; r < reg::kRegisterCount; ++r)
        comm.MeterImage[r] = static_cast<uint16_t>(r * 211 % 65536);
    comm.MeterImage[reg::FirmwareVersion] = 43;
    comm.LiveSpectrum.Clear();
    for (int code = 9000; code < 9400; code += 4)
        comm.LiveSpectrum[code] = {static_cast<uint16_t>(code), static_cast<uint16_t>(code % 4096), 2000,
                                   static_cast<uint16_t>(code / 3)};
    comm.LiveSpectrum[9500] = {9500, meter1::kNoValue, 5, 5};  // no falling wave: never written
    // The images are copied before saving so that the reopened images can be compared with what
    // was written.
    const auto savedImage = comm.MeterImage;
    meter1::TSpectrumImage savedSpectrum = comm.LiveSpectrum;
    // The point with no falling value is expected as empty after the round trip.
    savedSpectrum[9500] = {};

    dialogs.QueueFile(PathOf("round.cfg"));
    files.SaveFileAs();
    ASSERT_TRUE(ErrorBoxes().empty()) << ErrorBoxes().front();
    EXPECT_EQ(dialogs.History()[0].kind, "save");
    EXPECT_EQ(dialogs.History()[0].title, "Save");
    // The save dialog proposes Conf_ plus the fixed clock's date and time in the working
    // directory, with no extension.
    EXPECT_EQ(dialogs.History()[0].text, PathOf("Conf_05_03_2024_07_08_09"));  // default name
    EXPECT_EQ(events, std::vector<std::string>{"save graph round.cfg"});
    EXPECT_EQ(files.RecentFiles().Files().front(), PathOf("round.cfg"));

    // Both images are emptied so the comparison after reopening proves the values came from the
    // file.
    std::fill(comm.MeterImage.begin(), comm.MeterImage.end(), 0);
    comm.ClearSpectrum();
    dialogs.QueueFile(PathOf("round.cfg"));
    files.OpenFile();
    EXPECT_EQ(comm.MeterImage, savedImage);
    EXPECT_EQ(comm.LiveSpectrum, savedSpectrum);
    // Opening a file already in the list moves it up instead of adding a second entry.
    EXPECT_EQ(files.RecentFiles().Files().size(), 1u);  // the same file once
}

TEST_F(StationFilesTest, ASpectrumFileHoldsOnlyTheSpectrumAndNoGraph) {
    comm.LiveSpectrum.Clear();
    comm.LiveSpectrum[9100] = {9100, 100, 200, 300};
    comm.LiveSpectrum[9200] = {9200, 4095, 0, 17};
    const meter1::TSpectrumImage saved = comm.LiveSpectrum;
    dialogs.QueueFile(PathOf("sweep.daz"));
    files.SaveFileAs();
    EXPECT_EQ(fs::file_size(PathOf("sweep.daz")), 16u);  // two 8-byte records
    EXPECT_TRUE(events.empty());                         // no moisture graph in a spectrum file

    comm.ClearSpectrum();
    comm.MeterImage[reg::MeterAddress] = 9;
    ASSERT_TRUE(files.OpenFileByName(PathOf("sweep.daz")));
    EXPECT_EQ(comm.LiveSpectrum, saved);
    EXPECT_EQ(comm.MeterImage[reg::MeterAddress], 9);  // the registers are not the file's
    // A spectrum file does not reset the table editor, which opening a configuration does.
    EXPECT_FALSE(Saw("reset tables"));
    EXPECT_EQ(caption, "Korvel - sweep.daz");
}

TEST_F(StationFilesTest, OnlyTheExtensionAfterTheLastDotCounts) {
    struct Case {
        const char* name;
        bool cfg;
        bool daz;
    };
    // Matching ignores case and looks only at the file name's last extension, so a dotted
    // directory such as dir.cfg or /x.daz does not count.
    const Case cases[] = {
        {"a.cfg", true, false},     {"a.CFG", true, false},         {"a.cfg.daz", false, true},
        {"a.daz.cfg", true, false}, {"dir.cfg/a.daz", false, true}, {"a", false, false},
        {"a.txt", false, false},    {"/x.daz/a", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TStationFiles::HasKind(c.name, "CFG"), c.cfg) << c.name;
        EXPECT_EQ(TStationFiles::HasKind(c.name, "DAZ"), c.daz) << c.name;
    }
    // x.cfg.daz is read as a spectrum file even though it holds a configuration's text.
    comm.LiveSpectrum[9000] = {9000, 1, 2, 3};
    files.SaveFileAs();  // cancelled: nothing queued
    dialogs.QueueFile(PathOf("x.cfg.daz"));
    // The name ends in .daz, so the spectrum is written and read back as a spectrum file.
    files.SaveFileAs();
    comm.ClearSpectrum();
    ASSERT_TRUE(files.OpenFileByName(PathOf("x.cfg.daz")));
    EXPECT_EQ(comm.LiveSpectrum[9000], (TSpectrumPoint{9000, 1, 2, 3}));
    EXPECT_FALSE(Saw("reset tables"));
    // Opening by name posts no success message here.
    EXPECT_TRUE(messages.empty());
}

TEST_F(StationFilesTest, RecentFilesNewestFirstMirroredInTheMenus) {
    std::vector<std::string> paths;
    // Twenty-one empty spectrum files are opened in turn, and the list keeps twenty of them,
    // newest first.
    for (int i = 0; i < 21; ++i) {
        paths.push_back(Write("s" + std::to_string(i) + ".daz", ""));
        dialogs.QueueFile(paths.back());
        files.OpenFile();
    }
    const auto& recent = files.RecentFiles().Files();
    ASSERT_EQ(recent.size(), 20u);  // the 21st file drops the oldest
    EXPECT_EQ(recent.front(), paths[20]);
    EXPECT_EQ(recent.back(), paths[1]);

    QMenu menu;
    common::RecentFilesMenu mirror(files.RecentFiles(),
                                   [this](const std::string& path) { files.OpenRecentFile(path); });
    mirror.AddMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 20);
    // Entries run newest first with their index: 0 is paths[20], 1 is paths[19] and 2 is
    // paths[18], so entry 3 is paths[17].
    EXPECT_EQ(menu.actions()[3]->text().toStdString(), "3 - " + paths[17]);

    events.clear();
    // A point that opening the picked file must clear.
    comm.LiveSpectrum[100] = {100, 1, 1, 1};
    menu.actions()[3]->trigger();  // the user picks an older entry
    EXPECT_EQ(recent.front(), paths[17]);
    EXPECT_EQ(recent.size(), 20u);
    EXPECT_EQ(menu.actions()[0]->text().toStdString(), "0 - " + paths[17]);
    EXPECT_EQ(events.front(), "redraw");  // the current spectrum closed first ...
    EXPECT_EQ(events[1], "analyse");      // ... then analyse mode
    EXPECT_FALSE(comm.LiveSpectrum[100].HasValue());
    EXPECT_EQ(caption, "Korvel - s17.daz");

    // The list takes an entry of its own as a copy (a menu hands in a reference into it).
    const std::string third = recent[2];
    files.RecentFiles().AddFile(recent[2]);
    EXPECT_EQ(recent.front(), third);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), third), 1);

    // The list is saved to an INI file and loaded into a second TStationFiles built with no hooks,
    // and it must come back in the same order.
    const std::string settings = PathOf("Korvel.ini");
    files.SaveRecentFiles(settings);
    TStationFiles other(comm, cfg, dialogs, programs, "/opt/ziduriva", {});
    other.LoadRecentFiles(settings);
    EXPECT_EQ(other.RecentFiles().Files(), recent);
}

// With nothing queued, each of the three dialogs is shown once and cancelled. The settings compare
// equal to a copy taken before, and job state 0 shows that no job was started.
TEST_F(StationFilesTest, CancelledDialogsChangeNothing) {
    const common::TNdxCfg before = cfg;
    files.OpenFile();
    files.SaveFileAs();
    files.LoadConfigToMeter();
    EXPECT_EQ(dialogs.History().size(), 3u);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(files.RecentFiles().Files().empty());
    EXPECT_EQ(cfg, before);
    EXPECT_EQ(comm.JobState(), 0);
}

TEST_F(StationFilesTest, FilesThatCannotBeOpenedGetAnErrorAndChangeNothing) {
    struct Case {
        const char* name;
        std::string path;
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {"missing", PathOf("gone.cfg"), "File not found"},
        {"unknown kind", Write("notes.txt", "[Configuration]\r\nVersion=1\r\n"), "Invalid file format"},
    };
    comm.LiveSpectrum[9000] = {9000, 1, 2, 3};
    cfg.LastOpen = "/old/last.cfg";
    for (const Case& c : cases) {
        dialogs.ClearHistory();
        events.clear();
        EXPECT_FALSE(files.OpenFileByName(c.path)) << c.name;
        ASSERT_EQ(ErrorBoxes().size(), 1u) << c.name;
        EXPECT_NE(ErrorBoxes()[0].find(c.errorPart), std::string::npos) << ErrorBoxes()[0];
        EXPECT_NE(ErrorBoxes()[0].find(c.path), std::string::npos) << ErrorBoxes()[0];
        EXPECT_TRUE(events.empty()) << c.name;
        EXPECT_EQ(caption, "Korvel 4.3") << c.name;
        EXPECT_EQ(cfg.LastOpen, "/old/last.cfg") << c.name;
        EXPECT_EQ(comm.LiveSpectrum[9000], (TSpectrumPoint{9000, 1, 2, 3})) << c.name;
    }
    // From the menu: the file is neither opened nor moved up.
    dialogs.QueueFile(PathOf("gone.cfg"));
    files.OpenFile();
    EXPECT_TRUE(files.RecentFiles().Files().empty());
    EXPECT_FALSE(Saw("load graph gone.cfg"));
}

TEST_F(StationFilesTest, ABrokenSpectrumLineChangesNothingAndSaysSo) {
    const std::string path =
        Write("broken.cfg",
              ConfigText({{reg::MeterAddress, 12}}, "F9000=1,2,3 \r\nF9001=4,x,6 \r\nF9002=7,8,9 \r\n"));
    comm.MeterImage[reg::MeterAddress] = 5;
    // A falling value stored at code 100 before the open is the one point counted afterwards.
    comm.LiveSpectrum.Store(100, meter1::SpectrumChannel::Falling, 1);
    EXPECT_FALSE(files.OpenFileByName(path));
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_NE(ErrorBoxes()[0].find("broken.cfg"), std::string::npos) << ErrorBoxes()[0];
    EXPECT_EQ(comm.MeterImage[reg::MeterAddress], 5);  // the registers did not come in
    EXPECT_FALSE(comm.LiveSpectrum[9000].HasValue());  // nor the points before the bad one
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 1);
    // The display is still redrawn after the failed read, while the caption and LastOpen stay as
    // they were.
    EXPECT_TRUE(Saw("redraw"));
    EXPECT_EQ(caption, "Korvel 4.3");
    EXPECT_EQ(cfg.LastOpen, "");
}

TEST_F(StationFilesTest, SavingThatFailsIsReportedAndNotRemembered) {
    const std::string workDir = cfg.WorkDir;
    struct Case {
        const char* name;
        std::string path;
    };
    // Two paths in a directory that does not exist, one per kind, and one path of neither kind;
    // each must give exactly one error box and leave no file.
    const std::vector<Case> cases = {
        {"no such directory", PathOf("missing/x.cfg")},
        {"no such directory for a spectrum", PathOf("missing/x.daz")},
        {"neither kind", PathOf("x.txt")},
    };
    for (const Case& c : cases) {
        dialogs.ClearHistory();
        dialogs.QueueFile(c.path);
        files.SaveFileAs();
        EXPECT_EQ(ErrorBoxes().size(), 1u) << c.name;
        EXPECT_FALSE(fs::exists(c.path)) << c.name;
    }
    EXPECT_TRUE(files.RecentFiles().Files().empty());
    // A failed save leaves the working directory as it was.
    EXPECT_EQ(cfg.WorkDir, workDir);
    EXPECT_FALSE(Saw("save graph x.cfg"));
}

TEST_F(StationFilesTest, LoadingAConfigurationIntoTheMeterStartsTheJobUnderTheProgressWindow) {
    fs::create_directories(directory_ / "meters");
    const std::string path = (directory_ / "meters" / "m1.cfg").string();
    std::ofstream(path, std::ios::binary)
        << ConfigText({{reg::ScanStart, 9000}, {reg::ScanEnd, 9500}}, "F9000=1,2,3 \r\n");
    // Refused on a closed port, before the file is read.
    dialogs.QueueFile(path);
    files.LoadConfigToMeter();
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0], "The port is closed: nothing was sent to the meter.");
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_FALSE(Saw("progress"));

    link::TPortSettings settings;
    settings.PortName = "ttyS0";
    comm.SetSettings(settings);
    dialogs.ClearHistory();
    // WorkDir is set again so that the proposed name is checked in the test directory.
    cfg.WorkDir = directory_.string();
    dialogs.QueueFile(path);
    files.LoadConfigToMeter();
    EXPECT_EQ(dialogs.History()[0].title, "Load configuration from file to device");
    // The load dialog proposes the same default name, this time with .cfg.
    EXPECT_EQ(dialogs.History()[0].text, PathOf("Conf_05_03_2024_07_08_09.cfg"));
    // Job state 1, with the file's scan registers in TargetImage, shows that the job started with
    // the file's values.
    EXPECT_EQ(comm.JobState(), 1);
    EXPECT_EQ(comm.TargetImage[reg::ScanStart], 9000);
    EXPECT_EQ(comm.TargetImage[reg::ScanEnd], 9500);
    // A successful load moves the working directory to the chosen file's directory and puts the
    // file at the head of the recent list.
    EXPECT_EQ(cfg.WorkDir, (directory_ / "meters").string());
    EXPECT_EQ(files.RecentFiles().Files().front(), path);
    EXPECT_TRUE(Saw("progress"));
    EXPECT_FALSE(Saw("analyse"));  // the station goes on receiving

    // A file without registers starts nothing, so no progress window waits for ever.
    comm.SetJobState(0);
    events.clear();
    dialogs.QueueFile(Write("empty.cfg", "[Configuration]\r\nVersion=1\r\n"));
    files.LoadConfigToMeter();
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_FALSE(Saw("progress"));
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), "В файле \"empty.cfg\" отсутствует секция регистров."),
        messages.end());
    comm.Close();
}

TEST_F(StationFilesTest, CloseSpectrumEmptiesTheDisplayAndForgetsTheFile) {
    dialogs.QueueFile(Write("a.daz", std::string("\x28\x23\x01\x00\x02\x00\x03\x00", 8)));
    files.OpenFile();
    ASSERT_TRUE(comm.LiveSpectrum[9000].HasValue());
    events.clear();
    // Closing sets the caption to the program name, forgets LastOpen, empties the spectrum and
    // asks only for a redraw.
    files.CloseSpectrum();
    EXPECT_EQ(caption, "Ziduriva");
    EXPECT_EQ(cfg.LastOpen, "");
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"redraw"});
}

TEST_F(StationFilesTest, ViewerStartsOnTheWorkingDirectory) {
    // The viewer starts from the install directory given to the fixture, with the working
    // directory as its one argument.
    files.ExecViewer();
    ASSERT_EQ(programs.starts.size(), 1u);
    EXPECT_EQ(programs.starts[0].directory, "/opt/ziduriva");
    EXPECT_EQ(programs.starts[0].name, "Lirast");
    EXPECT_EQ(programs.starts[0].arguments, std::vector<std::string>{directory_.string()});
    EXPECT_TRUE(ErrorBoxes().empty());
    // The recording starter now reports failure, which must show one box naming the program.
    programs.succeed = false;
    files.ExecViewer();
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0], "Lirast: not found");
}

// The default name is built from the user's short date and long time formats. Dots, slashes,
// colons, commas and backslashes become underscores and dashes stay, so M/d drops the leading
// zeros that dd.MM keeps.
TEST(StationFilesDefaultName, DateAndTimeInTheUsersFormatsMadeSafeForAFileName) {
    const platform::LocaleFormats saved = platform::CurrentLocale();
    std::tm at{};
    at.tm_year = 124;
    at.tm_mon = 2;
    at.tm_mday = 5;
    at.tm_hour = 17;
    at.tm_min = 8;
    at.tm_sec = 9;
    struct Case {
        const char* date;
        const char* time;
        const char* name;
    };
    const Case cases[] = {
        {"dd.MM.yyyy", "hh:mm:ss", "Conf_05_03_2024_17_08_09"},
        {"M/d/yyyy", "H:mm:ss", "Conf_3_5_2024_17_08_09"},
        {"yyyy-MM-dd", "HH:mm:ss", "Conf_2024-03-05_17_08_09"},
        {"dd,MM\\yy", "hh.mm.ss", "Conf_05_03_24_17_08_09"},
    };
    for (const Case& c : cases) {
        platform::LocaleFormats formats;
        formats.shortDate = c.date;
        formats.longTime = c.time;
        platform::SetCurrentLocale(formats);
        EXPECT_EQ(meter1::DefaultConfigName(at), c.name) << c.date << " " << c.time;
    }
    // Restores the locale, since this test has no fixture to do it.
    platform::SetCurrentLocale(saved);
}

}  // namespace
}  // namespace zid::korvel
