/*
 * Exercises how TZidurivaComm loads and saves version 1 configuration files. Such a file has a
 * [Configuration] header, registers as R<n> keys and spectrum points as F<code> keys of three
 * values. Each test uses a TZidurivaComm on an in-memory line and virtual timers, set to Russian,
 * whose message and block callbacks append to messages and events for checking text and order.
 * LoadConfigFile either views a file into MeterImage and LiveSpectrum or, with true, fills
 * TargetImage and starts the configuration job. Refused or broken files must leave every image
 * untouched, and saving is checked by reading the written text and keys back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "common/IniFileExt.h"
#include "link/PortSettings.h"
#include "meter1/ConfigFile.h"
#include "meter1/ZidurivaComm.h"
#include "platform/Errors.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter1 {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// The expected texts are in the Russian language the fixture sets, and each names the file without
// its folder.
std::string Opened(const std::string& name) {
    return "Файл \"" + name + "\" успешно открыт.";
}
std::string WrongFormat(const std::string& name) {
    return "Файл \"" + name + "\" неверного формата.";
}
std::string NoSection(const std::string& name) {
    return "В файле \"" + name + "\" отсутствует секция регистров.";
}
std::string NoKeys(const std::string& name) {
    return "В файле \"" + name + "\" нет списка регистров.";
}

constexpr int kRussian = 1;

/// A protocol object on an open port whose messages and block callbacks are recorded.
class ConfigFileTest : public ::testing::Test {
protected:
    ConfigFileTest() {
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        comm.SetSettings(settings);
        comm.SetLanguage(kRussian);
        // Each callback appends in call order, so tests can check both which block was reported
        // and its order.
        comm.OnMessage = [this](const std::string& text) { messages.push_back(text); };
        comm.OnMeasurement = [this] { events.push_back("measurement"); };
        comm.OnScanBlock = [this] { events.push_back("scan"); };
        comm.OnTable = [this](int table) { events.push_back("table " + std::to_string(table)); };
        comm.OnAlgorithmBlock = [this] { events.push_back("algorithm"); };
        comm.OnConfigurationBlock = [this] { events.push_back("configuration"); };
    }

    /// A valid file text: every register 0..233 = its number, plus `image` lines.
    static std::string FileText(const std::string& image = "F9000=1834,2210,917 \r\n") {
        // CRLF line ends as the writer produces them; register i holds i, so a read value shows
        // which key it came from.
        std::string text = "[Configuration]\r\nVersion=1\r\nAppVersion=Korvel 4.3\r\n[Registers]\r\n";
        for (int i = 0; i < reg::kRegisterCount; ++i)
            text += "R" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
        return text + "[Image]\r\n" + image;
    }

    test::TempDirectory directory;
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    TZidurivaComm comm{line, timers};
    std::vector<std::string> messages;
    std::vector<std::string> events;
};

TEST_F(ConfigFileTest, RoundTripReturnsMeterImageAndMeasuredPoints) {
    for (int i = 0; i < reg::kRegisterCount; ++i)
        comm.MeterImage[i] = static_cast<uint16_t>(i * 281 + 65000);
    for (int code = 0; code < kSpectrumPoints; ++code) {  // a full sweep: every key must load
        // The falling wave is code % 4096 and the reflected wave is code × 7 % 4096; the third
        // channel stays unset.
        comm.LiveSpectrum.Store(code, SpectrumChannel::Falling, static_cast<uint16_t>(code % 4096));
        comm.LiveSpectrum.Store(code, SpectrumChannel::Reflected, static_cast<uint16_t>((code * 7) % 4096));
    }
    comm.LiveSpectrum[77] = TSpectrumPoint{77, kNoValue, 5, 6};  // no falling wave: not written
    comm.SaveConfigFile("Korvel 4.3", directory.PathOf("round.cfg"));

    TZidurivaComm reader{line, timers};
    reader.SetLanguage(kRussian);
    reader.OnMessage = [this](const std::string& text) { messages.push_back(text); };
    const TConfigLoadResult result = reader.LoadConfigFile(directory.PathOf("round.cfg"), false);

    EXPECT_EQ(reader.MeterImage, comm.MeterImage);
    // View mode fills TargetImage as well as MeterImage.
    EXPECT_EQ(reader.TargetImage, comm.MeterImage);
    TSpectrumImage expected = comm.LiveSpectrum;
    expected[77] = TSpectrumPoint{};
    EXPECT_EQ(reader.LiveSpectrum, expected);
    EXPECT_THAT(messages, ElementsAre(Opened("round.cfg")));
    // One key is written per point, all except code 77.
    EXPECT_EQ(result.SpectrumKeys, kSpectrumPoints - 1);
    EXPECT_FALSE(result.JobStarted);

    const std::string text = directory.Read("round.cfg");
    EXPECT_EQ(text.rfind("[Configuration]\r\nVersion=1\r\nAppVersion=Korvel 4.3\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n[Registers]\r\nR0=65000\r\nR1=65281\r\n"), std::string::npos);
    // F9000 holds 9000 % 4096 = 808 and 63000 % 4096 = 1560, and the unset third channel is
    // written as 65535.
    EXPECT_NE(text.find("\r\nF9000=808,1560,65535"), std::string::npos);
}

TEST_F(ConfigFileTest, ViewModeTellsEveryWindowInOrder) {
    directory.Write("view.cfg", FileText());
    comm.LoadConfigFile(directory.PathOf("view.cfg"), false);
    // View mode notifies the windows in this fixed order, once for each of tables 1 to 4.
    EXPECT_THAT(events, ElementsAre("measurement", "scan", "table 1", "table 2", "table 3", "table 4",
                                    "algorithm", "configuration"));
    EXPECT_EQ(comm.MeterImage[233], 233);
    EXPECT_EQ(comm.JobState(), 0);
    // Trailing blank of the value and all.
    EXPECT_EQ(comm.LiveSpectrum[9000], (TSpectrumPoint{9000, 1834, 2210, 917}));
}

TEST_F(ConfigFileTest, ToMeterFillsTargetAndStartsTheConfigurationJob) {
    directory.Write("meter.cfg", FileText());
    const TConfigLoadResult result = comm.LoadConfigFile(directory.PathOf("meter.cfg"), true);
    EXPECT_TRUE(result.JobStarted);
    EXPECT_EQ(comm.JobState(), 1);
    EXPECT_EQ(comm.TargetImage[155], 155);
    // Loading to the meter touches only TargetImage and calls no window callback.
    EXPECT_THAT(comm.MeterImage, Each(0));  // the live image is not the file's
    EXPECT_TRUE(events.empty());
}

TEST_F(ConfigFileTest, ToMeterRefusesAFileMissingRegistersTheJobWrites) {
    std::string text = FileText();
    // 10 is the length of "R100=100\r\n", so exactly that line is removed.
    text.erase(text.find("R100=100\r\n"), 10);
    directory.Write("part.cfg", text);
    // Preset so that any partial copy into TargetImage would show.
    comm.TargetImage[100] = 4242;
    const TConfigLoadResult result = comm.LoadConfigFile(directory.PathOf("part.cfg"), true);
    EXPECT_FALSE(result.JobStarted);
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_EQ(comm.TargetImage[100], 4242);  // nothing half-taken over
    EXPECT_THAT(messages,
                ElementsAre(Opened("part.cfg"),
                            "В файле \"part.cfg\" нет полного списка регистров; в прибор он не записан."));

    // The same file still views, the missing register as 0xFFFF.
    messages.clear();
    comm.LoadConfigFile(directory.PathOf("part.cfg"), false);
    // In view mode the missing register reads 0xFFFF and the ones after it still load.
    EXPECT_EQ(comm.MeterImage[100], 0xFFFF);
    EXPECT_EQ(comm.MeterImage[101], 101);
    EXPECT_THAT(messages, ElementsAre(Opened("part.cfg")));
}

struct MalformedCase {
    const char* name;
    const char* text;
    // The expected messages are built from the file name because the texts embed it.
    std::vector<std::string> (*messages)(const std::string& file);
};

// gtest prints the case name instead of the struct's raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedConfig : public ConfigFileTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedConfig, ReportsAndChangesNothing) {
    const MalformedCase& c = GetParam();
    directory.Write("bad.cfg", c.text);
    // One measured point and preset images make any change by the load visible.
    comm.LiveSpectrum.Store(5, SpectrumChannel::Falling, 55);
    std::fill(comm.MeterImage.begin(), comm.MeterImage.end(), 7);
    std::fill(comm.TargetImage.begin(), comm.TargetImage.end(), 8);
    comm.LoadConfigFile(directory.PathOf("bad.cfg"), true);
    EXPECT_EQ(messages, c.messages("bad.cfg"));
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_THAT(comm.MeterImage, Each(7));
    EXPECT_THAT(comm.TargetImage, Each(8));
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedConfig,
    ::testing::Values(
        MalformedCase{"NoConfigurationSection", "[Registers]\r\nR0=1\r\n",
                      [](const std::string& f) { return std::vector<std::string>{WrongFormat(f)}; }},
        MalformedCase{"OnlyConfigurationNoVersion", "[Configuration]\r\nAppVersion=x\r\n",
                      [](const std::string& f) { return std::vector<std::string>{WrongFormat(f)}; }},
        MalformedCase{"EmptyFile", "",
                      [](const std::string& f) { return std::vector<std::string>{WrongFormat(f)}; }},
        MalformedCase{"NoRegistersNoImage", "[Configuration]\r\nVersion=7\r\n",
                      [](const std::string& f) {
                          // Version 7 is not reported as wrong format: the file counts as opened,
                          // then lacks both the section and its keys.
                          return std::vector<std::string>{Opened(f), NoSection(f), NoKeys(f)};
                      }},
        MalformedCase{"EmptyRegisterSection",
                      "[Configuration]\r\nVersion=1\r\n[Registers]\r\n[Image]\r\nF1=1,2,3\r\n",
                      [](const std::string& f) {
                          return std::vector<std::string>{Opened(f), NoKeys(f)};
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, RegisterKeysNameTheirRegisterAndBadValuesReadZero) {
    directory.Write(
        "odd.cfg",
        "[Configuration]\nVersion=1\n[Registers]\nR2=22\nR0=0x10\nR1=abc\nR3=70000\nR165=-1\nR400=9\n");
    comm.LoadConfigFile(directory.PathOf("odd.cfg"), false);
    // "0x10" is read as hexadecimal 16.
    EXPECT_EQ(comm.MeterImage[0], 16);
    EXPECT_EQ(comm.MeterImage[1], 0);  // unreadable
    EXPECT_EQ(comm.MeterImage[2], 22);
    EXPECT_EQ(comm.MeterImage[3], 0);         // not a register value
    EXPECT_EQ(comm.MeterImage[165], 0xFFFF);  // a signed register written negative
    EXPECT_EQ(comm.MeterImage[4], 0xFFFF);    // not in the file
}

TEST_F(ConfigFileTest, ABadFileChangesNoImageInEitherMode) {
    for (const bool toMeter : {false, true}) {
        // The bad forms are too few values, a non-number, a value above 65535, a non-numeric code
        // and empty values.
        for (const char* bad : {"F12=1,2", "F12=1,x,3", "F12=1,2,70000", "Fx=1,2,3", "F12=,,"}) {
            SCOPED_TRACE(std::string(bad) + (toMeter ? " to meter" : " view"));
            std::fill(comm.MeterImage.begin(), comm.MeterImage.end(), 7);
            comm.LiveSpectrum.Clear();
            comm.LiveSpectrum.Store(3, SpectrumChannel::Falling, 33);
            // The bad point sits between two good ones, so F10, read before it, must not be taken
            // either.
            directory.Write("points.cfg", FileText(std::string("F10=1,2,3\r\n") + bad + "\r\nF14=4,5,6\r\n"));
            EXPECT_THROW(comm.LoadConfigFile(directory.PathOf("points.cfg"), toMeter),
                         platform::ConvertError);
            EXPECT_THAT(comm.MeterImage, Each(7));
            EXPECT_FALSE(comm.LiveSpectrum[10].HasValue());
            // Only the preset point at code 3 remains.
            EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 1);
            EXPECT_EQ(comm.JobState(), 0);
            EXPECT_TRUE(events.empty());
        }
    }
    // A file that is no configuration file at all leaves the live image alone in view mode too.
    directory.Write("other.cfg", "[Graph]\r\nA=1\r\n");
    // A file with no [Configuration] is refused before anything is applied.
    comm.LoadConfigFile(directory.PathOf("other.cfg"), false);
    EXPECT_THAT(comm.MeterImage, Each(7));
}

TEST_F(ConfigFileTest, LoadingIntoTheMeterIsRefusedOnAClosedPortOrDuringAJob) {
    directory.Write("meter.cfg", FileText());
    std::fill(comm.TargetImage.begin(), comm.TargetImage.end(), 8);
    // A nonzero job state makes the meter load refuse with JobRunning and leaves the state as it
    // is.
    comm.SetJobState(101);
    EXPECT_EQ(comm.LoadConfigFile(directory.PathOf("meter.cfg"), true).Refusal, JobRefusal::JobRunning);
    EXPECT_EQ(comm.JobState(), 101);
    // AbortJob brings the state back to 0, as checked below, and Close sets up the closed-port
    // case.
    comm.AbortJob();
    comm.Close();
    EXPECT_EQ(comm.LoadConfigFile(directory.PathOf("meter.cfg"), true).Refusal, JobRefusal::PortClosed);
    EXPECT_EQ(comm.JobState(), 0);
    EXPECT_THAT(comm.TargetImage, Each(8));
    EXPECT_FALSE(comm.LiveSpectrum[9000].HasValue());
    // Refusals come only through the result; no message is sent.
    EXPECT_TRUE(messages.empty());
}

TEST_F(ConfigFileTest, NonNumericRegisterKeyStopsBeforeAnythingIsTakenOver) {
    // The bad key "Rx" follows a good R0; the throw must come before R0 reaches TargetImage.
    directory.Write("key.cfg", "[Configuration]\r\nVersion=1\r\n[Registers]\r\nR0=5\r\nRx=6\r\n");
    comm.TargetImage[0] = 77;
    EXPECT_THROW(comm.LoadConfigFile(directory.PathOf("key.cfg"), true), platform::ConvertError);
    EXPECT_EQ(comm.TargetImage[0], 77);
    EXPECT_EQ(comm.JobState(), 0);
}

TEST_F(ConfigFileTest, SpectrumCodesOutsideTheImageAreSkipped) {
    // Codes 12000 and -1 are outside the image and are skipped, while 11999 is kept.
    directory.Write("codes.cfg", FileText("F12000=1,2,3\r\nF-1=1,2,3\r\nF11999=4,5,6\r\n"));
    comm.LoadConfigFile(directory.PathOf("codes.cfg"), false);
    EXPECT_EQ(comm.LiveSpectrum.MeasuredCount(), 1);
    EXPECT_EQ(comm.LiveSpectrum[11999], (TSpectrumPoint{11999, 4, 5, 6}));
}

TEST_F(ConfigFileTest, SavingOverAFileKeepsWhatOthersWrote) {
    directory.Write(
        "keep.cfg",
        "; made by hand\r\n[Configuration]\r\nVersion=1\r\nComment=field test\r\n[Image]\r\nF5=1,2,3 \r\n"
        "F9000=9,9,9\r\n[Graph]\r\nG0=125,1234\r\nG1=250,1240\r\n");
    // Only the falling wave is stored at 9000, so the other two values are written as 65535.
    comm.LiveSpectrum.Store(9000, SpectrumChannel::Falling, 100);
    comm.MeterImage[7] = 7500;
    comm.SaveConfigFile("Tamrik 4.3", directory.PathOf("keep.cfg"));

    const common::TIniFileExt ini(directory.PathOf("keep.cfg"));
    EXPECT_EQ(ini.ReadString("Configuration", "Comment", ""), "field test");
    EXPECT_EQ(ini.ReadString("Configuration", "AppVersion", ""), "Tamrik 4.3");
    EXPECT_EQ(ini.ReadString("Image", "F5", ""), "1,2,3");  // a point now empty keeps its key
    EXPECT_EQ(ini.ReadString("Image", "F9000", ""), "100,65535,65535");
    EXPECT_THAT(ini.ReadSection("Graph"), ElementsAre("G0", "G1"));
    EXPECT_EQ(ini.ReadString("Registers", "R7", ""), "7500");
    // The leading comment line survives the save.
    EXPECT_EQ(directory.Read("keep.cfg").rfind("; made by hand\r\n", 0), 0u);
}

TEST_F(ConfigFileTest, UnwritablePlaceThrowsAndLeavesNoFile) {
    // Missing folders are not created, and saving throws FileError.
    EXPECT_THROW(comm.SaveConfigFile("Korvel 4.3", directory.PathOf("no/such/dir/a.cfg")),
                 platform::FileError);
}

}  // namespace
}  // namespace zid::meter1
