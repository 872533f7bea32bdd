// The ziduriva program against simulated meters of both generations on real pseudo-terminals.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRunner.h"
#include "calib/Calibration.h"
#include "calib/Collection.h"
#include "calib/ConfigImage2.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter1/ConfigFile.h"
#include "meter2/RegisterMap.h"
#include "platform/IniFile.h"
#include "support/ChildProcess.h"
#include "support/SocatPtyPair.h"

namespace zid::cli {
namespace {

/// Fast lines keep the exchange cycles short; on a pseudo-terminal the rate only paces the simulator.
const std::string kBaud = "115200";

/// A simulated meter served by the meter-sim program on its own pseudo-terminal (or on `device`).
class SimulatedMeter {
public:
    // Starts meter-sim for the given generation and address at kBaud. It runs either on a fresh
    // pseudo-terminal or on an existing device, such as one end of a socat pair.
    SimulatedMeter(int generation, int address, const std::string& device = "") {
        std::vector<std::string> arguments = {"--generation", std::to_string(generation),
                                              "--address",    std::to_string(address),
                                              "--baud",       kBaud};
        if (device.empty())
            arguments.push_back("--pty");
        else
            arguments.insert(arguments.end(), {"--device", "/dev/" + device});
        process_ = std::make_unique<testsupport::ChildProcess>(METER_SIM_PATH, arguments);
        // The simulator's first output line names its device. A line not starting with /dev/
        // leaves port_ empty and Ready() false, which is why every test asserts Ready before using
        // the port.
        const std::string path = process_->ReadLine();
        if (path.rfind("/dev/", 0) == 0)
            port_ = path.substr(5);
    }
    bool Ready() const { return !port_.empty(); }
    const std::string& Port() const { return port_; }
    // Sends SIGTERM to the simulator, which is how a meter is made to go away in the middle of a
    // log.
    void Stop() { process_->Stop(SIGTERM); }

private:
    std::unique_ptr<testsupport::ChildProcess> process_;
    std::string port_;
};

class ToolPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If either executable is absent or not executable, every test here is skipped rather than
        // failed.
        if (access(METER_SIM_PATH, X_OK) != 0 || access(ZIDURIVA_PATH, X_OK) != 0)
            GTEST_SKIP() << "meter-sim or ziduriva is not built";
    }
    static std::vector<std::string> Link(const SimulatedMeter& meter, int address) {
        // A short answer time keeps the job machine's one-second steps from waiting on long cycles.
        return {"--port",        meter.Port(), "--baud", kBaud, "--address", std::to_string(address),
                "--answer-time", "40"};
    }
    static TToolRun Run(std::vector<std::string> arguments, const std::vector<std::string>& link) {
        // The link arguments go after the command's own, so positional words such as a file name
        // stay right behind the command.
        arguments.insert(arguments.end(), link.begin(), link.end());
        return RunTool(arguments);
    }
    static std::string Temp(const std::string& name) { return ::testing::TempDir() + "ziduriva-" + name; }
    // Finds "key":number in the tool's JSON. The pattern takes only digits, points and a leading
    // minus, so an exponent form is not matched. A missing key gives -1e9, far enough out that any
    // near or greater-than check on it fails.
    static double JsonNumber(const std::string& json, const std::string& key) {
        std::smatch match;
        const std::regex pattern("\"" + key + "\":(-?[0-9.]+)");
        if (!std::regex_search(json, match, pattern))
            return -1e9;
        return std::stod(match[1]);
    }
};

TEST_F(ToolPtyTest, ProbeFindsBothGenerationsAtTheirAddresses) {
    SimulatedMeter first(1, 3);
    SimulatedMeter second(2, 5);
    ASSERT_TRUE(first.Ready() && second.Ready());
    // The first port is given without /dev/ and the second with it, so both spellings are checked
    // in one probe.
    const TToolRun run = RunTool({"probe", "--port", first.Port(), "--port", "/dev/" + second.Port()});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Each meter found is reported on one line: port, rate, address, generation, firmware and, for
    // this first-generation meter, the serial number.
    EXPECT_NE(run.Out.find(first.Port() +
                           " 9600 baud, address 3: generation 1, firmware 43.2, serial number 1207\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find(second.Port() + " 9600 baud, address 5: generation 2, firmware 66.1"),
              std::string::npos)
        << run.Out;

    // Widening: only the given rate, addresses 1..2 do not reach the meter at 3; nothing found is a failure.
    const TToolRun narrow =
        RunTool({"probe", "--port", first.Port(), "--baud", "19200", "--max-address", "2"});
    // Finding nothing exits with status 1, prints nothing to standard output and writes one exact
    // line to standard error.
    EXPECT_EQ(narrow.Status, 1);
    EXPECT_EQ(narrow.Out, "");
    EXPECT_EQ(narrow.Err, "ziduriva: no meter answered on 1 port(s)\n");
}

TEST_F(ToolPtyTest, ReadsOneMeasurementInEachFormat) {
    // The same three output formats are checked against each generation, with the simulator at
    // address 2.
    for (const int generation : {1, 2}) {
        SimulatedMeter meter(generation, 2);
        ASSERT_TRUE(meter.Ready());
        const auto link = Link(meter, 2);
        const TToolRun json = Run({"read", "--json"}, link);
        ASSERT_EQ(json.Status, 0) << json.Err;
        // rfind at position 0 checks that the JSON starts with the port, followed by the
        // generation.
        EXPECT_EQ(json.Out.rfind(
                      "{\"port\":\"" + meter.Port() + "\",\"generation\":" + std::to_string(generation), 0),
                  0u)
            << json.Out;
        // The values come from the simulator, so only their range is checked.
        EXPECT_NEAR(JsonNumber(json.Out, "moisture"), 12.5, 0.5) << json.Out;
        EXPECT_NEAR(JsonNumber(json.Out, "temperature"), 20.0, 1.0) << json.Out;
        EXPECT_GT(JsonNumber(json.Out, "k"), 1.0) << json.Out;
        EXPECT_GT(JsonNumber(json.Out, "frequency"), 800.0) << json.Out;
        EXPECT_EQ(JsonNumber(json.Out, "state"), 0) << json.Out;

        const TToolRun csv = Run({"read", "--csv"}, link);
        ASSERT_EQ(csv.Status, 0) << csv.Err;
        // regex_match must span the whole output: exactly a header and one row, each ending in a
        // newline, with the generation (1 or 2) first.
        EXPECT_TRUE(
            std::regex_match(csv.Out, std::regex("generation,firmware,serial,moisture,temperature,k,"
                                                 "frequency,state\n[12],[0-9.]+,[0-9]+,[0-9.]+,-?[0-9.]+,"
                                                 "[0-9.]+,[0-9.]+,[0-9]+\n")))
            << csv.Out;

        // With neither --json nor --csv, the reading is a table for people, with units and a state
        // word.
        const TToolRun table = Run({"read"}, link);
        ASSERT_EQ(table.Status, 0) << table.Err;
        EXPECT_TRUE(std::regex_search(table.Out, std::regex("moisture +[0-9.]+ %\n"))) << table.Out;
        EXPECT_NE(table.Out.find("state        measuring\n"), std::string::npos) << table.Out;
    }
}

/// Lines of the log's standard output until one matches `pattern` (or the log falls silent).
bool ReadUntil(testsupport::ChildProcess& log, const std::string& pattern, std::vector<std::string>& lines) {
    constexpr int kQuietReads = 6;  // 5 s each: a gap is seen within two exchange cycles
    // quiet is never reset, so six empty reads in total end the wait, not six in a row. Each empty
    // string from ReadLine counts as one.
    for (int quiet = 0; quiet < kQuietReads;) {
        const std::string line = log.ReadLine();
        if (line.empty()) {
            ++quiet;
            continue;
        }
        // Every line read is appended to lines across calls, so the caller can look back over the
        // whole log afterwards.
        lines.push_back(line);
        if (std::regex_search(line, std::regex(pattern)))
            return true;
    }
    return false;
}

TEST_F(ToolPtyTest, LogGoesOnAcrossTheMeterGoingAwayAndMarksTheGap) {
    // Two linked pseudo-terminals: the tool holds one end for the whole test while the meter on
    // the other end is stopped and started again.
    testsupport::SocatPtyPair cable;
    if (!cable.Ready())
        GTEST_SKIP() << cable.Problem();
    auto meter = std::make_unique<SimulatedMeter>(1, 1, cable.NameB());
    ASSERT_TRUE(meter->Ready());
    testsupport::ChildProcess log(ZIDURIVA_PATH,
                                  {"log", "--port", cable.NameA(), "--baud", kBaud, "--interval", "1"});
    // One log record: a number, a date, a time, another integer, four values and a trailing comma,
    // with an optional carriage return.
    const std::string record = "^[0-9]+,[0-9-]+,[0-9:]+,[0-9]+,-?[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,\r?$";
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadUntil(log, record, lines));
    // The first line read is the header, and its first 25 characters are the eight column names.
    EXPECT_EQ(lines.front().substr(0, 25), "N,Date,Time,RTime,T,F,K,W")
        << "the programs' results log columns";

    // Stopping the simulator opens a gap. The log must keep running and write a no measurement
    // comment.
    meter->Stop();
    ASSERT_TRUE(ReadUntil(log, "^# .* no measurement: ", lines)) << lines.back();
    // A new simulator on the same end of the cable ends the gap, so the running tool must pick up
    // the meter again on the port it already holds.
    meter = std::make_unique<SimulatedMeter>(1, 1, cable.NameB());
    ASSERT_TRUE(meter->Ready());
    ASSERT_TRUE(ReadUntil(log, "^# .* measuring again, [0-9]+ record\\(s\\) missed", lines)) << lines.back();
    ASSERT_TRUE(ReadUntil(log, record, lines));
    EXPECT_EQ(log.Stop(SIGINT), 0) << "SIGINT ends the log cleanly";

    // The count runs over every line from all four ReadUntil calls, so a comment repeated for each
    // missed record would show up here.
    int gaps = 0;
    for (const std::string& line : lines)
        gaps += line.find("no measurement") != std::string::npos;
    EXPECT_EQ(gaps, 1) << "one comment for the whole gap";
}

TEST_F(ToolPtyTest, ASecondGenerationMeterIsLoggedInTheSameColumns) {
    // A second-generation meter must be logged under the same header as the first generation.
    SimulatedMeter meter(2, 1);
    ASSERT_TRUE(meter.Ready());
    testsupport::ChildProcess log(ZIDURIVA_PATH,
                                  {"log", "--port", meter.Port(), "--baud", kBaud, "--interval", "1"});
    // The second generation's values: k with 5 decimals, the frequency in MHz with 3.
    const std::string record =
        "^[0-9]+,[0-9-]+,[0-9:]+,[0-9]+,-?[0-9]+\\.[0-9],[0-9]+\\.[0-9]{3},-?[0-9]+\\.[0-9]{5},-?[0-9.]+,\r?"
        "$";
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadUntil(log, record, lines)) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(lines.front().substr(0, 25), "N,Date,Time,RTime,T,F,K,W");
    EXPECT_EQ(log.Stop(SIGINT), 0);
}

/// The table file with `shift` added to every moisture value.
void ShiftMoisture(const std::string& path, double shift) {
    std::ifstream in(path);
    std::ostringstream out;
    std::string line;
    // A table row is three comma-separated numbers, the first an integer. The header and any other
    // line are passed through unchanged.
    const std::regex row("^([0-9]+),([0-9.]+),([0-9.]+)$");
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped before matching, and every line is written back
        // ending in \r\n.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch match;
        if (std::regex_match(line, match, row)) {
            char moisture[32];
            // The shifted moisture is written with two decimals; for example, 12.50 + 4.0 gives
            // 16.50.
            std::snprintf(moisture, sizeof moisture, "%.2f", std::stod(match[3]) + shift);
            line = std::string(match[1]) + "," + std::string(match[2]) + "," + moisture;
        }
        out << line << "\r\n";
    }
    // The whole file is read into memory and the input closed before the same path is opened again
    // for writing.
    in.close();
    std::ofstream(path, std::ios::binary) << out.str();
}

std::vector<uint16_t> ConfigurationRegisters(const std::string& path) {
    const platform::IniFile ini(path);
    // Reads the file as a first-generation configuration and returns its register values, which
    // the tests index by register number.
    return meter1::ReadConfigRegisters(ini).Values;
}

TEST_F(ToolPtyTest, AConfigurationSavedFromOneMeterMakesAnotherReadTheSame) {
    SimulatedMeter source(1, 1);
    // Two simulators of the same generation at the same address, each on its own pseudo-terminal,
    // so they act as separate meters.
    SimulatedMeter target(1, 1);
    ASSERT_TRUE(source.Ready() && target.Ready());
    // The source gets other tables than the factory's, so that the two read differently.
    const std::string tables = Temp("tables.csv");
    ASSERT_EQ(Run({"tables", "read", tables}, Link(source, 1)).Status, 0);
    // Adding 4 to every table row should make the source read about 4 higher, and the check below
    // asks for more than 3.
    ShiftMoisture(tables, 4.0);
    const TToolRun written = Run({"tables", "write", tables}, Link(source, 1));
    ASSERT_EQ(written.Status, 0) << written.Err;
    const TToolRun sourceRead = Run({"read", "--json"}, Link(source, 1));
    const TToolRun targetRead = Run({"read", "--json"}, Link(target, 1));
    const double sourceMoisture = JsonNumber(sourceRead.Out, "moisture");
    ASSERT_GT(sourceMoisture - JsonNumber(targetRead.Out, "moisture"), 3.0)
        << sourceRead.Err << targetRead.Err;

    const std::string saved = Temp("source.cfg");
    // save-config writes the source's configuration to a file, which load-config then puts on the
    // target.
    const TToolRun save = Run({"save-config", saved}, Link(source, 1));
    ASSERT_EQ(save.Status, 0) << save.Err;
    const TToolRun load = Run({"load-config", saved}, Link(target, 1));
    ASSERT_EQ(load.Status, 0) << load.Err;
    // A target reading within 0.5 of the source shows that the tables travelled with the
    // configuration.
    EXPECT_NEAR(JsonNumber(Run({"read", "--json"}, Link(target, 1)).Out, "moisture"), sourceMoisture, 0.5);

    const std::string check = Temp("target.cfg");
    // Both sides are compared through files saved by the tool, so the same file format is read for
    // each.
    ASSERT_EQ(Run({"save-config", check}, Link(target, 1)).Status, 0);
    const auto a = ConfigurationRegisters(saved);
    const auto b = ConfigurationRegisters(check);
    for (int r = 22; r <= 28; ++r)
        EXPECT_EQ(a[r], b[r]) << "register " << r;
    for (int r = 31; r <= 161; ++r)
        EXPECT_EQ(a[r], b[r]) << "register " << r;
}

TEST_F(ToolPtyTest, ASecondGenerationConfigurationWithOtherTablesMakesTheMeterReadByThem) {
    SimulatedMeter meter(2, 1);
    ASSERT_TRUE(meter.Ready());
    // The reading before any change, which is the baseline for the +4 expected after loading.
    const double before = JsonNumber(Run({"read", "--json"}, Link(meter, 1)).Out, "moisture");
    const std::string tables = Temp("tables2.csv");
    ASSERT_EQ(Run({"tables", "read", tables}, Link(meter, 1)).Status, 0);
    ShiftMoisture(tables, 4.0);
    calib::TCalibration shifted;
    // The shifted text file is loaded into a TCalibration so its image can go into a hand-written
    // configuration.
    ASSERT_TRUE(shifted.LoadFromTextFile(tables)) << shifted.LoadMessage();

    // A file as the manager saves it: the meter's settings and a collection of one table set.
    const metersim::TGenTwoMeter factory;
    // A version-2 file built without the tool. It holds registers 256 to 314 as a default
    // TGenTwoMeter has them, followed by the collection text of the single shifted table.
    std::string text = "[Configuration]\r\nVersion=2\r\nAppVersion=test\r\n[Registers]\r\n";
    for (int r = 256; r <= 314; ++r)
        text += std::to_string(r) + "=" + std::to_string(factory.Register(r)) + "\r\n";
    text += calib::CollectionText({shifted.Image()}, nullptr);
    const std::string file = Temp("second.cfg");
    std::ofstream(file, std::ios::binary) << text;

    const TToolRun load = Run({"load-config", file}, Link(meter, 1));
    ASSERT_EQ(load.Status, 0) << load.Err;
    EXPECT_NEAR(JsonNumber(Run({"read", "--json"}, Link(meter, 1)).Out, "moisture"), before + 4.0, 0.5);
}

TEST_F(ToolPtyTest, ASecondGenerationConfigurationSavedFromOneMeterMakesAnotherReadTheSame) {
    SimulatedMeter source(2, 1);
    SimulatedMeter target(2, 1);
    ASSERT_TRUE(source.Ready() && target.Ready());
    const std::string tables = Temp("source-tables2.csv");
    // The source gets shifted tables written back, so its configuration differs from the target's.
    ASSERT_EQ(Run({"tables", "read", tables}, Link(source, 1)).Status, 0);
    ShiftMoisture(tables, 4.0);
    ASSERT_EQ(Run({"tables", "write", tables}, Link(source, 1)).Status, 0);
    calib::TCalibration shifted;
    ASSERT_TRUE(shifted.LoadFromTextFile(tables)) << shifted.LoadMessage();
    const double sourceMoisture = JsonNumber(Run({"read", "--json"}, Link(source, 1)).Out, "moisture");

    const std::string saved = Temp("source2.cfg");
    const TToolRun save = Run({"save-config", saved}, Link(source, 1));
    ASSERT_EQ(save.Status, 0) << save.Err;
    // The configuration loader of the calibration workbench reads the file as the manager's.
    const calib::TConfigImage2 image = calib::ReadConfigImage2(saved);
    const metersim::TGenTwoMeter factory;
    // A default-built TGenTwoMeter supplies the expected table count and active table.
    const int count = factory.Register(meter2::reg::TableCount);
    // Result 0 means the tables were read; otherwise Message says why not.
    ASSERT_EQ(image.Tables.Result, 0) << image.Tables.Message;
    ASSERT_EQ(image.Tables.Count, count);
    const int active = factory.Register(meter2::reg::ActiveTable);
    // ActiveTable counts from 1 and Images from 0, hence the - 1. The image at the active table
    // must equal the shifted one written by tables write.
    EXPECT_EQ(image.Tables.Images[active - 1], shifted.Image());
    // The saved file holds one key for each register of the measurement and setup blocks.
    EXPECT_EQ(image.RegisterKeys, meter2::reg::MeasurementBlock.count + meter2::reg::SetupBlock.count);

    const TToolRun load = Run({"load-config", saved}, Link(target, 1));
    ASSERT_EQ(load.Status, 0) << load.Err;
    EXPECT_NEAR(JsonNumber(Run({"read", "--json"}, Link(target, 1)).Out, "moisture"), sourceMoisture, 0.5);
    const std::string check = Temp("target2.cfg");
    ASSERT_EQ(Run({"save-config", check}, Link(target, 1)).Status, 0);
    const calib::TConfigImage2 again = calib::ReadConfigImage2(check);
    // After a load and a save on the target, each setup register, each table's moisture shift and
    // k correction, and each table image must match the source's file.
    for (int r = meter2::reg::SetupBlock.first;
         r < meter2::reg::SetupBlock.first + meter2::reg::SetupBlock.count; ++r)
        EXPECT_EQ(image.Registers[r], again.Registers[r]) << "register " << r;
    for (int t = 1; t <= count; ++t) {
        EXPECT_EQ(image.Registers[meter2::reg::MoistureShift(t)],
                  again.Registers[meter2::reg::MoistureShift(t)]);
        EXPECT_EQ(image.Registers[meter2::reg::KCorrection(t)], again.Registers[meter2::reg::KCorrection(t)]);
        EXPECT_EQ(image.Tables.Images[t - 1], again.Tables.Images[t - 1]) << "table " << t;
    }

    // Over a first-generation configuration the second generation's file is refused, the old one kept.
    const std::string first = Temp("first-kept.cfg");
    // A version-1 file at the path where save-config is asked to write from a second-generation
    // meter.
    const std::string firstText = "[Configuration]\r\nVersion=1\r\n[Registers]\r\n22=5\r\n";
    std::ofstream(first, std::ios::binary) << firstText;
    // The save is refused with status 1, and the existing file must be left byte for byte as it
    // was.
    const TToolRun refused = Run({"save-config", first}, Link(source, 1));
    EXPECT_EQ(refused.Status, 1);
    EXPECT_NE(refused.Err.find("another meter generation; not overwritten"), std::string::npos)
        << refused.Err;
    std::ifstream kept(first, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), firstText);
}

TEST_F(ToolPtyTest, ASecondGenerationSweepHoldsEveryPointOfTheScanRangeOnce) {
    SimulatedMeter meter(2, 1);
    ASSERT_TRUE(meter.Ready());
    const std::string file = Temp("sweep2.csv");
    // The answer time of the rate: a sweep is many long replies, and a late one spoils the next.
    const TToolRun run = RunTool({"spectrum", "--out", file, "--port", meter.Port(), "--baud", kBaud});
    ASSERT_EQ(run.Status, 0) << run.Err;

    const metersim::TGenTwoMeter factory;
    // The expected scan comes from the default TGenTwoMeter registers. The point count includes
    // both ends, hence ScanStepCount + 1.
    const int start = factory.Register(meter2::reg::ScanStartIndex);
    const int points = factory.Register(meter2::reg::ScanStepCount) + 1;
    const int step = factory.Register(meter2::reg::ScanStep);
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "MHz,falling,reflected,attenuation");
    const std::regex row("^([0-9]+\\.[0-9]{3}),([0-9]+),([0-9]+),([0-9]+)$");
    std::set<uint16_t> attenuations;
    int index = 0;
    while (std::getline(in, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, row)) << line;
        char expected[32];
        // Point i is at (start + i) × step / 1000 MHz with three decimals. For example, start 100,
        // step 5 and i 2 would give 0.510.
        std::snprintf(expected, sizeof expected, "%.3f", (start + index) * step / 1000.0);
        EXPECT_EQ(match[1].str(), expected) << "point " << index;
        // Distinct attenuation values are collected to show that the sweep is not flat.
        attenuations.insert(static_cast<uint16_t>(std::stoi(match[4])));
        ++index;
    }
    // The row count must equal the point count exactly, no more and no fewer.
    EXPECT_EQ(index, points);
    EXPECT_GT(attenuations.size(), 1u) << "a curve, not one value throughout";
}

TEST_F(ToolPtyTest, BadArgumentsAndAWrongGenerationFileAreRefusedWithOneLine) {
    SimulatedMeter first(1, 1);
    SimulatedMeter second(2, 1);
    ASSERT_TRUE(first.Ready() && second.Ready());
    const std::string before = Temp("before.cfg");
    // The first meter's configuration before any refused command, kept to compare with the one
    // saved afterwards.
    ASSERT_EQ(Run({"save-config", before}, Link(first, 1)).Status, 0);
    const std::string secondFile = Temp("wrong.cfg");
    // A version-2 file with one register. It is used both as a wrong-generation configuration and
    // as a tables file from which nothing can be written.
    std::ofstream(secondFile, std::ios::binary) << "[Configuration]\r\nVersion=2\r\n[Registers]\r\n261=1\r\n";

    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string reason;
    } cases[] = {
        {{"read", "--port", first.Port(), "--address", "300"}, 2, "--address: a meter address is 1 to 247"},
        {{"read", "--port", first.Port(), "--baud", "12345"}, 2, "--baud: a meter runs at"},
        {{"read", "--port", "ttyNOSUCH9"}, 1, "cannot open ttyNOSUCH9"},
        {{"read", "--port", first.Port(), "--baud", kBaud, "--address", "9"}, 1, "no meter answers on"},
        {{"load-config", secondFile, "--port", first.Port(), "--baud", kBaud},
         1,
         "is a second-generation configuration; the meter on " + first.Port() + " is first-generation"},
        {{"load-config", before, "--port", second.Port(), "--baud", kBaud},
         1,
         "is a first-generation configuration; the meter on " + second.Port() + " is second-generation"},
        {{"load-config", Temp("none.cfg"), "--port", first.Port()}, 1, "no such file"},
        {{"tables", "write", secondFile, "--port", first.Port(), "--baud", kBaud}, 1, "nothing written"},
    };
    // Status 2 is expected for bad arguments and 1 for failures at run time. In every case nothing
    // goes to standard output, and standard error holds one line starting with "ziduriva: ".
    for (const auto& c : cases) {
        const TToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.Status, c.status) << c.reason;
        EXPECT_EQ(run.Out, "") << c.reason;
        EXPECT_EQ(run.Err.rfind("ziduriva: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find(c.reason), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    const std::string after = Temp("after.cfg");
    // A second save after all refusals. Registers 22 to 161, apart from 29 and 30, must be as
    // before, so no refused command wrote to the meter.
    ASSERT_EQ(Run({"save-config", after}, Link(first, 1)).Status, 0);
    const auto a = ConfigurationRegisters(before);
    const auto b = ConfigurationRegisters(after);
    for (int r = 22; r <= 161; ++r) {
        if (r < 29 || r > 30) {
            EXPECT_EQ(a[r], b[r]) << "register " << r << " changed";
        }
    }
}

}  // namespace
}  // namespace zid::cli
