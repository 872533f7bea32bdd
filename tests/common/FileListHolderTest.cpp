/*
 * TFileListHolder keeps recent file paths newest first, up to its capacity and without repeats. It
 * has a Back/Forward cursor over them, ini storage, and numbered menu captions that parse back to
 * their index.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/FileListHolder.h"
#include "platform/IniFile.h"

using namespace zid::common;

TEST(FileListHolder, KeepsNewestFirstWithoutRepeatsWithinCapacity) {
    // 21 adds into capacity 20 drop "/f0", and re-adding "/f5" moves it to the front. "/F5" is new
    // and pushes out the oldest, while the empty path is ignored. OnChanged fires on each of the
    // 24 calls, the empty one included.
    TFileListHolder list(20);
    int changes = 0;
    list.OnChanged = [&] { ++changes; };
    for (int i = 0; i < 21; ++i)
        list.AddFile("/f" + std::to_string(i));
    ASSERT_EQ(list.Files().size(), 20u);
    EXPECT_EQ(list.Files().front(), "/f20");
    EXPECT_EQ(list.Files().back(), "/f1");  // the oldest dropped
    list.AddFile("/f5");
    EXPECT_EQ(list.Files().front(), "/f5");
    EXPECT_EQ(std::count(list.Files().begin(), list.Files().end(), "/f5"), 1);
    list.AddFile("/F5");  // case-sensitive: another file
    EXPECT_EQ(list.Files().size(), 20u);
    list.AddFile("");
    EXPECT_EQ(list.Files().front(), "/F5");
    EXPECT_EQ(changes, 24);  // every call rebuilds the menus
}

TEST(FileListHolder, BackAndForwardWalkTheHistory) {
    TFileListHolder list(5);
    EXPECT_EQ(list.Back(), "");
    list.AddFile("c");
    list.AddFile("b");
    list.AddFile("a");
    // Forward walks from the newest toward older entries and stops at the oldest. Back walks
    // toward the newest, and gives "" on an empty list.
    EXPECT_EQ(list.Forward(), "b");
    EXPECT_EQ(list.Forward(), "c");
    EXPECT_EQ(list.Forward(), "c");
    EXPECT_EQ(list.Back(), "b");
    list.AddFile("d");
    // Adding a file puts the cursor back on the newest entry.
    EXPECT_EQ(list.Cursor(), 0);
}

TEST(FileListHolder, IniRoundTripAndMenuCaptions) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("recent_" + std::to_string(::getpid()) + ".ini")).string();
    TFileListHolder list(3);
    list.AddFile("/x/two.cfg");
    list.AddFile("/x/one - with dash.cfg");
    list.SaveToIni(path, "RecentFiles");
    TFileListHolder loaded(3);
    loaded.LoadFromIni(path, "RecentFiles");
    EXPECT_EQ(loaded.Files(), list.Files());
    std::filesystem::remove(path);

    // A caption is the number, " - " and the path. IndexOfCaption reads the leading number even
    // though the path itself contains " - ", and gives -1 for text that is not a caption.
    const std::string caption = TFileListHolder::MenuCaption(1, "/x/one - with dash.cfg");
    EXPECT_EQ(caption, "1 - /x/one - with dash.cfg");
    EXPECT_EQ(TFileListHolder::IndexOfCaption(caption), 1);
    EXPECT_EQ(TFileListHolder::IndexOfCaption("nonsense"), -1);
}
