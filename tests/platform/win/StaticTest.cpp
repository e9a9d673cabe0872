// STATIC: its text's place for each style, its greyed look and its colours, by pixels.
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

// RGB() leaves the top byte zero, so this value cannot equal a colour built with it. It works as a
// switch for Matches and is not compared with a pixel itself.
constexpr COLORREF kInk = 0xFF000000u;

// An ordinary colour must match exactly, so blended pixels at a glyph's edge do not count.
bool Matches(COLORREF crPixel, COLORREF cr) {
    if (cr != kInk)
        return crPixel == cr;
    // The limit lies below the grey of disabled text: RGB(128, 128, 128) fails because 128 is not
    // under 100, and pure red fails on its 255.
    return GetRValue(crPixel) < 100 && GetGValue(crPixel) < 100 && GetBValue(crPixel) < 100;
}

class StaticTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 300, 200});
        PaintWith(hFrame, kWhite);
    }

    // Flushes before returning, so the new control is already painted when Bounds reads the
    // screen. The frame must exist first.
    HWND Make(DWORD dwStyle, LPCSTR pszText, SIZE size = {120, 40}) {
        HWND hStatic =
            CreateWindowExA(0, "static", pszText, WS_CHILD | WS_VISIBLE | dwStyle, 20, m_y, size.cx,
                            size.cy, hFrame, HMENU(7), HINSTANCE(), nullptr);
        // With the default height of 40 the statics start at y 4, 48, 92 and so on, which keeps
        // one control's pixels out of another's bounds.
        m_y += size.cy + 4;
        screen.Flush();
        return hStatic;
    }

    // The bounds (client coordinates) of the pixels of a colour (for kInk: of the dark
    // ones, whatever the smoothing of the glyphs' edges); empty when none.
    RECT Bounds(HWND hStatic, COLORREF cr) {
        gyro::gfx::Surface pixels = screen.ComposeScreen();
        RECT rcClient;
        GetClientRect(hStatic, &rcClient);
        // The composed surface is indexed in screen coordinates, so the client's corner is
        // converted once and added to every x and y.
        POINT origin{0, 0};
        ClientToScreen(hStatic, &origin);
        // Starts inside out, so the first match sets all four sides. A single match at (5, 7)
        // gives {5, 7, 6, 8}, with right and bottom exclusive.
        RECT rc{rcClient.right, rcClient.bottom, -1, -1};
        for (INT y = 0; y < rcClient.bottom; ++y)
            for (INT x = 0; x < rcClient.right; ++x)
                if (Matches(gyro::gfx::ToColorRef(pixels.GetPixel(origin.x + x, origin.y + y)), cr))
                    rc = RECT{std::min(rc.left, x), std::min(rc.top, y), std::max(rc.right, x + 1),
                              std::max(rc.bottom, y + 1)};
        // A right side still at -1 means nothing matched; the zero rectangle then satisfies
        // IsRectEmpty.
        return rc.right < 0 ? RECT{} : rc;
    }

    HWND hFrame;

private:
    INT m_y = 4; // each new static goes below the last
};

TEST_F(StaticTest, TextGoesWhereTheStyleSays) {
    RECT rcLeft = Bounds(Make(SS_LEFT, "Line Width:"), kInk);
    RECT rcRight = Bounds(Make(SS_RIGHT, "Line Width:"), kInk);
    RECT rcCentred = Bounds(Make(SS_LEFT | SS_CENTERIMAGE, "Line Width:"), kInk);
    ASSERT_FALSE(IsRectEmpty(&rcLeft));
    EXPECT_LE(rcLeft.left, 2) << "left: from the left edge";
    EXPECT_LT(rcLeft.bottom, 20) << "at the top";
    EXPECT_GE(rcRight.right, 118) << "right: up to the right edge";
    // Alignment may only move the text, so the ink must be equally wide in both.
    EXPECT_EQ(rcRight.right - rcRight.left, rcLeft.right - rcLeft.left);
    // The control is 40 high, so centred ink has its middle near 20.
    INT iMiddle = (rcCentred.top + rcCentred.bottom) / 2;
    EXPECT_NEAR(iMiddle, 20, 3) << "SS_CENTERIMAGE: centred vertically";
    EXPECT_EQ(rcCentred.left, rcLeft.left);

    // Only 60 wide, half the default, to force a second line. The margin of 5 asks for clearly
    // more height than one line's ink.
    RECT rcWrapped = Bounds(Make(SS_LEFT, "Accelerated motion of the view", SIZE{60, 40}), kInk);
    EXPECT_GT(rcWrapped.bottom - rcWrapped.top, rcLeft.bottom - rcLeft.top + 5)
        << "a long text wraps over lines";
}

TEST_F(StaticTest, AmpersandMarksTheMnemonicUnlessNoPrefix) {
    RECT rcPrefix = Bounds(Make(SS_LEFT, "&Color:"), kInk);
    RECT rcPlain = Bounds(Make(SS_LEFT | SS_NOPREFIX, "&Color:"), kInk);
    RECT rcBare = Bounds(Make(SS_LEFT, "Color:"), kInk);
    EXPECT_NEAR(rcPrefix.right - rcPrefix.left, rcBare.right - rcBare.left, 1)
        << "the '&' itself is not shown";
    // "Color:" has no descenders, so an underline is what takes the ink lower than in the bare
    // text.
    EXPECT_GT(rcPrefix.bottom, rcBare.bottom) << "the mnemonic is underlined";
    EXPECT_GT(rcPlain.right - rcPlain.left, rcBare.right - rcBare.left) << "SS_NOPREFIX shows it";
}

TEST_F(StaticTest, DisabledTextIsGreyedAndNewTextRepaints) {
    HWND hStatic = Make(SS_LEFT, "seconds");
    EnableWindow(hStatic, FALSE);
    screen.Flush();
    // IsRectEmpty takes a pointer, so the returned rectangle is held in a temporary array that
    // lives until the call ends.
    EXPECT_TRUE(IsRectEmpty(std::array<RECT, 1>{Bounds(hStatic, kInk)}.data()));
    EXPECT_FALSE(IsRectEmpty(std::array<RECT, 1>{Bounds(hStatic, RGB(128, 128, 128))}.data()));

    EnableWindow(hStatic, TRUE);
    SetWindowTextA(hStatic, "a much longer text now");
    screen.Flush();
    EXPECT_GT(Bounds(hStatic, kInk).right, 60);
    EXPECT_EQ(SendMessageA(hStatic, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, TheParentChoosesTheColours) {
    HBRUSH hBlue = CreateSolidBrush(kBlue);
    // Must be installed before Make, which paints the static and so triggers the colour request.
    windows.On(hFrame, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != WM_CTLCOLORSTATIC)
            return std::nullopt;
        SetTextColor(HDC(static_cast<std::uint32_t>(wParam)), kRed);
        return static_cast<LRESULT>(HGDIOBJ(hBlue).value);
    });
    HWND hStatic = Make(SS_LEFT, "Color:");
    EXPECT_FALSE(IsRectEmpty(std::array<RECT, 1>{Bounds(hStatic, kRed)}.data()));
    RECT rcBlue = Bounds(hStatic, kBlue);
    // A width of 120 means blue reaches both side edges of the control, not just the area round
    // the text.
    EXPECT_EQ(rcBlue.right - rcBlue.left, 120) << "the background in the parent's brush";
    // The static goes before the brush, so it cannot be painted with a deleted one.
    DestroyWindow(hStatic);
    DeleteObject(hBlue);
}

} // namespace
