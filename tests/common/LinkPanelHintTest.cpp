#include "common/LinkTexts.h"

#include <gtest/gtest.h>

#include "common/MessageTables.h"

namespace zid::common {
namespace {

TEST(LinkTexts, EveryTextInEveryLanguageWithItsPlaceholder) {
    const LinkText texts[] = {LinkText::AnswerWhenComplete, LinkText::WireTime, LinkText::DiscardedBytes};
    for (const LinkText text : texts) {
        const bool placeholder = text != LinkText::AnswerWhenComplete;
        for (int language = 0; language < LanguageCount; ++language) {
            const std::string& shown = LinkTextOf(text, language);
            EXPECT_FALSE(shown.empty());
            EXPECT_EQ(shown.find("%1") != std::string::npos, placeholder) << shown;
            if (language > 0)
                EXPECT_NE(shown, LinkTextOf(text, 0)) << shown;
        }
        EXPECT_EQ(LinkTextOf(text, 9), LinkTextOf(text, 0));  // an unknown language: English
    }
}

TEST(LinkTexts, ThePanelHintCountsDiscardedBytesOnlyWhenThereAreAny) {
    EXPECT_EQ(LinkPanelHint("Connection OK", 0, 0), "Connection OK");
    EXPECT_EQ(LinkPanelHint("No Connection(Error 252)", 13, 0),
              "No Connection(Error 252)\nBytes of late answers discarded: 13");
    EXPECT_EQ(LinkPanelHint("", 2, 1), "\nОтброшено байт поздних ответов: 2");
}

}  // namespace
}  // namespace zid::common
