/*
 * Exercises reading and writing of the serial port settings in an ini section, and the listing of
 * selectable ports. A missing section or key keeps the TPortSettings default. Integers keep only
 * the low bits their field holds, and port names are cut to ten characters. Writing emits every
 * key in a fixed order, with DTRControl written but never read back. PortList merges configured
 * names with serial devices under a given dev directory, filtered by the UART type in a given sys
 * directory.
 */
#include "link/PortSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace zid::link {
namespace {

using platform::IniFile;

TEST(PortSettings, MissingSectionGivesTheDefaults) {
    const IniFile ini = IniFile::FromText("Korvel.ini", "[Other]\nPortName=COM7\n");
    const TPortSettings s = ReadPortSettings(ini, "MeterPort");
    EXPECT_EQ(s.PortName, "COM1");
    // BaudRate is an index into BaudRates; the default index maps to 9600.
    EXPECT_EQ(BaudRates[s.BaudRate], 9600u);
    EXPECT_EQ(s.Parity, 0);
    EXPECT_EQ(s.StopBits, 0);
    EXPECT_EQ(s.RTSControl, 0);
    EXPECT_EQ(s.DTRControl, 0);
    EXPECT_FALSE(s.CTSControl);
    EXPECT_FALSE(s.DSRControl);
    EXPECT_FALSE(s.DSRSensitivity);
    EXPECT_EQ(s.TimeOut, 1000);
    EXPECT_EQ(s.SlaveAddress, 1);
    EXPECT_TRUE(s.AnswerWhenComplete);
    EXPECT_EQ(s, TPortSettings{});
}

TEST(PortSettings, AnswerWhenCompleteIsOnUnlessTheFileSaysOff) {
    // A file of an older version has no key: on.
    EXPECT_TRUE(ReadPortSettings(IniFile::FromText("x.ini", "[P]\nTimeOut=50\n"), "P").AnswerWhenComplete);
    EXPECT_FALSE(
        ReadPortSettings(IniFile::FromText("x.ini", "[P]\nAnswerWhenComplete=0\n"), "P").AnswerWhenComplete);
    IniFile ini = IniFile::FromText("x.ini", "");
    TPortSettings off;
    off.AnswerWhenComplete = false;
    WritePortSettings(ini, "P", off);
    EXPECT_FALSE(ReadPortSettings(ini, "P").AnswerWhenComplete);
}

TEST(PortSettings, RoundTripKeepsEverythingButDtrControl) {
    TPortSettings written;
    written.PortName = "ttyUSB3";
    written.BaudRate = 11;
    written.Parity = 2;
    written.StopBits = 2;
    written.RTSControl = 3;
    written.DTRControl = 1;
    written.CTSControl = true;
    written.DSRControl = true;
    written.DSRSensitivity = true;
    written.TimeOut = 4990;
    written.SlaveAddress = 247;

    IniFile ini = IniFile::FromText("Korvel.ini", "");
    WritePortSettings(ini, "MeterPort", written);
    const IniFile reread = IniFile::FromText("Korvel.ini", ini.Text());
    TPortSettings expected = written;
    // DTRControl is stored in the file as 1 but reads back as the default 0.
    expected.DTRControl = 0;  // written, never read
    EXPECT_EQ(ReadPortSettings(reread, "MeterPort"), expected);
    EXPECT_EQ(reread.ReadInteger("MeterPort", "DTRControl", -1), 1);
}

TEST(PortSettings, KeysAreWrittenInTheSpecifiedOrder) {
    IniFile ini = IniFile::FromText("x.ini", "");
    TPortSettings s;
    s.CTSControl = true;
    WritePortSettings(ini, "SlavePort", s);
    const std::vector<std::string> expected = {
        "PortName",   "BaudRate",   "Parity",         "StopBits", "RTSControl",   "DTRControl",
        "DSRControl", "CTSControl", "DSRSensitivity", "TimeOut",  "SlaveAddress", "AnswerWhenComplete"};
    EXPECT_EQ(ini.ReadSection("SlavePort"), expected);
    // Booleans are written as 1 and 0.
    EXPECT_EQ(ini.ReadString("SlavePort", "CTSControl", ""), "1");
    EXPECT_EQ(ini.ReadString("SlavePort", "DSRControl", ""), "0");
}

TEST(PortSettings, LongNameIsCutToTenCharacters) {
    const IniFile ini = IniFile::FromText("x.ini", "[P]\nPortName=ttyUSB_adapter_1\n");
    EXPECT_EQ(ReadPortSettings(ini, "P").PortName, "ttyUSB_ada");
    EXPECT_EQ(CutPortName("ttyUSB0"), "ttyUSB0");
    EXPECT_EQ(CutPortName("0123456789"), "0123456789");
    // Ten characters, not ten bytes: a multi-byte character is never split.
    EXPECT_EQ(CutPortName("портпортпорт"), "портпортпо");
}

TEST(PortSettings, IntegersKeepTheirLowBits) {
    const IniFile ini = IniFile::FromText("x.ini",
                                          "[P]\nBaudRate=261\nParity=-255\nSlaveAddress=513\nTimeOut=70000\n"
                                          "RTSControl=0x103\n");
    const TPortSettings s = ReadPortSettings(ini, "P");
    // Only the low bits the field holds survive: 261 keeps its low byte 5, 513 keeps 1 and -255
    // keeps 1. 70000 keeps its low 16 bits, 70000 − 65536 = 4464, and the hex value 0x103 keeps 3.
    EXPECT_EQ(s.BaudRate, 5);      // 261 = 0x105
    EXPECT_EQ(s.Parity, 1);        // -255 = ...FF01
    EXPECT_EQ(s.SlaveAddress, 1);  // 513 = 0x201
    EXPECT_EQ(s.TimeOut, 4464);    // 70000 = 0x11170
    EXPECT_EQ(s.RTSControl, 3);
}

TEST(PortSettings, MissingKeysKeepTheirDefaultsOneByOne) {
    const IniFile ini = IniFile::FromText("x.ini", "[P]\nBaudRate=7\nTimeOut=not a number\n");
    const TPortSettings s = ReadPortSettings(ini, "P");
    EXPECT_EQ(s.BaudRate, 7);
    // An unparsable value keeps that key's default while other keys are read.
    EXPECT_EQ(s.TimeOut, 1000);
    EXPECT_EQ(s.PortName, "COM1");
}

TEST(BaudRates, TableHasNineteenRatesWith256000Before230400) {
    ASSERT_EQ(BaudRates.size(), 19u);
    EXPECT_EQ(BaudRates[0], 300u);
    EXPECT_EQ(BaudRates[5], 9600u);
    EXPECT_EQ(BaudRates[11], 115200u);
    // 256000 sits at index 13, before 230400 at 14, so the table is not sorted.
    EXPECT_EQ(BaudRates[13], 256000u);
    EXPECT_EQ(BaudRates[14], 230400u);
    EXPECT_EQ(BaudRates[18], 1024000u);
}

class PortListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name give each test its own directory; remove_all first clears
        // what an earlier run left.
        root_ = std::filesystem::temp_directory_path() /
                ("zid-portlist-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "dev");
        std::filesystem::create_directories(root_ / "sys");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Creates a file under dev with the given name, so the listing finds an entry of that name.
    void Device(const std::string& name) { std::ofstream(root_ / "dev" / name).put('\n'); }
    void UartType(const std::string& name, int type) {
        std::filesystem::create_directories(root_ / "sys" / name);
        // The type file under sys tells the listing whether a UART stands behind the port.
        std::ofstream(root_ / "sys" / name / "type") << type << "\n";
    }
    std::vector<std::string> List(const std::vector<std::string>& configured) {
        return PortList(configured, (root_ / "dev").string(), (root_ / "sys").string());
    }

    std::filesystem::path root_;
};

TEST_F(PortListTest, ConfiguredNamesAndSerialDevicesInNaturalOrderWithoutRepeats) {
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "tty0", "null", "ttyUSB"})
        Device(name);
    UartType("ttyS0", 4);  // a 16550A
    UartType("ttyS1", 0);  // a node without a UART behind it
    // The empty name and the repeated pts/3 are dropped, and ttyUSB2 sorts before ttyUSB10. ttyS1
    // is left out for UART type 0, and tty0, null and ttyUSB are not listed.
    const std::vector<std::string> expected = {"COM1", "pts/3", "ttyACM0", "ttyS0", "ttyUSB2", "ttyUSB10"};
    EXPECT_EQ(List({"pts/3", "ttyUSB2", "", "COM1", "pts/3"}), expected);
}

TEST_F(PortListTest, ConfiguredNamesStayWhenTheDirectoryIsMissing) {
    const std::vector<std::string> expected = {"ttyUSB0"};
    // A missing dev directory leaves the configured names as the whole list.
    EXPECT_EQ(PortList({"ttyUSB0"}, (root_ / "nothing").string(), (root_ / "sys").string()), expected);
}

TEST_F(PortListTest, SerialPortWithoutSysfsEntryIsListed) {
    Device("ttyS4");
    const std::vector<std::string> expected = {"ttyS4"};
    // Without a sys entry, ttyS4 is listed.
    EXPECT_EQ(List({}), expected);
}

}  // namespace
}  // namespace zid::link
