#include "SdlBackendFixture.h"
#include "XScreen.h"

#include <algorithm>

namespace gyro::test {
namespace {

constexpr DWORD kGrey = 0x00C0C0C0;
constexpr DWORD kBlue = 0x000000FF;
constexpr DWORD kRed = 0x00FF0000;
constexpr DWORD kGreen = 0x0000FF00;

class SdlGlViewTest : public SdlBackendTest {
protected:
    // Draws one frame of the view in a single colour.
    void DrawView(float fR, float fG, float fB) {
        GlFramebuffer* pView = m_pBackend->BeginGlFrame(kFrame);
        ASSERT_NE(pView, nullptr);
        m_pGl->Gl().ClearColor(fR, fG, fB, 1.0f);
        m_pGl->Gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_pBackend->EndGlFrame(kFrame);
    }

    GlContext* m_pGl = nullptr;
};

// The view's rectangle lies nearer the top than the bottom, so a flipped composition
// shows at once.
constexpr RECT kView{16, 4, 48, 30};

TEST_F(SdlGlViewTest, ComposesTheViewWithThe2dPixelsAroundIt) {
    PresentAll(kFrame, Image(64, 48, kGrey), 64, 48);
    std::string strError;
    m_pGl = m_pBackend->AttachGlView(kFrame, kView, strError);
    ASSERT_NE(m_pGl, nullptr) << strError;
    DrawView(1, 0, 0);
    Read(kFrame);
    EXPECT_EQ(At(16, 4), kRed);
    EXPECT_EQ(At(47, 29), kRed);
    EXPECT_EQ(At(16, 3), kGrey);
    EXPECT_EQ(At(15, 4), kGrey);
    EXPECT_EQ(At(48, 29), kGrey);
    EXPECT_EQ(At(47, 30), kGrey);

    // New 2D pixels leave the last frame of the view in place.
    PresentAll(kFrame, Image(64, 48, kBlue), 64, 48);
    Read(kFrame);
    EXPECT_EQ(At(30, 20), kRed);
    EXPECT_EQ(At(0, 47), kBlue);
}

TEST_F(SdlGlViewTest, MovesTheViewAndGoesBackTo2dWhenDetached) {
    PresentAll(kFrame, Image(64, 48, kBlue), 64, 48);
    std::string strError;
    m_pGl = m_pBackend->AttachGlView(kFrame, kView, strError);
    ASSERT_NE(m_pGl, nullptr) << strError;
    DrawView(1, 0, 0);
    ASSERT_EQ(m_pBackend->AttachGlView(kFrame, RECT{0, 0, 10, 12}, strError), m_pGl) << strError;
    // Until the view draws at its new size the 2D pixels show.
    Read(kFrame);
    EXPECT_EQ(At(30, 20), kBlue);
    DrawView(0, 1, 0);
    EXPECT_EQ(m_pBackend->BeginGlFrame(kFrame)->Width(), 10);
    m_pBackend->EndGlFrame(kFrame);
    Read(kFrame);
    EXPECT_EQ(At(9, 11), kGreen);
    EXPECT_EQ(At(10, 11), kBlue);
    EXPECT_EQ(At(30, 20), kBlue);

    m_pBackend->DetachGlView(kFrame);
    EXPECT_EQ(m_pBackend->BeginGlFrame(kFrame), nullptr);
    Read(kFrame);
    EXPECT_EQ(At(5, 5), kBlue);
}

// Pop-ups show their pixels without OpenGL contexts of their own, so the view's context
// stays current and what the viewer makes in it lands there.
TEST_F(SdlGlViewTest, PopupsLeaveTheViewsContextCurrent) {
    std::string strError;
    m_pGl = m_pBackend->AttachGlView(kFrame, kView, strError);
    ASSERT_NE(m_pGl, nullptr) << strError;
    constexpr HWND kTip{8u};
    ASSERT_TRUE(m_pBackend->CreateTopLevel(kTip, RECT{300, 200, 340, 216}, WS_POPUP, kFrame));
    m_pBackend->ShowTopLevel(kTip, true);
    PresentAll(kTip, Image(40, 16, kRed), 40, 16);
    m_pBackend->Flush();
    EXPECT_TRUE(m_pGl->IsCurrent());
}

// A window that grows after its view was attached (a menu bar added before it shows, the
// user resizing it) is on the screen whole at its new size: nothing cut off at the top,
// no black strip at the bottom.
TEST_F(SdlGlViewTest, AGrownWindowIsOnTheScreenWhole) {
    for (bool bShownFirst : {false, true}) {
        SCOPED_TRACE(bShownFirst ? "grown while shown" : "grown before it shows");
        m_pBackend->ShowTopLevel(kFrame, bShownFirst);
        PresentAll(kFrame, Image(64, 48, kGrey), 64, 48);
        std::string strError;
        m_pGl = m_pBackend->AttachGlView(kFrame, kView, strError);
        ASSERT_NE(m_pGl, nullptr) << strError;
        DrawView(1, 0, 0);
        m_pBackend->Flush();

        constexpr RECT kGrown{100, 80, 164, 152}; // 64 × 72
        m_pBackend->MoveTopLevel(kFrame, kGrown);
        auto rgPixels = Image(64, 72, kGrey);
        std::fill_n(rgPixels.begin(), 64 * 2, kBlue);
        std::fill(rgPixels.end() - 64 * 2, rgPixels.end(), kGreen);
        PresentAll(kFrame, rgPixels, 64, 72);
        m_pBackend->ShowTopLevel(kFrame, true);
        DrawView(1, 0, 0);
        m_pBackend->Flush();

        ScreenImage screen;
        ASSERT_TRUE(ReadScreen(kGrown, screen));
        EXPECT_EQ(screen.At(110, 80), kBlue);
        EXPECT_EQ(screen.At(110, 151), kGreen);
        EXPECT_EQ(screen.At(130, 90), kRed);
        m_pBackend->DetachGlView(kFrame);
        m_pBackend->MoveTopLevel(kFrame, kFrameRect);
    }
}

TEST_F(SdlGlViewTest, RefusesWindowsThatCannotHostAView) {
    constexpr HWND kMenu{8u};
    ASSERT_TRUE(m_pBackend->CreateTopLevel(kMenu, RECT{0, 0, 40, 40}, WS_POPUP, kFrame));
    std::string strError;
    EXPECT_EQ(m_pBackend->AttachGlView(kMenu, RECT{0, 0, 10, 10}, strError), nullptr);
    EXPECT_NE(strError.find("cannot host"), std::string::npos) << strError;
    EXPECT_EQ(m_pBackend->AttachGlView(HWND{99u}, RECT{0, 0, 10, 10}, strError), nullptr);
    EXPECT_EQ(m_pBackend->BeginGlFrame(kFrame), nullptr);
}

} // namespace
} // namespace gyro::test
