#pragma once
#include <string>

namespace zid::platform {

/// The directory of the running executable (set once at start from the program's own path).
const std::string& ProgramDirectory();
void SetProgramDirectory(const std::string& directory);

/// The directory the programs are installed to, fixed when the suite is built.
const std::string& InstallDirectory();

/// True when `directory` is the same directory as `installDirectory` (links followed).
bool IsInstallDirectory(const std::string& directory,
                        const std::string& installDirectory = InstallDirectory());

/// Where settings files and "TabDescr.ini" live: $ZIDURIVA_CONFIG_DIR when set (demo runs and
/// tests); $XDG_CONFIG_HOME/ziduriva (created on demand) for an installed suite, even where the
/// program directory is writable (run as root, or installed below the home directory); else the
/// program directory when it is writable (a portable copy), else $XDG_CONFIG_HOME/ziduriva.
std::string SettingsDirectory();

/// `directory` + "/" + `name`, without doubling the slash.
std::string JoinPath(const std::string& directory, const std::string& name);

std::string CurrentDirectory();
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

}  // namespace zid::platform
