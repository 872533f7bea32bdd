/*
 * IniFile holds a profile's text in memory and looks up sections and keys case-insensitively. The
 * text comes from a file, where a missing file reads as empty, or from FromText. Reads return a
 * typed value or the given fallback. Writes edit the text in place, keeping comments, order and
 * original spellings, and emit CRLF line ends. UpdateFile writes the file back without leaving
 * a.ini.tmp~ behind, and file failures throw FileError naming the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

using namespace zid::platform;

namespace {

// Each test gets its own directory, named by process id and test name, which is removed after the
// test.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("ini_test_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::filesystem::path directory_;
};

TEST_F(IniFileTest, ProfileSemanticsKeepEverythingElse) {
    // Values are trimmed on read and on write, so " 2 " reads as 2 and "  value  " is written as
    // value. A new key goes after the section's last key, before its blank line. A new section is
    // appended after a blank line, and true is written as 1.
    WriteRaw("a.ini", "; comment stays\r\n[Main]\r\nLanguage = 2 \r\nOther=x\r\n\r\n[Keep]\r\nFoo=bar\r\n");
    IniFile ini(PathOf("a.ini"));
    EXPECT_EQ(ini.ReadInteger("MAIN", "language", 0), 2);  // names compare case-insensitively
    EXPECT_EQ(ini.ReadString("Main", "Other", ""), "x");
    ini.WriteInteger("main", "LANGUAGE", 1);  // updated in place, its own spelling kept
    ini.WriteString("Main", "New", "  value  ");
    ini.WriteBool("Fresh", "On", true);
    ini.UpdateFile();

    const std::string text = ReadFileBytes(PathOf("a.ini"));
    EXPECT_EQ(text,
              "; comment stays\r\n[Main]\r\nLanguage=1\r\nOther=x\r\nNew=value\r\n\r\n[Keep]\r\nFoo=bar\r\n"
              "\r\n[Fresh]\r\nOn=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.ini.tmp~")));
}

TEST_F(IniFileTest, ReadsTypedValuesWithFallbacks) {
    // Integers also accept a 0x prefix, so 0x1F gives 31, while a trailing letter makes the whole
    // value fall back.
    const IniFile ini = IniFile::FromText("x.ini", "[S]\nInt=12\nHex=0x1F\nBad=12x\nBool=0\nReal=3.25\n");
    EXPECT_EQ(ini.ReadInteger("S", "Int", 0), 12);
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "Bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 9), 9);
    EXPECT_FALSE(ini.ReadBool("S", "Bool", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Real", 0), 3.25);
    EXPECT_FALSE(ini.ValueExists("S", "Missing"));
    EXPECT_TRUE(ini.SectionExists("s"));
}

TEST_F(IniFileTest, ListsEverySectionKeyInFileOrder) {
    // All 12000 keys of one section must be listed, in file order.
    std::string text = "[Spectrum]\n";
    for (int i = 0; i < 12000; ++i)
        text += std::to_string(i) + "=1;2;3\n";
    const IniFile ini = IniFile::FromText("s.ini", text + "[Other]\nA=1\n");
    const auto keys = ini.ReadSection("spectrum");
    ASSERT_EQ(keys.size(), 12000u);  // far beyond what a 32 KB listing buffer held
    EXPECT_EQ(keys.front(), "0");
    EXPECT_EQ(keys.back(), "11999");
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Spectrum", "Other"}));
}

TEST_F(IniFileTest, SectionValuesInOnePassKeepProfileSemantics) {
    IniFile ini = IniFile::FromText("b.ini", "[Image]\r\nF1 = 1,2,3 \r\nf2=old\r\n\r\n[Graph]\r\nG0=1,2\r\n");
    EXPECT_EQ(ini.ReadSectionValues("image"),
              (std::vector<std::pair<std::string, std::string>>{{"F1", "1,2,3"}, {"f2", "old"}}));
    // F2 is updated in place under its old spelling; F3 and F4 are appended in order, F3 once.
    ini.WriteSectionValues("Image", {{"F3", "a"}, {"F2", " new "}, {"F4", "b"}, {"f3", "c"}});
    ini.WriteSectionValues("Fresh", {{"K", "v"}});
    EXPECT_EQ(ini.Text(),
              "[Image]\r\nF1 = 1,2,3 "
              "\r\nf2=new\r\nF3=c\r\nF4=b\r\n\r\n[Graph]\r\nG0=1,2\r\n\r\n[Fresh]\r\nK=v\r\n");
    EXPECT_EQ(ini.ReadString("Image", "F2", ""), "new");
}

TEST_F(IniFileTest, ReadsWindows1251BytesAndBareLineFeeds) {
    // Both the Windows-1251 bytes of Name and the Utf value must come back as UTF-8 text, with
    // bare line feeds accepted as line ends.
    WriteRaw("cp.ini", "[Main]\nName=\xCF\xF0\xE8\xE1\xEE\xF0\nUtf=\xD0\x9F\n");
    const IniFile ini(PathOf("cp.ini"));
    EXPECT_EQ(ini.ReadString("Main", "Name", ""), "Прибор");
    EXPECT_EQ(ini.ReadString("Main", "Utf", ""), "П");
}

TEST_F(IniFileTest, ALineBreakInAValueNeverMakesAKeyOfItsOwn) {
    IniFile ini = IniFile::FromText(PathOf("n.ini"), "[Main]\n");
    // The line breaks are written as spaces, so the value stays on one line and no [Port] section
    // appears when the text is read again.
    ini.WriteString("Main", "LastOpen", "/data/odd\n[Port]\nPortName=ttyS9.cfg");
    const IniFile reread = IniFile::FromText(PathOf("n.ini"), ini.Text());
    EXPECT_FALSE(reread.SectionExists("Port"));
    EXPECT_EQ(reread.ReadString("Main", "LastOpen", ""), "/data/odd [Port] PortName=ttyS9.cfg");
}

// Delete and erase match names case-insensitively, and the rewritten text uses CRLF even though
// the input used LF.
TEST_F(IniFileTest, EraseAndDelete) {
    IniFile ini = IniFile::FromText(PathOf("e.ini"), "[A]\nx=1\ny=2\n[B]\nz=3\n");
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    EXPECT_EQ(ini.Text(), "[A]\r\ny=2\r\n");
}

// Constructing on a path inside a missing directory succeeds; only UpdateFile fails, naming x.ini.
// A file with mode 0 fails already at construction.
TEST_F(IniFileTest, UnwritableOrUnreadableFileSaysWhichAndWhy) {
    const std::string path = PathOf("missing-dir/x.ini");
    IniFile ini(path);  // a missing file reads as empty
    ini.WriteInteger("S", "K", 1);
    try {
        ini.UpdateFile();
        FAIL() << "wrote into a missing directory";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("x.ini"), std::string::npos);
    }
    if (::geteuid() != 0) {  // root reads anything
        WriteRaw("locked.ini", "[S]\nK=1\n");
        ::chmod(PathOf("locked.ini").c_str(), 0);
        EXPECT_THROW(IniFile{PathOf("locked.ini")}, FileError);
    }
}

}  // namespace
