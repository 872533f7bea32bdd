/*
 * Checks text decoding and file handling. Decoding keeps ASCII and valid UTF-8, strips leading
 * byte-order marks, reads other bytes through the Windows-1251 code page and substitutes a
 * replacement for unmapped bytes. File tests write through a symlink without replacing the link,
 * keep an existing file's permissions, leave no temporary files, and report directories and
 * missing files as FileError.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "platform/Errors.h"
#include "platform/TextFile.h"

using namespace zid::platform;

TEST(DecodeText, KeepsUtf8AndReadsOtherBytesAsWindows1251) {
    EXPECT_EQ(DecodeText("plain"), "plain");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFwith bom"), "with bom");
    // Every leading byte-order mark is removed, not only the first.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF\xEF\xBB\xBF[Main]"), "[Main]");
    EXPECT_EQ(DecodeText("Связь"), "Связь");
    EXPECT_EQ(DecodeText("\xD1\xE2\xFF\xE7\xFC"), "Связь");  // the same word in Windows-1251
    // A single non-UTF-8 byte between ASCII letters is mapped through the code page, and its
    // neighbours stay unchanged.
    EXPECT_EQ(DecodeText("a\xB9z"), "a№z");
    // A truncated UTF-8 sequence at the end is read byte by byte, never past the end.
    EXPECT_EQ(DecodeText("\xD0"), "Р");
    EXPECT_EQ(DecodeText(std::string("\x98", 1)), "\xEF\xBF\xBD");  // no character in the code page
}

namespace {

/// A fresh directory per test, removed afterwards.
class FileFixture : public ::testing::Test {
protected:
    // The directory is removed before it is created, so files left by an interrupted run do not
    // disturb the counts below.
    FileFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("platform_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~FileFixture() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

// Masking with perms::all keeps only the nine read, write and execute bits, ignoring set-id and
// sticky bits.
std::filesystem::perms Mode(const std::filesystem::path& path) {
    return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
}

}  // namespace

TEST_F(FileFixture, WritingThroughASymlinkReplacesTheTargetAndKeepsLinkAndMode) {
    using std::filesystem::perms;
    const auto target = dir / "real" / "Korvel.ini";
    std::filesystem::create_directories(target.parent_path());
    WriteFileAtomically(target.string(), "old");
    std::filesystem::permissions(target, perms::owner_read | perms::owner_write);
    const auto link = dir / "Korvel.ini";
    // The link holds a relative target, "real/Korvel.ini", resolved from the link's own directory.
    std::filesystem::create_symlink(std::filesystem::path("real") / "Korvel.ini", link);

    // Writing by the link's name must replace the target's contents, keeping the link itself and
    // the 0600 mode set just before.
    WriteFileAtomically(link.string(), "new");

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target.string()), "new");
    EXPECT_EQ(Mode(target), perms::owner_read | perms::owner_write);
    // No temporary file is left beside the link or the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()), {}), 1);
}

TEST_F(FileFixture, ANewFileGetsTheUsualModeAndAnOverwrittenOneKeepsItsOwn) {
    using std::filesystem::perms;
    const auto path = dir / "table.csv";
    WriteFileAtomically(path.string(), "a");
    // A new file's exact mode depends on the umask, so only the owner write bit is checked.
    EXPECT_TRUE((Mode(path) & perms::owner_write) != perms::none);
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read);
    WriteFileAtomically(path.string(), "b");
    EXPECT_EQ(Mode(path), perms::owner_read | perms::owner_write | perms::group_read);
    EXPECT_EQ(ReadFileBytes(path.string()), "b");
}

TEST_F(FileFixture, ReadingADirectoryOrAMissingFileIsAnError) {
    EXPECT_THROW(ReadFileBytes(dir.string()), FileError);
    EXPECT_THROW(ReadFileBytes((dir / "missing").string()), FileError);
    // Writing over a directory is refused with the same error type as reading one.
    EXPECT_THROW(WriteFileAtomically(dir.string(), "x"), FileError);
}
