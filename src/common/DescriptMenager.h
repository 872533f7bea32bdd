#pragma once
#include <cstdint>
#include <string>

#include "platform/IniFile.h"

namespace zid::common {

/// The store of calibration table descriptions, "TabDescr.ini" in the settings directory, keyed
/// by the checksum of a table set. Read by every program; only the workbench writes it.
class TDescriptMenager {
public:
    TDescriptMenager();
    explicit TDescriptMenager(const std::string& fileName);

    /// The description of the set with `checksum`, or "-" when there is none.
    std::string TableDescription(uint16_t checksum) const;
    platform::IniFile& File() { return ini_; }

    static constexpr const char* kSection = "TableDescription";

private:
    platform::IniFile ini_;
};

}  // namespace zid::common
