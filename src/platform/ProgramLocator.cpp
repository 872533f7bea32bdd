/*
 * Builds, once at construction, the ordered list of directories to search for a program: the
 * running program's directory, then the install directory, then each absolute PATH entry, with
 * empty and repeated entries dropped. Find returns the first executable match in that order.
 * Places describes the same order for a message, though it shows the raw PATH text, including any
 * entries Find skipped.
 */
#include "platform/ProgramLocator.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/Paths.h"

namespace zid::platform {
namespace {

// True only for a regular file the current user may execute. The error_code overload makes a
// missing or unreadable path count as false instead of throwing.
bool IsExecutableFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// A directory already listed keeps its first position and is not searched twice, for example when
// the install directory is the one beside the program.
void AddDirectory(std::vector<std::string>& directories, const std::string& directory) {
    if (!directory.empty() &&
        std::find(directories.begin(), directories.end(), directory) == directories.end())
        directories.push_back(directory);
}

}  // namespace

ProgramLocator::ProgramLocator(const std::string& besideDirectory, const std::string& installDirectory,
                               const std::string& searchPath)
    : beside_(besideDirectory), install_(installDirectory), searchPath_(searchPath) {
    AddDirectory(directories_, beside_);
    AddDirectory(directories_, install_);
    std::size_t start = 0;
    // The test is <= so that a trailing entry is visited. For "/a::/b" the entries are "/a", ""
    // and "/b". On the last entry find gives npos, min clamps it to size(), and start = size() + 1
    // ends the loop; an empty PATH yields one skipped empty entry.
    while (start <= searchPath_.size()) {
        const std::size_t end = std::min(searchPath_.find(':', start), searchPath_.size());
        // Relative entries would make the current directory decide which program runs.
        const std::string entry = searchPath_.substr(start, end - start);
        if (!entry.empty() && entry.front() == '/')
            AddDirectory(directories_, entry);
        start = end + 1;
    }
}

std::string ProgramLocator::Find(const std::string& name) const {
    // A name with a directory part would escape the places above.
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    for (const std::string& directory : directories_) {
        const std::string path = JoinPath(directory, name);
        if (IsExecutableFile(path))
            return path;
    }
    return {};
}

std::string ProgramLocator::Places() const {
    std::string places = "beside this program (" + beside_ + ")";
    // Leaves out the install directory when it is empty or the same as the one beside the program,
    // as AddDirectory does.
    if (!install_.empty() && install_ != beside_)
        places += ", in " + install_;
    places += ", on the PATH (" + (searchPath_.empty() ? std::string("empty") : searchPath_) + ")";
    return places;
}

}  // namespace zid::platform
