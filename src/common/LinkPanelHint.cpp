#include "common/LinkTexts.h"

#include <array>

#include "common/MessageTables.h"

namespace zid::common {

namespace {
// clang-format off
const std::array<std::array<std::string, LanguageCount>, 3> kTexts = {{
    {"Answer as soon as complete", "Принимать ответ сразу по завершении",
     "Antwort sofort nach Empfang übernehmen", "应答完整后立即接收"},
    {"on the wire: %1 ms", "на линии: %1 мс", "auf der Leitung: %1 ms", "线路传输：%1 毫秒"},
    {"Bytes of late answers discarded: %1", "Отброшено байт поздних ответов: %1",
     "Verworfene Bytes später Antworten: %1", "已丢弃的迟到应答字节：%1"},
}};
// clang-format on
}  // namespace

const std::string& LinkTextOf(LinkText text, int language) {
    const auto index = static_cast<size_t>(text);
    if (language < 0 || language >= LanguageCount)
        language = 0;
    return kTexts[index][static_cast<size_t>(language)];
}

std::string LinkPanelHint(const std::string& text, uint64_t discardedBytes, int language) {
    if (discardedBytes == 0)
        return text;
    std::string hint = LinkTextOf(LinkText::DiscardedBytes, language);
    const size_t at = hint.find("%1");
    if (at != std::string::npos)
        hint.replace(at, 2, std::to_string(discardedBytes));
    return text + "\n" + hint;
}

}  // namespace zid::common
