/*
 * Finds the directories the suite uses and wraps filesystem queries so that failures come back as
 * false or a fallback instead of exceptions. The program directory sits in a function-local static
 * that holds the working directory of its first use until SetProgramDirectory replaces it.
 * SettingsDirectory chooses between an environment override, a writable program directory that is
 * not the install directory, and the per-user config directory.
 */
#include "platform/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace zid::platform {
namespace {

std::string& StoredProgramDirectory() {
    static std::string directory = CurrentDirectory();
    return directory;
}

// Empty variables count as unset; without XDG_CONFIG_HOME and HOME the current directory is used.
std::string XdgConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return JoinPath(home, ".config");
    return CurrentDirectory();
}

}  // namespace

const std::string& ProgramDirectory() {
    return StoredProgramDirectory();
}

void SetProgramDirectory(const std::string& directory) {
    StoredProgramDirectory() = directory;
}

const std::string& InstallDirectory() {
    static const std::string directory = ZID_INSTALL_BINDIR;
    return directory;
}

// An empty name never matches, and an error from equivalent, such as a missing path, counts as a
// different directory.
bool IsInstallDirectory(const std::string& directory, const std::string& installDirectory) {
    std::error_code error;
    return !directory.empty() && !installDirectory.empty() &&
           std::filesystem::equivalent(directory, installDirectory, error) && !error;
}

std::string SettingsDirectory() {
    if (const char* overridden = std::getenv("ZIDURIVA_CONFIG_DIR"); overridden && *overridden) {
        std::error_code ignored;
        // Creation errors are ignored: the path comes back even if it could not be made.
        std::filesystem::create_directories(overridden, ignored);
        return overridden;
    }
    // The install directory is passed over even when it is writable.
    if (!IsInstallDirectory(ProgramDirectory()) && ::access(ProgramDirectory().c_str(), W_OK) == 0)
        return ProgramDirectory();
    const std::string directory = JoinPath(XdgConfigHome(), "ziduriva");
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    return directory;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    // "/a/" and "b" give "/a/b"; an empty directory gives the name alone.
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::string CurrentDirectory() {
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    // "." when the working directory cannot be found.
    return error ? std::string(".") : path.string();
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool DirectoryExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace zid::platform
