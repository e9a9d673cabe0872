/*
 * Checks conversion between UTF-8 and UTF-16, for text from several planes and for malformed
 * input.
 */
#include "platform/com/StringConv.h"

#include <gtest/gtest.h>

namespace {

TEST(StringConv, RoundTripsAcrossPlanes) {
    const std::string text = "Stra\xC3\x9F"
                             "e \xE2\x82\xAC \xF0\x9F\x98\x80";
    std::u16string wide = Utf8ToUtf16(text);
    EXPECT_EQ(wide, u"Straße € 😀");
    EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(StringConv, MalformedInputBecomesReplacementCharacters) {
    // The literal is split because b is a hex digit and would join the escape before it.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD") << "overlong forms are refused";
    // 0xD800 is a high surrogate with no low surrogate after it.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(Utf16ToUtf8(lone), "x\xEF\xBF\xBDy");
}

} // namespace
