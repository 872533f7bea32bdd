/*
 * Builds a link panel's tool tip, adding the discarded-byte line only when some bytes were
 * discarded.
 */
#include "common/LinkPanelHint.h"

#include "common/SuiteTexts.h"

namespace zid::common {

std::string LinkPanelHint(const std::string& text, uint64_t discardedBytes, int language) {
    if (discardedBytes == 0)
        return text;
    const std::string count = std::to_string(discardedBytes);
    return text + "\n" + FormatText(SuiteMessage(SuiteText::DiscardedBytes, language), {count});
}

}  // namespace zid::common
