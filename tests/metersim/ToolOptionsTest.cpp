/*
 * ParseToolOptions turns a command line into one TToolOptions. It fills meter for generation 1 or
 * meter2 for generation 2, plus the transport fields pty, linkPath, device and baudRate. A value
 * may follow its option as the next argument or after "=". Any argument it cannot use throws
 * std::invalid_argument with a message that names the reason, and ToolHelpText lists every option.
 */
#include "meter-sim/ToolOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zid::metersim::test {
namespace {

TEST(ToolOptions, ReadsEveryOption) {
    // -5 °C becomes 268.15 K, and "35.1" splits into version 35 and sub-version 1. 19200 baud maps
    // to index 7, and two stop bits clear oneStopBit.
    const TToolOptions options =
        ParseToolOptions({"--generation", "1", "--pty", "--link=/tmp/meter", "--address", "17", "--firmware",
                          "35.1", "--moisture", "7.25", "--temperature", "-5", "--seed=99", "--serial",
                          "4711", "--baud", "19200", "--stop-bits", "2"});
    EXPECT_TRUE(options.pty);
    EXPECT_EQ(options.linkPath, "/tmp/meter");
    EXPECT_EQ(options.meter.address, 17);
    EXPECT_EQ(options.meter.firmware.version, 35);
    EXPECT_EQ(options.meter.firmware.subVersion, 1);
    EXPECT_DOUBLE_EQ(options.meter.moisturePercent, 7.25);
    EXPECT_DOUBLE_EQ(options.meter.temperatureKelvin, 268.15);
    EXPECT_EQ(options.meter.seed, 99u);
    EXPECT_EQ(options.meter.serialNumber, 4711);
    EXPECT_EQ(options.baudRate, 19200u);
    EXPECT_EQ(options.meter.baudIndex, 7);
    EXPECT_FALSE(options.meter.oneStopBit);
}

TEST(ToolOptions, GenerationTwoTakesTheSharedOptions) {
    const TToolOptions options =
        ParseToolOptions({"--generation", "2", "--pty", "--address", "9", "--firmware", "70.3", "--moisture",
                          "20", "--temperature", "30", "--seed", "5", "--serial", "77", "--baud", "115200"});
    EXPECT_EQ(options.generation, 2);
    EXPECT_EQ(options.meter2.address, 9);
    // Firmware 70.3 packs as the version with the sub-version plus one shifted by 10, giving 70 |
    // 4 << 10. Without --firmware, generation 2 defaults to 0x0842, which is 66 | 2 << 10.
    EXPECT_EQ(options.meter2.FirmwareWord(), 70 | 4 << 10);
    EXPECT_DOUBLE_EQ(options.meter2.moisturePercent, 20);
    EXPECT_DOUBLE_EQ(options.meter2.temperatureKelvin, 303.15);
    EXPECT_EQ(options.meter2.seed, 5u);
    EXPECT_EQ(options.meter2.serialNumber, 77);
    EXPECT_EQ(options.meter2.baudIndex, 11);
    EXPECT_EQ(ParseToolOptions({"--generation", "2", "--pty"}).meter2.FirmwareWord(), 0x0842);
}

// Without --baud, baudRate stays empty, yet the meter keeps baud index 5. The default firmware
// word 0x0C2B is 43 | 3 << 10, and a version given with no sub-version packs as the bare number.
TEST(ToolOptions, DefaultsServeTheUsualMeter) {
    const TToolOptions options = ParseToolOptions({"--device", "/dev/ttyUSB0"});
    EXPECT_EQ(options.device, "/dev/ttyUSB0");
    EXPECT_FALSE(options.baudRate.has_value());
    EXPECT_EQ(options.meter.baudIndex, 5);
    EXPECT_EQ(options.meter.firmware.Word(), 0x0C2B);
    EXPECT_EQ(ParseToolOptions({"--pty", "--firmware", "20"}).meter.firmware.Word(), 20);
}

// Each case must throw std::invalid_argument with text that contains the reason; any other
// exception escapes and fails the test. The cases show that exactly one of --pty or --device is
// required and that --link is refused with --device. They also show that generation 2 takes
// versions 65 to 1023 and only one stop bit, and that a trailing "." or a negative seed is not a
// number.
TEST(ToolOptions, RefusesWhatItCannotUseWithAReason) {
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{"--generation", "3", "--pty"}, "generation"},
        {{"--generation", "2", "--pty", "--firmware", "64"}, "65 to 1023"},
        {{"--generation", "2", "--pty", "--stop-bits", "2"}, "1 stop bit"},
        {{}, "--pty or --device"},
        {{"--pty", "--device", "/dev/ttyS0"}, "--pty or --device"},
        {{"--device", "/dev/ttyS0", "--link", "/tmp/x"}, "--link"},
        {{"--pty", "--address", "0"}, "1 to 247"},
        {{"--pty", "--address", "12x"}, "not a valid number"},
        {{"--pty", "--firmware", "65"}, "1 to 64"},
        {{"--pty", "--firmware", "43."}, "not a valid number"},
        {{"--pty", "--firmware", "43.70"}, "sub-version"},
        {{"--pty", "--moisture", "101"}, "0 to 100"},
        {{"--pty", "--moisture", "nan"}, "not a valid number"},
        {{"--pty", "--temperature", "150"}, "-40 to 100"},
        {{"--pty", "--baud", "128000"}, "115200"},
        {{"--pty", "--stop-bits", "3"}, "1 or 2"},
        {{"--pty", "--seed"}, "needs a value"},
        {{"--pty", "--seed", "-1"}, "not a valid number"},
        {{"--pty", "--colour"}, "unknown option"},
        {{"pty"}, "unknown option"},
    };
    for (const auto& item : cases) {
        try {
            ParseToolOptions(item.arguments);
            ADD_FAILURE() << "accepted: " << testing::PrintToString(item.arguments);
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(item.reason), std::string::npos)
                << testing::PrintToString(item.arguments) << " said: " << error.what();
        }
    }
}

TEST(ToolOptions, HelpNamesEveryOption) {
    // --help and --version pass on their own, even though an empty argument list is refused for
    // lacking --pty or --device.
    EXPECT_TRUE(ParseToolOptions({"--help"}).help);
    EXPECT_TRUE(ParseToolOptions({"--version"}).version);
    const std::string help = ToolHelpText();
    for (const char* option :
         {"--pty", "--link", "--device", "--generation", "--address", "--firmware", "--moisture",
          "--temperature", "--seed", "--serial", "--baud", "--stop-bits", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace zid::metersim::test
