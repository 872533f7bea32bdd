/*
 * LinkPanelHint adds a line counting discarded late-answer bytes only when that count is not 0.
 * The line is in Russian for language 1, and in English for language 0 or an unknown one.
 */
#include "common/LinkPanelHint.h"

#include <gtest/gtest.h>

namespace zid::common {
namespace {

TEST(LinkPanelHint, CountsDiscardedBytesOnlyWhenThereAreAny) {
    EXPECT_EQ(LinkPanelHint("Connection OK", 0, 0), "Connection OK");
    EXPECT_EQ(LinkPanelHint("No Connection(Error 252)", 13, 0),
              "No Connection(Error 252)\nBytes of late answers discarded: 13");
    EXPECT_EQ(LinkPanelHint("", 2, 1), "\nОтброшено байт поздних ответов: 2");
    EXPECT_EQ(LinkPanelHint("x", 2, 9), "x\nBytes of late answers discarded: 2");  // unknown language
}

}  // namespace
}  // namespace zid::common
