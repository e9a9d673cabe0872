// The classic look's pieces, pixel by pixel on tiny surfaces.
#include "Canvas.h"

#include "platform/gfx/ClassicLook.h"

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// Draws one control part at a time into a tiny canvas filled with the button face colour and
// compares it with a picture of one character per pixel. The table below turns those characters
// into colours. Since the canvas starts in the face colour, an 'f' stands equally for a pixel left
// alone and one painted in that colour. The 13 × 13 check box is checked by corner pixels and
// colour counts instead of a picture.
constexpr COLORREF kFace = RGB(192, 192, 192);
const std::map<char, COLORREF> kColors{{'f', kFace},
                                       {'w', RGB(255, 255, 255)},
                                       {'l', RGB(223, 223, 223)},
                                       {'s', RGB(128, 128, 128)},
                                       {'#', RGB(0, 0, 0)}};

TEST(ClassicLook, RaisedEdgeIsTwoRingsAndLeavesTheInside) {
    Canvas c(5, 5, kFace);
    // Two rings take two pixels from each side, so 0..5 shrinks to 2..3, the single 'f' in the
    // middle.
    RECT rcInside = DrawEdgeLook(c.Dc(), RECT{0, 0, 5, 5}, Edge::Raised);
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"wwww#", "wlls#", "wlfs#", "wsss#", "#####"}, kColors));
    EXPECT_EQ(rcInside.left, 2);
    EXPECT_EQ(rcInside.bottom, 3);
    EXPECT_EQ(EdgeWidth(Edge::Raised), 2);
}

TEST(ClassicLook, PushButtonFaces) {
    Canvas pushed(6, 6, kFace);
    // The two flags are pushed and default. With both set no bevel is drawn; the rings end at 2
    // and the label starts one pixel further, at 3.
    RECT rcLabel = DrawPushButtonFace(pushed.Dc(), RECT{0, 0, 6, 6}, true, true);
    EXPECT_TRUE(MatchesPicture(
        pushed.Pixels(), {"######", "#ssss#", "#sffs#", "#sffs#", "#ssss#", "######"}, kColors))
        << "pushed: a black ring and a flat shadow ring";
    EXPECT_EQ(rcLabel.left, 3) << "the label moves down and right";
    EXPECT_EQ(rcLabel.top, 3);

    Canvas normal(7, 7, kFace);
    DrawPushButtonFace(normal.Dc(), RECT{0, 0, 7, 7}, false, true);
    EXPECT_TRUE(MatchesPicture(
        normal.Pixels(),
        {"#######", "#wwww##", "#wlls##", "#wlfs##", "#wsss##", "#######", "#######"}, kColors))
        << "default: a black ring around the raised bevel";
}

TEST(ClassicLook, CheckMark) {
    Canvas c(7, 7, kFace);
    DrawCheckMark(c.Dc(), POINT{0, 0}, RGB(0, 0, 0));
    // Each of the seven columns holds three black pixels, which gives the 21 that the check box
    // test counts.
    EXPECT_TRUE(MatchesPicture(
        c.Pixels(), {"ffffff#", "fffff##", "#fff###", "##f###f", "#####ff", "f###fff", "ff#ffff"},
        kColors));
}

TEST(ClassicLook, CheckBoxWellInsideAndMark) {
    // Covers 2 to 10 in both directions, the 9 × 9 = 81 pixels within the two border rings.
    auto CountInside = [](Canvas& c, COLORREF cr) {
        INT n = 0;
        for (INT y = 2; y < 11; ++y)
            for (INT x = 2; x < 11; ++x)
                n += c.At(x, y) == cr;
        return n;
    };
    Canvas checked(13, 13, kFace);
    DrawCheckBox(checked.Dc(), POINT{0, 0}, true, false, true);
    EXPECT_EQ(checked.At(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(checked.At(12, 12), RGB(255, 255, 255));
    EXPECT_EQ(checked.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(checked.At(11, 11), RGB(223, 223, 223));
    EXPECT_EQ(CountInside(checked, RGB(0, 0, 0)), 21);
    EXPECT_EQ(CountInside(checked, RGB(255, 255, 255)), 81 - 21);

    Canvas disabled(13, 13, kFace);
    DrawCheckBox(disabled.Dc(), POINT{0, 0}, true, false, false);
    EXPECT_EQ(CountInside(disabled, GetSysColor(COLOR_GRAYTEXT)), 21);
    EXPECT_EQ(CountInside(disabled, kFace), 81 - 21);

    Canvas pushed(13, 13, kFace);
    DrawCheckBox(pushed.Dc(), POINT{0, 0}, false, true, true);
    EXPECT_EQ(CountInside(pushed, kFace), 81);
}

TEST(ClassicLook, GroupFrameLeavesTheCaptionOut) {
    Canvas c(8, 6, kFace);
    // The top line lies at row 2, half of the 4 passed, and the gap 2..5 keeps columns 2, 3 and 4
    // open. The white rectangle is the grey one moved by (1, 1), so the gap has to interrupt both.
    DrawGroupFrame(c.Dc(), RECT{0, 0, 8, 6}, 4, 2, 5);
    EXPECT_TRUE(MatchesPicture(
        c.Pixels(), {"ffffffff", "ffffffff", "ssfffssw", "swfffwsw", "sssssssw", "wwwwwwww"},
        kColors));
    RECT rcClip;
    GetClipBox(c.Dc(), &rcClip);
    EXPECT_EQ(rcClip.right, 8) << "the clip is the caller's again";
}

} // namespace
