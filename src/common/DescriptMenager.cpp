/*
 * Looks up table-set descriptions by checksum in an ini file: the settings directory's
 * TabDescr.ini, unless another file is given.
 */
#include "common/DescriptMenager.h"

#include "platform/Paths.h"

namespace zid::common {

TDescriptMenager::TDescriptMenager()
    : ini_(platform::JoinPath(platform::SettingsDirectory(), "TabDescr.ini")) {}

TDescriptMenager::TDescriptMenager(const std::string& fileName) : ini_(fileName) {}

std::string TDescriptMenager::TableDescription(uint16_t checksum) const {
    return ini_.ReadString(kSection, std::to_string(checksum), "-");
}

}  // namespace zid::common
