#include <gtest/gtest.h>

#include "platform/TextFile.h"

using namespace zid::platform;

TEST(DecodeText, KeepsUtf8AndReadsOtherBytesAsWindows1251) {
    EXPECT_EQ(DecodeText("plain"), "plain");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFwith bom"), "with bom");
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF\xEF\xBB\xBF[Main]"), "[Main]");
    EXPECT_EQ(DecodeText("Связь"), "Связь");
    EXPECT_EQ(DecodeText("\xD1\xE2\xFF\xE7\xFC"), "Связь");  // the same word in Windows-1251
    EXPECT_EQ(DecodeText("a\xB9z"), "a№z");
    // A truncated UTF-8 sequence at the end is read byte by byte, never past the end.
    EXPECT_EQ(DecodeText("\xD0"), "Р");
    EXPECT_EQ(DecodeText(std::string("\x98", 1)), "\xEF\xBF\xBD");  // no character in the code page
}
