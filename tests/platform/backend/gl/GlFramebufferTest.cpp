/*
 * Draws into an offscreen framebuffer and compares the pixels read back, then tries bad sizes, a
 * failed resize and a shader that does not compile. The fixture gives each test a fresh context,
 * program, vertex array and vertex buffer; the test creates its own framebuffer. Drawing goes to
 * whichever framebuffer is bound, so Bind has to come before Clear and DrawTriangle.
 */
#include "platform/backend/gl/GlFramebuffer.h"
#include "platform/backend/gl/EglContext.h"
#include "platform/backend/gl/GlProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gyro {
namespace {

// Points arrive already in clip space. With w at 1, uDepth is the normalized depth, from -1 at the
// near plane to 1 at the far one.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform float uDepth;
void main() { gl_Position = vec4(aPos, uDepth, 1.0); }
)";

constexpr const char* kFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

class GlFramebufferTest : public testing::Test {
protected:
    void SetUp() override {
        m_pContext = EglContext::Create(m_strError);
        ASSERT_NE(m_pContext, nullptr) << m_strError;
        m_pProgram = GlProgram::Create(Gl(), kVertex, kFragment, m_strError);
        ASSERT_NE(m_pProgram, nullptr) << m_strError;
        Gl().GenVertexArrays(1, &m_uVertexArray);
        Gl().GenBuffers(1, &m_uVertices);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has given up, when there may be no context to delete
        // with. Names that are still 0 are ignored by the delete calls.
        if (m_pContext != nullptr) {
            Gl().DeleteBuffers(1, &m_uVertices);
            Gl().DeleteVertexArrays(1, &m_uVertexArray);
        }
    }

    const GlFunctions& Gl() const { return m_pContext->Gl(); }

    // rgPoints holds three x, y pairs. The vertex array is bound before the attribute calls
    // because a core profile has no default one, and the program is in use before its uniforms are
    // set because they go to the current program.
    void DrawTriangle(const std::vector<float>& rgPoints, float fDepth, float fR, float fG,
                      float fB) {
        Gl().BindVertexArray(m_uVertexArray);
        Gl().BindBuffer(GL_ARRAY_BUFFER, m_uVertices);
        Gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rgPoints.size() * sizeof(float)),
                        rgPoints.data(), GL_STREAM_DRAW);
        Gl().VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        Gl().EnableVertexAttribArray(0);
        m_pProgram->Use();
        Gl().Uniform4f(m_pProgram->Uniform("uColor"), fR, fG, fB, 1.0f);
        Gl().Uniform1f(m_pProgram->Uniform("uDepth"), fDepth);
        Gl().DrawArrays(GL_TRIANGLES, 0, 3);
    }

    std::vector<std::uint32_t> Read(const GlFramebuffer& buffer) {
        std::vector<std::uint32_t> rgPixels(
            static_cast<std::size_t>(buffer.Width() * buffer.Height()));
        EXPECT_TRUE(buffer.ReadPixels(rgPixels));
        return rgPixels;
    }

    std::string m_strError;
    // Declared before the program, so it is destroyed after it: the context outlives what was made
    // in it.
    std::unique_ptr<EglContext> m_pContext;
    std::unique_ptr<GlProgram> m_pProgram;
    GLuint m_uVertexArray = 0;
    GLuint m_uVertices = 0;
};

// Each channel is a fraction of 255: 0.2 gives 51 or 0x33, 0.4 gives 102 or 0x66, 0.6 gives 153 or
// 0x99, below an alpha of 0xFF.
constexpr std::uint32_t kClear = 0xFF336699;    // 0.2, 0.4, 0.6
constexpr std::uint32_t kTriangle = 0xFFFF9933; // 1.0, 0.6, 0.2

// A wide buffer and a triangle in the top-left quarter catch a swapped width and
// height, an unflipped read-back and a wrong channel order at once.
TEST_F(GlFramebufferTest, ClearsDrawsAndReadsBackTopRowFirst) {
    auto pBuffer = GlFramebuffer::Create(Gl(), 64, 32, m_strError);
    ASSERT_NE(pBuffer, nullptr) << m_strError;
    pBuffer->Bind();
    Gl().ClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    Gl().Clear(GL_COLOR_BUFFER_BIT);
    // The corners land on (0, 0), (32, 0) and (0, 16) counted from the top left. Pixel (20, 4) is
    // just inside the slanted edge: 20.5 / 32 + 4.5 / 16 is about 0.92, below 1.
    DrawTriangle({-1, 1, 0, 1, -1, 0}, 0, 1.0f, 0.6f, 0.2f);
    auto rgPixels = Read(*pBuffer);
    auto At = [&](int x, int y) { return rgPixels[static_cast<std::size_t>(y * 64 + x)]; };
    EXPECT_EQ(At(2, 2), kTriangle);
    EXPECT_EQ(At(20, 4), kTriangle);
    EXPECT_EQ(At(2, 29), kClear);
    EXPECT_EQ(At(61, 2), kClear);
    EXPECT_EQ(At(40, 20), kClear);
}

TEST_F(GlFramebufferTest, DepthBufferHidesAFartherTriangle) {
    auto pBuffer = GlFramebuffer::Create(Gl(), 16, 16, m_strError);
    ASSERT_NE(pBuffer, nullptr) << m_strError;
    pBuffer->Bind();
    Gl().Enable(GL_DEPTH_TEST);
    Gl().ClearColor(0, 0, 0, 1);
    Gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawTriangle({-1, -1, 3, -1, -1, 3}, 0.0f, 1, 0, 0);
    // Reaching out to 3 makes one triangle cover the whole buffer. This one is drawn later but
    // lies farther away, 0.5 against 0.0, so the default GL_LESS comparison drops it.
    DrawTriangle({-1, -1, 3, -1, -1, 3}, 0.5f, 0, 1, 0);
    Gl().Disable(GL_DEPTH_TEST);
    EXPECT_EQ(Read(*pBuffer)[8 * 16 + 8], 0xFFFF0000u);
}

TEST_F(GlFramebufferTest, RejectsSizesOutOfRange) {
    struct Case {
        INT cx;
        INT cy;
    };
    // The last case is positive on both sides, but its 2^32 pixels do not fit a 32-bit int.
    for (Case c : {Case{0, 4}, Case{4, 0}, Case{-3, 4}, Case{4, 1 << 30}}) {
        std::string strError;
        EXPECT_EQ(GlFramebuffer::Create(Gl(), c.cx, c.cy, strError), nullptr)
            << c.cx << " x " << c.cy;
        EXPECT_NE(strError.find("out of range"), std::string::npos) << strError;
    }
}

TEST_F(GlFramebufferTest, ResizeKeepsTheOldSizeOnFailure) {
    auto pBuffer = GlFramebuffer::Create(Gl(), 4, 4, m_strError);
    ASSERT_NE(pBuffer, nullptr) << m_strError;
    ASSERT_TRUE(pBuffer->Resize(8, 2, m_strError)) << m_strError;
    EXPECT_FALSE(pBuffer->Resize(0, 2, m_strError));
    // 4 by 4 and 8 by 2 both hold 16 pixels, so the pixel count below could not tell the two sizes
    // apart.
    EXPECT_EQ(pBuffer->Width(), 8);
    EXPECT_EQ(pBuffer->Height(), 2);
    pBuffer->Bind();
    Gl().ClearColor(1, 1, 1, 1);
    Gl().Clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(Read(*pBuffer), std::vector<std::uint32_t>(16, 0xFFFFFFFF));
    std::vector<std::uint32_t> rgTooSmall(15);
    EXPECT_FALSE(pBuffer->ReadPixels(rgTooSmall));
}

TEST_F(GlFramebufferTest, ShaderErrorsAreReportedInOneLine) {
    std::string strError;
    EXPECT_EQ(
        GlProgram::Create(Gl(), "#version 330 core\nvoid main() { oops; }", kFragment, strError),
        nullptr);
    EXPECT_EQ(strError.find("OpenGL: vertex shader does not compile"), 0u) << strError;
    EXPECT_EQ(strError.find('\n'), std::string::npos);
}

} // namespace
} // namespace gyro
