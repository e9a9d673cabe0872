/*
 * Exercises EGL contexts end to end: creating one, letting two exist side by side, and looking up
 * the entry points that OpenGL calls go through. Create returns null and fills an error string on
 * failure, so the tests print that string when an assertion stops them. The last test needs no
 * context, because it feeds the loader a lookup function of its own.
 */
#include "platform/backend/gl/EglContext.h"
#include "platform/backend/gl/GlFramebuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gyro {
namespace {

TEST(EglContext, StartsA33CoreContextWithoutADisplay) {
    std::string strError;
    auto pContext = EglContext::Create(strError);
    ASSERT_NE(pContext, nullptr) << strError;
    GLint iMajor = 0;
    GLint iMinor = 0;
    GLint iProfile = 0;
    pContext->Gl().GetIntegerv(GL_MAJOR_VERSION, &iMajor);
    pContext->Gl().GetIntegerv(GL_MINOR_VERSION, &iMinor);
    pContext->Gl().GetIntegerv(GL_CONTEXT_PROFILE_MASK, &iProfile);
    // Major and minor fold into one number: 3.3 gives 33 and 4.6 gives 46, so a newer context
    // passes too.
    EXPECT_GE(iMajor * 10 + iMinor, 33);
    EXPECT_TRUE(iProfile & GL_CONTEXT_CORE_PROFILE_BIT);
}

// Both contexts share one display; dropping the first must not end the second.
TEST(EglContext, OutlivesASiblingContext) {
    std::string strError;
    auto pFirst = EglContext::Create(strError);
    auto pSecond = EglContext::Create(strError);
    ASSERT_NE(pSecond, nullptr) << strError;
    pFirst.reset();
    ASSERT_TRUE(pSecond->MakeCurrent());
    auto pBuffer = GlFramebuffer::Create(pSecond->Gl(), 4, 4, strError);
    ASSERT_NE(pBuffer, nullptr) << strError;
    pBuffer->Bind();
    pSecond->Gl().ClearColor(0, 1, 0, 1);
    pSecond->Gl().Clear(GL_COLOR_BUFFER_BIT);
    std::vector<std::uint32_t> rgPixels(16);
    ASSERT_TRUE(pBuffer->ReadPixels(rgPixels));
    // Index 5 is row 1, column 1 of the 4 by 4 buffer.
    EXPECT_EQ(rgPixels[5], 0xFF00FF00u);
}

#ifndef NDEBUG
// A debug build stops at the first call made through one context's entry points while
// another context is current (the view's meshes would go into the wrong context).
TEST(GlFunctionsDeathTest, ACallWhileAnotherContextIsCurrentStopsADebugBuild) {
    std::string strError;
    auto pFirst = EglContext::Create(strError);
    auto pSecond = EglContext::Create(strError);
    ASSERT_NE(pSecond, nullptr) << strError;
    ASSERT_TRUE(pSecond->IsCurrent());
    EXPECT_FALSE(pFirst->IsCurrent());
    pSecond->Gl().GetError();
    EXPECT_DEATH(pFirst->Gl().GetError(), "another context is current");
}
#endif

TEST(GlFunctions, NamesTheFirstMissingEntryPoint) {
    GlFunctions gl;
    std::string strError;
    auto pfnNoShaders = [](const char* pszName) -> void* {
        static int s_iAnyEntryPoint = 0;
        // The address of an int stands in for every other function, so Load may store these
        // pointers but must not call them.
        return std::string(pszName) == "glCreateShader" ? nullptr : &s_iAnyEntryPoint;
    };
    EXPECT_FALSE(gl.Load(pfnNoShaders, strError));
    EXPECT_EQ(strError, "OpenGL entry point glCreateShader is missing");
}

} // namespace
} // namespace gyro
