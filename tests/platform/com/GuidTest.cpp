/*
 * Checks that GUID text and the binary fields convert both ways and that text departing from the
 * braced form is refused.
 */
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

namespace {

// constexpr makes the compiler parse this literal, so MakeGuid must stay usable at compile time.
constexpr GUID kSample = MakeGuid("{02871491-5ED0-11D2-AEDB-00E02914DF89}");

TEST(Guid, ParsesFieldsOfTheBracedForm) {
    EXPECT_EQ(kSample.Data1, 0x02871491u);
    EXPECT_EQ(kSample.Data2, 0x5ED0);
    EXPECT_EQ(kSample.Data3, 0x11D2);
    // The last two groups of the text fill Data4 byte by byte in reading order.
    const BYTE expected[8] = {0xAE, 0xDB, 0x00, 0xE0, 0x29, 0x14, 0xDF, 0x89};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kSample.Data4[i], expected[i]) << i;
}

TEST(Guid, FormatsUpperCaseAndRoundTrips) {
    EXPECT_EQ(GuidToString(kSample), "{02871491-5ED0-11D2-AEDB-00E02914DF89}");
    auto lower = ParseGuid("{994b8d5f-5d71-11d2-aed9-00e02914df89}");
    ASSERT_TRUE(lower);
    EXPECT_EQ(GuidToString(*lower), "{994B8D5F-5D71-11D2-AED9-00E02914DF89}");
    EXPECT_EQ(ParseGuid(GuidToString(*lower)), lower);
}

TEST(Guid, RejectsMalformedText) {
    // One defect per row: empty, no braces, a digit short, a digit too many, a wrong separator, a
    // letter that is not hex, a wrong closing bracket.
    const char* bad[] = {
        "",
        "02871491-5ED0-11D2-AEDB-00E02914DF89",
        "{02871491-5ED0-11D2-AEDB-00E02914DF8}",
        "{02871491-5ED0-11D2-AEDB-00E02914DF899}",
        "{02871491+5ED0-11D2-AEDB-00E02914DF89}",
        "{0287149G-5ED0-11D2-AEDB-00E02914DF89}",
        "{02871491-5ED0-11D2-AEDB-00E02914DF89)",
    };
    for (const char* text : bad)
        EXPECT_FALSE(ParseGuid(text)) << text;
}

} // namespace
