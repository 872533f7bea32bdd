/*
 * Checks the ziduriva command-line parser and the link-settings helpers by feeding ParseCliOptions
 * word lists that Split builds from one string. Accepted lines are checked field by field in the
 * resulting TCliOptions. Refused lines must throw std::invalid_argument with a one-line message
 * containing a given phrase. The last test checks PortNameOf, BaudIndexOf and AnswerTimeFor. It
 * then checks PortSettingsFor, which combines the options, a device path, a rate and an address
 * into link::TPortSettings.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ziduriva/CliOptions.h"
#include "ziduriva/LinkSettings.h"

namespace zid::cli {
namespace {

// Splits at each single space. An empty string gives no words at all, which is how the "no
// command" case reaches the parser. Two spaces in a row would give an empty word, and a trailing
// space is dropped.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = line.find(' ', start);
        // When no space is left, end is npos and end - start is a huge count, which substr clamps
        // to the rest of the line.
        words.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return words;
}

TEST(CliOptions, ReadsEveryCommandsArguments) {
    // A repeated --port collects every device in the order given, and a bare pts/3 is kept as
    // written.
    const TCliOptions probe =
        ParseCliOptions(Split("probe --port pts/3 --port /dev/ttyUSB0 --max-address 9 --all-rates"));
    EXPECT_EQ(probe.command, "probe");
    EXPECT_EQ(probe.ports, (std::vector<std::string>{"pts/3", "/dev/ttyUSB0"}));
    EXPECT_EQ(probe.maxAddress, 9);
    EXPECT_TRUE(probe.allRates);

    const TCliOptions read = ParseCliOptions(
        Split("read --port=ttyUSB0 --baud 19200 --address 7 --parity even --stop-bits 2 --json"));
    EXPECT_EQ(read.baud, 19200u);
    EXPECT_EQ(read.address, 7);
    EXPECT_EQ(read.parity, 2);
    EXPECT_EQ(read.stopBits, 2);
    EXPECT_TRUE(read.json);

    // For tables, the first two free words are the action and the file.
    const TCliOptions tables = ParseCliOptions(Split("tables write t.csv --port pts/1 --table 3"));
    EXPECT_EQ(tables.action, "write");
    EXPECT_EQ(tables.file, "t.csv");
    EXPECT_EQ(tables.table, 3);

    const TCliOptions log = ParseCliOptions(Split("log --port pts/1 --interval 2.5 --out l.csv"));
    EXPECT_DOUBLE_EQ(log.interval, 2.5);
    EXPECT_EQ(log.out, "l.csv");

    // --help is accepted without the --port or file a command would otherwise require, and even
    // with no command at all.
    EXPECT_TRUE(ParseCliOptions(Split("load-config --help")).help) << "help needs nothing else";
    EXPECT_TRUE(ParseCliOptions(Split("--help")).help);
}

TEST(CliOptions, RefusesWhatItCannotUseWithOneLineSayingWhy) {
    const struct {
        const char* arguments;
        const char* reason;
    } cases[] = {
        {"", "no command"},
        {"measure --port pts/1", "unknown command 'measure'"},
        {"read", "--port is missing"},
        {"read --port pts/1 --port pts/2", "one --port only"},
        {"read --port pts/1 --json --csv", "not both"},
        {"read --port pts/1 --interval 3", "unknown option '--interval'"},
        {"read --port pts/1 --address 0", "1 to 247"},
        {"read --port pts/1 --address 248", "1 to 247"},
        {"read --port pts/1 --address x", "'x' is not a valid number"},
        {"read --port pts/1 --baud", "--baud needs a value"},
        {"read --port pts/1 --parity sometimes", "none, odd, even, mark, space"},
        {"read --port pts/1 --stop-bits 3", "1 or 2"},
        {"read --port pts/1 --json=yes", "takes no value"},
        {"log --port pts/1", "--interval is missing"},
        {"log --port pts/1 --interval 0.1", "0.5 to 86400"},
        {"log --port pts/1 --interval nan", "0.5 to 86400"},
        {"spectrum --port pts/1", "--out is missing"},
        {"save-config --port pts/1", "the configuration file is missing"},
        {"load-config a.cfg b.cfg --port pts/1", "unexpected argument 'b.cfg'"},
        {"tables copy t.csv --port pts/1", "neither read nor write"},
        {"tables read --port pts/1", "missing"},
        {"tables read t.csv --port pts/1 --table 57", "1 to 56"},
    };
    // Any case that parses counts as a failure. An exception other than std::invalid_argument is
    // not caught here and ends the test with an error.
    for (const auto& c : cases) {
        try {
            ParseCliOptions(Split(c.arguments));
            ADD_FAILURE() << "accepted: " << c.arguments;
        } catch (const std::invalid_argument& error) {
            const std::string text = error.what();
            // The message need only contain the reason, so the wording around it may change, but
            // it must hold no newline.
            EXPECT_NE(text.find(c.reason), std::string::npos) << c.arguments << " -> " << text;
            EXPECT_EQ(text.find('\n'), std::string::npos) << "one line: " << text;
        }
    }
}

TEST(LinkSettings, PortNamesRatesAndAnswerTimes) {
    EXPECT_EQ(PortNameOf("/dev/ttyUSB0"), "ttyUSB0");
    EXPECT_EQ(PortNameOf("pts/12"), "pts/12");
    EXPECT_EQ(PortNameOf("/dev/serial/by-id/usb-FTDI-if00-port0"), "serial/by-id/usb-FTDI-if00-port0");
    // An empty name, a bare /dev/ and a path outside /dev are all refused.
    for (const char* bad : {"", "/dev/", "/tmp/meter"})
        EXPECT_THROW(PortNameOf(bad), std::invalid_argument) << bad;
    // Only listed rates have an index, so 9601 is refused rather than rounded to 9600.
    EXPECT_EQ(BaudIndexOf(9600), 5);
    EXPECT_EQ(BaudIndexOf(115200), 11);
    EXPECT_THROW(BaudIndexOf(230400), std::invalid_argument) << "no meter takes it";
    EXPECT_THROW(BaudIndexOf(9601), std::invalid_argument);
    // The expected times fall in inverse proportion to the rate (2400 × 800 = 9600 × 200), down to
    // a floor of 100 ms.
    EXPECT_EQ(AnswerTimeFor(2400), 800);
    EXPECT_EQ(AnswerTimeFor(9600), 200);
    EXPECT_EQ(AnswerTimeFor(115200), 100) << "never below 100 ms";
    EXPECT_GE(AnswerTimeFor(300), 800) << "a 256-byte answer must fit";

    TCliOptions options;
    options.parity = 2;
    options.stopBits = 2;
    // BaudRate is expected as 7 for 19200, so it holds an index rather than the rate. The /dev/
    // prefix is dropped from the port name as PortNameOf does, and parity and stop bits come from
    // the options.
    const link::TPortSettings settings = PortSettingsFor(options, "/dev/pts/4", 19200, 7);
    EXPECT_EQ(settings.PortName, "pts/4");
    EXPECT_EQ(settings.BaudRate, 7);
    EXPECT_EQ(settings.SlaveAddress, 7);
    EXPECT_EQ(settings.Parity, 2);
    EXPECT_EQ(settings.StopBits, 2);
    EXPECT_EQ(settings.TimeOut, 100);
}

}  // namespace
}  // namespace zid::cli
