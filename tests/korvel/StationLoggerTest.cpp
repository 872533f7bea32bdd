/*
 * Tests the station's logger: the periodic results log written as CSV, the autosave of the
 * configuration with the moisture graph, failure and recovery reports, and the blinking marks. The
 * fixture opens the protocol object's port on a silent in-memory line, fills the meter image by
 * hand and advances virtual timers a second per logger tick. Every record and save then follows
 * from the Period and SaveStep settings and the fixed clock. Failures and recoveries reach the
 * test as events named after their channel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/StationSettings.h"
#include "korvel/LogTestSupport.h"
#include "korvel/StationLogger.h"
#include "meter1/RegisterMap.h"
#include "meter1/ZidurivaComm.h"
#include "platform/IniFile.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"
#include "widgets/GraphForm.h"

namespace zid::korvel {
namespace {

namespace fs = std::filesystem;
namespace reg = meter1::reg;

/// The logger of a station whose port opens onto a silent line: the meter image holds what a test
/// puts there, and only the logger's timer and the graph's run in virtual time.
class StationLoggerTest : public logtest::LogFixture {
protected:
    // Log and autosave files go to the fixture's directory under run.csv and Conf_ names. Receive
    // mode is on and the port is opened, both of which writing needs.
    StationLoggerTest() {
        common::DefaultConfig(cfg);
        cfg.AutoRecordDir = Dir();
        cfg.WorkDir = Dir();
        cfg.Logging.FileName = "run";
        cfg.ReceiveMode = true;
        logger.Clock = logtest::FixedTime;
        // Reports are recorded as text so that tests can count them and find the path in the
        // reason.
        logger.OnFailed = [this](TLoggerChannel channel, const std::string& reason) {
            events.push_back(Name(channel) + " failed: " + reason);
        };
        logger.OnRecovered = [this](TLoggerChannel channel) {
            events.push_back(Name(channel) + " recovered");
        };
        // A non-zero firmware version lets records be written, and moisture 1234 shows as 12.34 in
        // the W column.
        comm.MeterImage[reg::FirmwareVersion] = 20;
        comm.MeterImage[reg::Moisture] = 1234;
        comm.Open("COM1");
    }

    static std::string Name(TLoggerChannel channel) {
        return channel == TLoggerChannel::Results ? "log" : "autosave";
    }
    std::string Log() const { return ReadFile(PathOf("run.csv")); }
    // One logger tick per second of virtual time.
    void Seconds(int count) { timers.Advance(count * 1000); }
    // Lists the .cfg files in the directory, which is how autosaves are counted.
    std::vector<std::string> ConfigFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir()))
            if (entry.path().extension() == ".cfg")
                names.push_back(entry.path().filename().string());
        return names;
    }

    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    meter1::TZidurivaComm comm{line, timers};
    common::TNdxCfg cfg;
    // logger is declared after the timers, comm and cfg it is built from.
    TStationLogger logger{timers, comm, cfg};
    std::vector<std::string> events;
};

TEST_F(StationLoggerTest, RecordsFollowThePeriodAndStartAgainAtZeroAfterLoggingWasOff) {
    cfg.Logging.Period = 2;
    Seconds(3);  // logging off: nothing is written, nothing counts
    EXPECT_FALSE(fs::exists(PathOf("run.csv")));
    EXPECT_EQ(logger.RelativeTime(), 0);

    logger.SetLogging(true);
    Seconds(5);
    // With period 2, records come at seconds 2 and 4 and the fifth second writes nothing. The
    // header comes with the first record.
    EXPECT_EQ(Log(), "RTime,W,\r\n2,12.34,\r\n4,12.34,\r\n");
    EXPECT_EQ(logger.RecordNumber(), 2);

    logger.SetLogging(false);
    Seconds(1);
    // Switching logging off resets the record number and the relative time by the next tick.
    EXPECT_EQ(logger.RecordNumber(), 0);
    EXPECT_EQ(logger.RelativeTime(), 0);
    cfg.Logging.Number = true;
    cfg.Logging.Period = 1;
    logger.SetLogging(true);
    // With Number on, the N column comes first: 0,1 and then 1,2.
    Seconds(2);
    // The file exists: no second header; the first record carries the period as its time.
    EXPECT_EQ(Log(), "RTime,W,\r\n2,12.34,\r\n4,12.34,\r\n0,1,12.34,\r\n1,2,12.34,\r\n");
    EXPECT_TRUE(events.empty());
}

TEST_F(StationLoggerTest, WithoutAFirmwareVersionNoLineIsWrittenButTheNumberAdvances) {
    cfg.Logging.Period = 1;
    cfg.Logging.Number = true;
    comm.MeterImage[reg::FirmwareVersion] = 0;
    logger.SetLogging(true);
    Seconds(2);
    // Two ticks without a firmware version write no file but still count. The first written record
    // is therefore numbered 2 at relative time 3, under a new header with the N column.
    EXPECT_FALSE(fs::exists(PathOf("run.csv")));
    EXPECT_EQ(logger.RecordNumber(), 2);
    comm.MeterImage[reg::FirmwareVersion] = 35;
    Seconds(1);
    EXPECT_EQ(Log(), "N,RTime,W,\r\n2,3,12.34,\r\n");
}

TEST_F(StationLoggerTest, NothingIsWrittenUnlessTheStationReceivesOnAnOpenPort) {
    struct Case {
        bool receiveMode;
        bool portOpen;
        bool written;
    };
    // Writing needs both receive mode and an open port, and each case clears the log and config
    // files first.
    for (const Case& c : std::vector<Case>{{true, true, true}, {false, true, false}, {true, false, false}}) {
        fs::remove(PathOf("run.csv"));
        for (const std::string& name : ConfigFiles())
            fs::remove(PathOf(name));
        cfg.ReceiveMode = c.receiveMode;
        if (c.portOpen)
            comm.Open("COM1");
        else
            comm.Close();
        cfg.Logging.Period = 1;
        cfg.Logging.SaveStep = 5;
        logger.SetLogging(true);
        logger.SetAutoSave(true);
        Seconds(6);
        EXPECT_EQ(fs::exists(PathOf("run.csv")), c.written) << c.receiveMode << c.portOpen;
        EXPECT_EQ(ConfigFiles().size(), c.written ? 1u : 0u) << c.receiveMode << c.portOpen;
        logger.SetLogging(false);
        logger.SetAutoSave(false);
        Seconds(60);  // let the autosave counter pass the step in every case
    }
}

TEST_F(StationLoggerTest, TheFirstAutosaveFollowsAtTheFirstTickWithTheOpenPort) {
    cfg.Logging.SaveStep = 10;
    comm.Close();
    logger.SetAutoSave(true);
    Seconds(25);
    EXPECT_TRUE(ConfigFiles().empty());
    // The counter keeps running while the port is closed, so at 25 it is past the step of 10 and
    // the first tick with the port open saves.
    EXPECT_EQ(logger.SecondsSinceSave(), 25);
    comm.Open("COM1");
    Seconds(1);
    EXPECT_EQ(ConfigFiles(), std::vector<std::string>{"Conf_25_03_2021_14_05_10.cfg"});
    EXPECT_EQ(logger.SecondsSinceSave(), 0);
}

TEST_F(StationLoggerTest, AStepBelowTheDialogsMinimumDoesNotSaveEverySecond) {
    cfg.Logging.SaveStep = 0;  // edited into the settings file by hand
    int saves = 0;
    logger.SaveGraph = [&](const std::string&) { ++saves; };
    logger.SetAutoSave(true);
    Seconds(12);
    // Two saves in twelve seconds, not twelve: a step of zero is not used as it stands.
    EXPECT_EQ(saves, 2);
}

TEST_F(StationLoggerTest, AutosaveWritesTheConfigurationWithTheMoistureGraph) {
    // The graph samples the moisture register in virtual time and yields nothing while the port is
    // closed.
    widgets::TGraphForm graph(timers, [this]() -> std::optional<double> {
        if (!comm.IsOpen())
            return std::nullopt;
        return comm.MeterImage[reg::Moisture] / 100.0;
    });
    size_t pointsSaved = 0;
    // The point count is taken when the logger asks for the graph, before it is written.
    logger.SaveGraph = [&](const std::string& fileName) {
        pointsSaved = graph.Points().size();
        graph.WritePoints(fileName);
    };
    cfg.Logging.SaveStep = 5;
    logger.SetAutoSave(true);
    Seconds(5);

    const std::string fileName = PathOf("Conf_25_03_2021_14_05_10.cfg");
    const platform::IniFile saved(fileName);
    EXPECT_EQ(saved.ReadString("Configuration", "AppVersion", ""), "Korvel 4.3");
    EXPECT_EQ(saved.ReadInteger("Registers", "R0", -1), 1234);
    EXPECT_EQ(saved.ReadInteger("Registers", "R3", -1), 20);
    // Five seconds of eight samples a second; the sample of the very tick may come after the save.
    EXPECT_GE(pointsSaved, 39u);
    EXPECT_EQ(saved.ReadSection("Graph").size(), pointsSaved);
    // Samples come every 125 ms: G0 is at 125 and G38 at 39 × 125 = 4875, each with the raw
    // moisture 1234.
    EXPECT_EQ(saved.ReadString("Graph", "G0", ""), "125,1234");
    EXPECT_EQ(saved.ReadString("Graph", "G38", ""), "4875,1234");
}

TEST_F(StationLoggerTest, AnUnwritableLogIsReportedOncePerStreakAndRecovers) {
    cfg.AutoRecordDir = PathOf("missing");
    cfg.Logging.Period = 1;
    cfg.Logging.Number = true;
    logger.SetLogging(true);
    Seconds(5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("log failed: "), std::string::npos);
    EXPECT_NE(events[0].find(PathOf("missing/run.csv")), std::string::npos) << events[0];
    EXPECT_TRUE(logger.Failing(TLoggerChannel::Results));
    EXPECT_EQ(logger.RecordNumber(), 0);  // the failed record keeps its number

    fs::create_directories(PathOf("missing"));
    Seconds(1);
    EXPECT_EQ(events.back(), "log recovered");
    // The record after recovery is numbered 0 and timed 6, the sixth tick since logging began.
    EXPECT_EQ(ReadFile(PathOf("missing/run.csv")), "N,RTime,W,\r\n0,6,12.34,\r\n");

    fs::remove_all(PathOf("missing"));
    Seconds(3);
    EXPECT_EQ(events.size(), 3u);  // a new streak, one more report
    logger.SetLogging(false);
    logger.SetLogging(true);  // the user switches it again: the next failure is reported anew
    Seconds(1);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(StationLoggerTest, AFailingAutosaveDoesNotStopTheLog) {
    cfg.WorkDir = PathOf("missing");
    cfg.Logging.SaveStep = 5;
    cfg.Logging.Period = 1;
    logger.SetAutoSave(true);
    logger.SetLogging(true);
    Seconds(8);
    ASSERT_EQ(events.size(), 1u);
    // rfind at position 0 checks that the text starts with the prefix.
    EXPECT_EQ(events[0].rfind("autosave failed: ", 0), 0u) << events[0];
    EXPECT_EQ(logger.RecordNumber(), 8);
    EXPECT_GE(logger.SecondsSinceSave(), 8);  // tried again at every tick
}

TEST_F(StationLoggerTest, TheHeaderOfTheDialogIsWrittenAtOnceEveryTime) {
    logger.WriteHeader();
    logger.WriteHeader();
    // Each call appends a header at once, even to a file that already has one.
    EXPECT_EQ(Log(), "RTime,W,\r\nRTime,W,\r\n");
    cfg.AutoRecordDir = PathOf("missing");
    logger.WriteHeader();
    logger.WriteHeader();  // pressed OK again: the user hears of it again
    // Two failing calls give two reports, unlike the ticks' once-per-streak rule.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(StationLoggerTest, TheMarksBlinkWhileTheirFunctionIsOn) {
    std::vector<std::pair<bool, bool>> marks;
    logger.OnBlink = [&](bool record, bool save) { marks.emplace_back(record, save); };
    logger.SetLogging(true);
    Seconds(3);
    logger.SetAutoSave(true);
    Seconds(2);
    logger.SetLogging(false);
    logger.SetAutoSave(false);
    Seconds(2);
    // The record mark alternates from true each second while logging is on, and the save mark
    // starts true once autosave is on. After both go off, one false pair clears the marks and none
    // follow.
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, false}, {true, false},
                                                         {false, true}, {true, false},  {false, false}};
    EXPECT_EQ(marks, expected);
}

}  // namespace
}  // namespace zid::korvel
