#pragma once
#include <string>
#include <vector>

#include "platform/IniFile.h"

namespace zid::common {

/// The settings and data ini file of the programs. Its section listing has no size limit: a
/// stored spectrum of 12000 points must list all its keys.
class TIniFileExt : public platform::IniFile {
public:
    using platform::IniFile::IniFile;
    explicit TIniFileExt(platform::IniFile file) : platform::IniFile(std::move(file)) {}

    /// Clears `list` and fills it with the key names of `section` in file order.
    void ReadSection(const std::string& section, std::vector<std::string>& list) const {
        list = platform::IniFile::ReadSection(section);
    }
    using platform::IniFile::ReadSection;
};

}  // namespace zid::common
