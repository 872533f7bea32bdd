/*
 * Checks the order in which a program is looked up: beside the running program, then the install
 * directory, then each absolute PATH entry in order. It also checks that non-executables,
 * directories, names containing slashes and relative or empty PATH entries are skipped. Further
 * tests cover the human-readable list of places tried, recognising the install directory through
 * symlinks and trailing slashes, and where settings are kept. Each test works in its own temporary
 * tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "platform/ProgramLocator.h"

using namespace zid::platform;
namespace fs = std::filesystem;

namespace {

/// Three directories standing for beside the program, the install directory and a PATH entry.
class ProgramLocatorTest : public ::testing::Test {
protected:
    // The root combines the process id and the test name, so concurrent processes and different
    // tests never share a tree.
    ProgramLocatorTest()
        : root_(fs::temp_directory_path() /
                ("locator_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // "path1" and "path2" become two PATH entries; "beside" and "installed" are the first two
        // places searched.
        for (const char* name : {"beside", "installed", "path1", "path2"})
            fs::create_directories(root_ / name);
    }
    // remove_all also deletes symlinks and subdirectories that tests create under the root.
    ~ProgramLocatorTest() override { fs::remove_all(root_); }

    std::string Dir(const std::string& name) const { return (root_ / name).string(); }
    // Writes a small shell script and sets mode 0755, or 0644 when `executable` is false, so it is
    // present but not runnable.
    void Program(const std::string& directory, const std::string& name, bool executable = true) const {
        const std::string path = JoinPath(Dir(directory), name);
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), executable ? 0755 : 0644);
    }
    ProgramLocator Locator() const {
        // The PATH string lists path1 before path2, so path1 wins when both hold the program.
        return ProgramLocator(Dir("beside"), Dir("installed"), Dir("path1") + ":" + Dir("path2"));
    }

    fs::path root_;
};

}  // namespace

// Each step adds the program to a place of higher priority, so the result moves from path2 to
// path1, then to installed, then to beside.
TEST_F(ProgramLocatorTest, BesideTheProgramWinsOverTheInstallDirectoryWhichWinsOverThePath) {
    Program("path2", "Lirast");
    EXPECT_EQ(Locator().Find("Lirast"), JoinPath(Dir("path2"), "Lirast"));
    Program("path1", "Lirast");
    EXPECT_EQ(Locator().Find("Lirast"), JoinPath(Dir("path1"), "Lirast"));
    Program("installed", "Lirast");
    EXPECT_EQ(Locator().Find("Lirast"), JoinPath(Dir("installed"), "Lirast"));
    Program("beside", "Lirast");
    EXPECT_EQ(Locator().Find("Lirast"), JoinPath(Dir("beside"), "Lirast"));
}

TEST_F(ProgramLocatorTest, SkipsWhatCannotRunAndNamesThatEscapeThePlaces) {
    // Beside holds a non-executable file and installed holds a directory of the same name, so the
    // lookup falls through to path2.
    Program("beside", "Brennic", false);                      // not executable
    fs::create_directories(root_ / "installed" / "Brennic");  // a directory of that name
    Program("path2", "Brennic");
    EXPECT_EQ(Locator().Find("Brennic"), JoinPath(Dir("path2"), "Brennic"));

    Program("beside", "Other");
    // A name with a slash, whether relative with ".." or absolute, is refused even though the file
    // exists, and the result is an empty string.
    EXPECT_EQ(Locator().Find("../beside/Other"), "");
    EXPECT_EQ(Locator().Find(Dir("beside") + "/Other"), "");
    EXPECT_EQ(Locator().Find(""), "");
    EXPECT_EQ(Locator().Find("Missing"), "");
}

TEST_F(ProgramLocatorTest, RelativeAndEmptyPathEntriesAreNotSearched) {
    const fs::path previous = fs::current_path();
    // The working directory is set to path1, so "." and "path1" would both reach the program if
    // relative entries were searched; the empty entry would too.
    fs::current_path(root_ / "path1");
    Program("path1", "Lirast");
    // The install directory is empty here, so only beside and the PATH are candidates, and none
    // qualify.
    EXPECT_EQ(ProgramLocator(Dir("beside"), "", ".::path1").Find("Lirast"), "");
    fs::current_path(previous);
}

TEST_F(ProgramLocatorTest, PlacesNameEveryDirectoryTriedInOrder) {
    EXPECT_EQ(Locator().Places(), "beside this program (" + Dir("beside") + "), in " + Dir("installed") +
                                      ", on the PATH (" + Dir("path1") + ":" + Dir("path2") + ")");
    // Run from the install directory itself, the two first places are one.
    EXPECT_EQ(ProgramLocator("/usr/bin", "/usr/bin", "").Places(),
              "beside this program (/usr/bin), on the PATH (empty)");
}

TEST_F(ProgramLocatorTest, TheInstallDirectoryIsRecognisedThroughLinksAndTrailingSlashes) {
    // A symlink to the install directory must count as the same directory.
    fs::create_directory_symlink(root_ / "installed", root_ / "link");
    EXPECT_TRUE(IsInstallDirectory(Dir("installed"), Dir("installed")));
    EXPECT_TRUE(IsInstallDirectory(Dir("installed") + "/", Dir("installed")));
    EXPECT_TRUE(IsInstallDirectory(Dir("link"), Dir("installed")));
    EXPECT_FALSE(IsInstallDirectory(Dir("beside"), Dir("installed")));
    // A directory that does not exist, and an empty install directory, are never recognised.
    EXPECT_FALSE(IsInstallDirectory(Dir("gone"), Dir("installed")));
    EXPECT_FALSE(IsInstallDirectory(Dir("installed"), ""));
}

// The program directory and both environment variables are saved first and restored at the end;
// the EXPECT checks do not return early, so restoring runs even after a failure.
TEST_F(ProgramLocatorTest, AnInstalledProgramKeepsItsSettingsInTheUsersConfigurationDirectory) {
    if (!DirectoryExists(InstallDirectory()))
        GTEST_SKIP() << InstallDirectory() << " does not exist here";
    const std::string previousProgram = ProgramDirectory();
    const char* overridden = std::getenv("ZIDURIVA_CONFIG_DIR");
    const std::string previousOverride = overridden ? overridden : "";
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string previousXdg = xdg ? xdg : "";
    ::unsetenv("ZIDURIVA_CONFIG_DIR");
    ::setenv("XDG_CONFIG_HOME", Dir("config").c_str(), 1);

    // Even where the install directory is writable (as for root), settings stay out of it.
    SetProgramDirectory(InstallDirectory());
    // With XDG_CONFIG_HOME pointing at the test tree, settings for the installed program go into
    // its "ziduriva" subdirectory, which is created on demand.
    EXPECT_EQ(SettingsDirectory(), JoinPath(Dir("config"), "ziduriva"));
    EXPECT_TRUE(DirectoryExists(JoinPath(Dir("config"), "ziduriva")));
    // A copy of the programs in a writable directory keeps them beside itself.
    SetProgramDirectory(Dir("beside"));
    // A program directory outside the install directory that can be written holds its settings
    // itself.
    EXPECT_EQ(SettingsDirectory(), Dir("beside"));

    SetProgramDirectory(previousProgram);
    if (!previousOverride.empty())
        ::setenv("ZIDURIVA_CONFIG_DIR", previousOverride.c_str(), 1);
    if (previousXdg.empty())
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", previousXdg.c_str(), 1);
}
