/*
 * Checks when windows are asked to paint and which pixels end up on the screen. The fixture puts
 * up a frame that has already been painted red, so a test can tell what has been drawn since by
 * looking for other colours, and what was left alone or restored by looking for red. A test then
 * creates, invalidates, moves, hides or destroys windows, lets the screen flush or forces an
 * update, and compares pixels, the recorded messages, or both. Paint counts are taken relative to
 * an earlier count, because setting up already paints the frame.
 */
#include "WinTestSupport.h"

#include "platform/gfx/SysColor.h"

using namespace gyro::wintest;

namespace {

class PaintTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 200, 200});
        PaintWith(hFrame, kRed);
        screen.Flush();
    }

    INT PaintsOf(HWND hWnd) const {
        return static_cast<INT>(windows.MessagesOf(hWnd, WM_PAINT).size());
    }

    HWND hFrame;
};

TEST_F(PaintTest, ShowingAWindowErasesItsBackgroundThenPaintsIt) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, hFrame, 1);
    HWND hBare = windows.Create(WS_CHILD | WS_VISIBLE, {70, 10, 120, 60}, hFrame, 2, "Bare");
    BOOL fErase = FALSE;
    // The lambda sees the window's messages first; nullopt passes a message on, so WM_PAINT alone
    // is taken over here.
    windows.On(hBare, [&](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        fErase = ps.fErase;
        EndPaint(h, &ps);
        return 0;
    });
    screen.Flush();
    // The background is erased from inside BeginPaint.
    EXPECT_EQ(windows.Of(hChild, {WM_ERASEBKGND, WM_PAINT}),
              (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    // Right and bottom edges are exclusive: the child {10, 10, 60, 60} covers 10 to 59, so (60,
    // 60) still belongs to the frame.
    EXPECT_EQ(At(10, 10), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(At(59, 59), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(At(60, 60), kRed);
    EXPECT_TRUE(fErase); // no background brush: the window must erase itself
}

TEST_F(PaintTest, PaintingIsClippedToTheUpdateRegion) {
    PaintWith(hFrame, kBlue);
    RECT rcUpdate{10, 10, 20, 30};
    RECT rcPaint{};
    windows.On(hFrame, [&](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        rcPaint = ps.rcPaint;
        // Far larger than the update region on purpose: nothing but the clipping of the DC keeps
        // the rest of the frame red.
        RECT rc{0, 0, 200, 200};
        FillSolidRect(hdc, &rc, kBlue);
        EndPaint(h, &ps);
        return 0;
    });
    InvalidateRect(hFrame, &rcUpdate, FALSE);
    screen.Flush();
    EXPECT_EQ(rcPaint, rcUpdate);
    EXPECT_EQ(At(10, 10), kBlue);
    // The region {10, 10, 20, 30} ends at column 19 and row 29, so (19, 29) is the last pixel
    // painted and (20, 29) the first one spared.
    EXPECT_EQ(At(19, 29), kBlue);
    EXPECT_EQ(At(20, 29), kRed);
    EXPECT_EQ(At(9, 10), kRed);
}

TEST_F(PaintTest, ValidatedAreasAreNotPaintedAndUpdateWindowPaintsAtOnce) {
    INT iBefore = PaintsOf(hFrame);
    InvalidateRect(hFrame, nullptr, TRUE);
    // Validating before the flush takes the whole pending region back, so the flush finds nothing
    // to paint.
    ValidateRect(hFrame, nullptr);
    screen.Flush();
    EXPECT_EQ(PaintsOf(hFrame), iBefore);
    RECT rc{0, 0, 5, 5};
    InvalidateRect(hFrame, &rc, FALSE);
    RECT rcUpdate;
    EXPECT_TRUE(GetUpdateRect(hFrame, &rcUpdate, FALSE));
    EXPECT_EQ(rcUpdate, rc);
    // No flush here: UpdateWindow delivers the WM_PAINT itself, and painting empties the update
    // region, as the last check shows.
    UpdateWindow(hFrame);
    EXPECT_EQ(PaintsOf(hFrame), iBefore + 1);
    EXPECT_FALSE(GetUpdateRect(hFrame, &rcUpdate, FALSE));
}

TEST_F(PaintTest, AWindowThatNeverValidatesIsNotAskedAgainAndAgain) {
    // Swallows WM_PAINT without calling BeginPaint, so the handler leaves the region unvalidated.
    // The pump must still return, after asking once.
    windows.On(hFrame, [](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return uMsg == WM_PAINT ? std::optional<LRESULT>(0) : std::nullopt;
    });
    INT iBefore = PaintsOf(hFrame);
    InvalidateRect(hFrame, nullptr, FALSE);
    EXPECT_TRUE(gyro::PumpMessages());
    EXPECT_EQ(PaintsOf(hFrame), iBefore + 1);
}

TEST_F(PaintTest, ClipChildrenKeepsTheParentsPaintOffItsChildren) {
    for (DWORD dwClip : {WS_CLIPCHILDREN, 0u}) {
        // GWL_STYLE replaces the whole style, so the bits the frame was created with are repeated
        // beside the one being switched.
        SetWindowLongA(hFrame, GWL_STYLE,
                       static_cast<LONG>(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | dwClip));
        HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {50, 50, 100, 100}, hFrame, 1);
        PaintWith(hChild, kBlue);
        screen.Flush();
        INT iChildPaints = PaintsOf(hChild);
        // With WS_CLIPCHILDREN the child keeps its pixels and its count; without it the frame
        // paints over (60, 60) and one more child paint brings the blue back.
        InvalidateRect(hFrame, nullptr, TRUE);
        screen.Flush();
        EXPECT_EQ(At(60, 60), kBlue) << dwClip;
        EXPECT_EQ(At(40, 40), kRed) << dwClip;
        // Only a parent that paints over its child makes the child paint again.
        EXPECT_EQ(PaintsOf(hChild), iChildPaints + (dwClip ? 0 : 1)) << dwClip;
        // The next pass makes its own child in the same place, so this one has to go first.
        DestroyWindow(hChild);
    }
}

TEST_F(PaintTest, ClipSiblingsKeepsAWindowOffTheSiblingsAboveIt) {
    HWND hLower =
        windows.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, {10, 10, 80, 80}, hFrame, 1);
    // Created later, so it starts above hLower; the two overlap from 50 to 79 in both directions.
    HWND hUpper = windows.Create(WS_CHILD | WS_VISIBLE, {50, 50, 120, 120}, hFrame, 2);
    PaintWith(hLower, kGreen);
    PaintWith(hUpper, kBlue);
    screen.Flush();
    // The lower window alone is repainted, so blue at (60, 60) means its paint was clipped, not
    // that hUpper painted again afterwards.
    InvalidateRect(hLower, nullptr, TRUE);
    UpdateWindow(hLower);
    EXPECT_EQ(At(60, 60), kBlue);
    EXPECT_EQ(At(40, 40), kGreen);
    // With moving and sizing switched off this changes the order only, which hands the overlap to
    // hLower.
    SetWindowPos(hLower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    screen.Flush();
    EXPECT_EQ(At(60, 60), kGreen);
    EXPECT_EQ(GetTopWindow(hFrame), hLower);
    EXPECT_EQ(GetWindow(hLower, GW_HWNDNEXT), hUpper);
}

TEST_F(PaintTest, HidingOrMovingAChildPaintsWhatItUncovers) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, hFrame, 1);
    PaintWith(hChild, kBlue);
    screen.Flush();
    MoveWindow(hChild, 100, 100, 40, 40, TRUE);
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(110, 110), kBlue);
    ShowWindow(hChild, SW_HIDE);
    EXPECT_EQ(At(110, 110), kRed);
    // Shown again first, so that it is the destruction of a visible window that uncovers the
    // frame.
    ShowWindow(hChild, SW_SHOW);
    DestroyWindow(hChild);
    EXPECT_EQ(At(110, 110), kRed);
}

TEST_F(PaintTest, TopLevelWindowsAreComposedInZOrder) {
    // Overlaps the frame from 100 to 199 and, being newer, starts on top; (350, 350) lies outside
    // both.
    HWND hOther = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {100, 100, 300, 300});
    PaintWith(hOther, kBlue);
    EXPECT_EQ(At(150, 150), kBlue);
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(At(250, 250), kBlue);
    EXPECT_EQ(At(350, 350), gyro::HeadlessBackend::kDesktopColor);
    BringWindowToTop(hFrame);
    EXPECT_EQ(At(150, 150), kRed);
    ShowWindow(hFrame, SW_HIDE);
    EXPECT_EQ(At(150, 150), kBlue);
    EXPECT_EQ(At(50, 50), gyro::HeadlessBackend::kDesktopColor);
}

TEST_F(PaintTest, ASaveBitsPopupGivesBackThePixelsUnderItWithoutARepaint) {
    HWND hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {20, 20, 80, 80}, hFrame, 0, "SaveBits");
    PaintWith(hPopup, kGreen);
    EXPECT_EQ(At(50, 50), kGreen);
    // Counted once the popup is up, so the comparison covers its removal alone.
    INT iBefore = PaintsOf(hFrame);
    DestroyWindow(hPopup);
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(PaintsOf(hFrame), iBefore);
}

TEST_F(PaintTest, AWindowDcDrawsAtOnceOutsidePainting) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 50, 50}, hFrame, 1);
    screen.Flush();
    HDC hdc = GetDC(hChild);
    RECT rc{0, 0, 100, 100}; // beyond the client area: clipped
    FillSolidRect(hdc, &rc, kGreen);
    EXPECT_EQ(ReleaseDC(hChild, hdc), 1);
    EXPECT_EQ(At(11, 11), kGreen);
    EXPECT_EQ(At(48, 48), kGreen);
    // The one-pixel border takes columns 10 and 49 of the child, which leaves 11 to 48 for the
    // client area.
    EXPECT_EQ(At(10, 10), GetSysColor(COLOR_WINDOWFRAME)); // the border
    EXPECT_EQ(At(49, 30), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(At(50, 30), kRed);
    // The DC was given back above, so a second release answers 0.
    EXPECT_EQ(ReleaseDC(hChild, hdc), 0);
}

TEST_F(PaintTest, ADcOfADestroyedWindowDrawsNothing) {
    HWND hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
    HDC hdc = GetDC(hPopup);
    DestroyWindow(hPopup);
    RECT rc{0, 0, 10, 10};
    // The DC outlives its window here; the fill must fail and leave the frame's red where the
    // popup stood.
    EXPECT_FALSE(FillSolidRect(hdc, &rc, kGreen));
    EXPECT_EQ(At(5, 5), kRed);
}

// The window system passes the change on to every window itself, once each, children
// too, and they paint again in the new colours.
TEST_F(PaintTest, ASystemColourChangeReachesEveryWindowOnce) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, hFrame, 1);
    HWND hGrandchild = windows.Create(WS_CHILD | WS_VISIBLE, {5, 5, 20, 20}, hChild, 2);
    // Never shown, and still expected to hear of the colour change.
    HWND hPopup = windows.Create(WS_POPUP, {0, 0, 10, 10}, hFrame);
    // Finishes the paints owed to the new windows, so that they do not count as repaints below.
    gyro::PumpMessages();
    std::size_t cPaintsBefore = windows.MessagesOf(hGrandchild, WM_PAINT).size();
    INT index = COLOR_BTNFACE;
    COLORREF cr = RGB(1, 2, 3);
    ASSERT_TRUE(SetSysColors(1, &index, &cr));
    gyro::gfx::ResetSysColors();
    // Checked before the next pump: the notice arrives during the call, while the repaint has to
    // wait for the message loop.
    for (HWND hWnd : {hFrame, hPopup, hChild, hGrandchild})
        EXPECT_EQ(windows.MessagesOf(hWnd, WM_SYSCOLORCHANGE).size(), 1u);
    gyro::PumpMessages();
    EXPECT_GT(windows.MessagesOf(hGrandchild, WM_PAINT).size(), cPaintsBefore)
        << "painted again in the new colours";
}

} // namespace
