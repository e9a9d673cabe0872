/*
 * Maps one id to another inside the process and looks it up before, during and after. A sentinel
 * in the out id shows whether a failed lookup wrote to it.
 */
#include "RegistryFixture.h"
#include "platform/okucom/OKUComCreate.h"

#include <gtest/gtest.h>

namespace {

constexpr CLSID kOld = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000B1}");
constexpr CLSID kNew = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000B2}");
constexpr CLSID kSentinel = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000BF}");

// Ids this process does not map are looked for in a temporary registry.
using ReferenceGuidTest = gyro::test::RegistryTest;

TEST_F(ReferenceGuidTest, InProcessMappingAnswersUntilRemoved) {
    CLSID out = kSentinel;
    EXPECT_EQ(OKUGetReferenceGUID(kOld, &out), E_FAIL);
    EXPECT_EQ(out, kSentinel) << "an unmapped id leaves the out id untouched";

    ASSERT_EQ(OKUMapReferenceGUID(kOld, kNew), S_OK);
    EXPECT_EQ(OKUGetReferenceGUID(kOld, &out), S_OK);
    EXPECT_EQ(out, kNew);
    out = kSentinel;
    EXPECT_EQ(OKUGetReferenceGUID(kNew, &out), E_FAIL) << "mappings are one-way";

    // Mapping to GUID_NULL removes the entry instead of storing a null target, so the lookup is
    // back to E_FAIL and kOld stays unmapped for later tests.
    ASSERT_EQ(OKUMapReferenceGUID(kOld, GUID_NULL), S_OK);
    EXPECT_EQ(OKUGetReferenceGUID(kOld, &out), E_FAIL);
    EXPECT_EQ(OKUGetReferenceGUID(kOld, nullptr), E_POINTER);
}

} // namespace
