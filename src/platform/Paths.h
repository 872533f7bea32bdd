#pragma once
#include <string>

namespace zid::platform {

/// The directory of the running executable (set once at start from the program's own path).
const std::string& ProgramDirectory();
void SetProgramDirectory(const std::string& directory);

/// Where settings files and "TabDescr.ini" live: $ZIDURIVA_CONFIG_DIR when set (demo runs and
/// tests), else the program directory when it is writable (a portable installation), else
/// $XDG_CONFIG_HOME/ziduriva (created on demand).
std::string SettingsDirectory();

/// `directory` + "/" + `name`, without doubling the slash.
std::string JoinPath(const std::string& directory, const std::string& name);

std::string CurrentDirectory();
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

}  // namespace zid::platform
