#pragma once
#include <string>
#include <vector>

namespace zid::platform {

/// Finds another program of the suite: beside the running program first (a portable copy keeps
/// its own programs together), then in the directory the suite was installed to, then along the
/// PATH. It remembers where it looks, so that a program found nowhere can be reported with the
/// places that were tried.
class ProgramLocator {
public:
    /// `searchPath` is a PATH value: directories separated by ':'; empty and relative entries are
    /// skipped.
    ProgramLocator(const std::string& besideDirectory, const std::string& installDirectory,
                   const std::string& searchPath);

    /// The path of the executable file `name` in the first place that holds one, or empty.
    std::string Find(const std::string& name) const;

    /// The places in the order they are tried, for the message that a program is missing:
    /// "beside this program (/opt/z), in /usr/bin, on the PATH (/usr/local/bin:/usr/bin)".
    std::string Places() const;

private:
    std::string beside_;
    std::string install_;
    std::string searchPath_;
    std::vector<std::string> directories_;
};

}  // namespace zid::platform
