#pragma once
#include <cstdint>
#include <string>

namespace zid::common {

/// The tool tip of a program's link panel: its `text`, and on a line below it the bytes of late
/// answers the link discarded, once there are any (a line too slow for its answer time).
std::string LinkPanelHint(const std::string& text, uint64_t discardedBytes, int language);

}  // namespace zid::common
