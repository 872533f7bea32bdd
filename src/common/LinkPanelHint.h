#pragma once
#include <cstdint>
#include <string>

namespace zid::common {

/// Texts of the line's timing that this suite adds to the connection windows and the error panel,
/// in the four languages. "%1" is filled by the caller.
enum class LinkText : int {
    AnswerWhenComplete,  ///< the port setting's check box
    WireTime,            ///< next to the answer time: the longest exchange's wire time in ms
    DiscardedBytes,      ///< the error panel's tool tip: bytes of late answers thrown away
};

/// The text in `language` (0 English, 1 Russian, 2 German, 3 Chinese; others give English).
const std::string& LinkTextOf(LinkText text, int language);

/// The tool tip of a program's link panel: its `text`, and on a line below it the bytes of late
/// answers the link discarded, once there are any (a line too slow for its answer time).
std::string LinkPanelHint(const std::string& text, uint64_t discardedBytes, int language);

}  // namespace zid::common
