// BUTTON: the state machine of each kind driven by real input on the headless screen,
// then a few pixels of its look.
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

// The usual control id. A second button in the same test takes the next number, so their
// notifications can be told apart.
constexpr UINT kId = 40;
constexpr COLORREF kFace = RGB(192, 192, 192);

// A copy of the fields of one DRAWITEMSTRUCT. The structure belongs to the sender and is valid
// only while WM_DRAWITEM is handled, so its pointer must not be kept.
struct DrawRecord {
    UINT uAction = 0;
    UINT uState = 0;
    UINT uType = 0;
    UINT uId = 0;
    HWND hItem;
    RECT rcItem{};
};

// Puts each button in one visible frame, which as the parent receives its WM_COMMAND and
// WM_DRAWITEM messages. Tests drive the button through the screen's mouse and keyboard or by
// direct messages, then read its state, the frame's messages or the pixels.
class ButtonTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 300, 200});
        PaintWith(hFrame, kWhite);
        screen.Flush();
    }

    // The rectangle holds edges in the frame's client coordinates, while CreateWindowExA wants a
    // width and a height: the default makes a button of 80 by 24. For a child window the menu
    // argument carries the control id.
    HWND Make(DWORD dwKind, LPCSTR pszText = "Apply", RECT rc = {20, 20, 100, 44}, UINT uId = kId) {
        HWND hButton = CreateWindowExA(
            0, "Button", pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwKind, rc.left, rc.top,
            rc.right - rc.left, rc.bottom - rc.top, hFrame, HMENU(uId), HINSTANCE(), nullptr);
        screen.Flush();
        return hButton;
    }

    // A point of the button in screen coordinates.
    POINT ToScreen(HWND hButton, INT x, INT y) {
        POINT pt{x, y};
        ClientToScreen(hButton, &pt);
        return pt;
    }
    POINT Centre(HWND hButton) {
        // A client rectangle starts at 0, 0, so half of right and bottom is the middle: 40, 12 for
        // the default size.
        RECT rc;
        GetClientRect(hButton, &rc);
        return ToScreen(hButton, rc.right / 2, rc.bottom / 2);
    }
    void ClickOn(HWND hButton) {
        POINT pt = Centre(hButton);
        screen.Click(pt.x, pt.y);
    }

    // BN_CLICKED notifications the frame received from the button.
    INT Clicks(HWND hButton) const {
        INT n = 0;
        // Id, notification code and window handle must all match. The count covers all messages
        // recorded so far, so a test that clicks twice expects 2 after the second click.
        for (const Message& m : windows.MessagesOf(hFrame, WM_COMMAND))
            n += LOWORD(m.wParam) == GetDlgCtrlID(hButton) && HIWORD(m.wParam) == BN_CLICKED &&
                 m.lParam == static_cast<LPARAM>(hButton.value);
        return n;
    }
    // How many pixels of the rectangle (the button's client coordinates) have the colour.
    INT CountIn(HWND hButton, RECT rc, COLORREF cr) {
        gyro::gfx::Surface pixels = screen.ComposeScreen();
        POINT origin = ToScreen(hButton, 0, 0);
        INT n = 0;
        // Right and bottom are excluded, so a rectangle of 2, 5, 11, 14 covers 9 by 9 pixels.
        for (INT y = rc.top; y < rc.bottom; ++y)
            for (INT x = rc.left; x < rc.right; ++x)
                n += gyro::gfx::ToColorRef(pixels.GetPixel(origin.x + x, origin.y + y)) == cr;
        return n;
    }
    LRESULT Get(HWND hButton, UINT uMsg) { return SendMessageA(hButton, uMsg, 0, 0); }
    // BM_GETSTATE packs the check, pushed and focus bits into one answer, so the pushed bit has to
    // be masked out.
    bool IsPushed(HWND hButton) { return (Get(hButton, BM_GETSTATE) & BST_PUSHED) != 0; }

    // The frame records every WM_DRAWITEM while the record is valid.
    std::vector<DrawRecord>& RecordDrawing(COLORREF crFill = kBlue) {
        windows.On(
            hFrame,
            [this, crFill](HWND, UINT uMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                // An empty result leaves all other messages to the frame's usual handling.
                if (uMsg != WM_DRAWITEM)
                    return std::nullopt;
                const auto* pDis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                draws.push_back(DrawRecord{pDis->itemAction, pDis->itemState, pDis->CtlType,
                                           pDis->CtlID, pDis->hwndItem, pDis->rcItem});
                // Requests for a focus or selection change are only logged; the fill belongs to a
                // full drawing.
                if (pDis->itemAction == ODA_DRAWENTIRE)
                    FillSolidRect(pDis->hDC, &pDis->rcItem, crFill);
                return TRUE;
            });
        // This refers to the fixture's own list, so a caller sees later records arrive and can
        // clear it between steps.
        return draws;
    }

    HWND hFrame;
    std::vector<DrawRecord> draws;
};

// The rule: a two-state box takes any non-zero check value as checked, so BM_GETCHECK
// answers 0 or 1 whatever BM_SETCHECK was given. Setting the check notifies nobody.
TEST_F(ButtonTest, TwoStateCheckBoxAnswersZeroOrOne) {
    HWND hBox = Make(BS_AUTOCHECKBOX, "Lock");
    struct Case {
        WPARAM wSet;
        LRESULT expected;
    };
    // BST_INDETERMINATE is 2, a state that a two-state box does not have, so it counts as checked
    // like 7 does. The zeros in between show that the box can also be cleared again.
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{BST_INDETERMINATE, 1}, Case{7, 1},
                   Case{0xFFFFFFFF, 1}, Case{BST_UNCHECKED, 0}}) {
        SendMessageA(hBox, BM_SETCHECK, c.wSet, 0);
        EXPECT_EQ(Get(hBox, BM_GETCHECK), c.expected) << c.wSet;
        // The low two bits of the state repeat the check; the mask drops the pushed and focus
        // bits.
        EXPECT_EQ(Get(hBox, BM_GETSTATE) & 3, c.expected) << c.wSet;
    }
    EXPECT_EQ(Clicks(hBox), 0);
    HWND hPush = Make(BS_PUSHBUTTON, "OK", {20, 60, 100, 84}, kId + 1);
    SendMessageA(hPush, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Get(hPush, BM_GETCHECK), 0) << "a push button has no check";
}

TEST_F(ButtonTest, AClickChecksTheAutoBoxBeforeItNotifiesOnce) {
    HWND hBox = Make(BS_AUTOCHECKBOX, "Lock");
    // No check state is -1, so a later 1 proves that the handler ran and what it saw.
    LRESULT checkSeen = -1;
    windows.On(hFrame, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The check is read while the notification is being handled, because a parent does so to
        // learn the new state. A box that notified first would still answer 0 here.
        if (uMsg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            checkSeen = Get(hBox, BM_GETCHECK);
        return std::nullopt;
    });
    ClickOn(hBox);
    EXPECT_EQ(Clicks(hBox), 1);
    EXPECT_EQ(checkSeen, 1);
    EXPECT_EQ(GetFocus(), hBox) << "a click gives the button the focus";
    EXPECT_EQ(GetCapture(), HWND()) << "and the capture back";
    // The second click toggles the box back, and it notifies just as the first did.
    ClickOn(hBox);
    EXPECT_EQ(Get(hBox, BM_GETCHECK), 0);
    EXPECT_EQ(Clicks(hBox), 2);

    HWND hManual = Make(BS_CHECKBOX, "Manual", {20, 60, 100, 84}, kId + 1);
    ClickOn(hManual);
    EXPECT_EQ(Clicks(hManual), 1);
    EXPECT_EQ(Get(hManual, BM_GETCHECK), 0) << "a plain check box leaves the check to its owner";
}

TEST_F(ButtonTest, PressTrackingFollowsThePointerAndClicksOnlyInside) {
    HWND hButton = Make(BS_PUSHBUTTON);
    POINT in = Centre(hButton);
    // This point is far outside the 80 by 24 button but still over the frame, so only the capture
    // lets the button follow the pointer there.
    POINT out = ToScreen(hButton, 200, 100);

    screen.MouseDown(in.x, in.y);
    EXPECT_TRUE(IsPushed(hButton));
    EXPECT_EQ(GetCapture(), hButton);
    screen.MouseMove(out.x, out.y);
    EXPECT_FALSE(IsPushed(hButton)) << "outside it looks released";
    EXPECT_EQ(GetCapture(), hButton) << "but keeps tracking";
    screen.MouseMove(in.x, in.y);
    EXPECT_TRUE(IsPushed(hButton));
    screen.MouseMove(out.x, out.y);
    screen.MouseUp(out.x, out.y);
    EXPECT_EQ(Clicks(hButton), 0) << "released outside: no click";
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_FALSE(IsPushed(hButton));

    // A complete press after the abandoned one shows that no tracking state was left behind.
    screen.MouseDown(in.x, in.y);
    screen.MouseUp(in.x, in.y);
    EXPECT_EQ(Clicks(hButton), 1) << "released inside: one click";
}

TEST_F(ButtonTest, SpaceDownPushesAndSpaceUpClicks) {
    HWND hButton = Make(BS_DEFPUSHBUTTON);
    SetFocus(hButton);
    screen.KeyDown(VK_SPACE);
    EXPECT_TRUE(IsPushed(hButton));
    EXPECT_EQ(Clicks(hButton), 0);
    // The repeated key-down must not count as another press: one release gives one click.
    screen.KeyDown(VK_SPACE); // auto-repeat
    screen.KeyUp(VK_SPACE);
    EXPECT_FALSE(IsPushed(hButton));
    EXPECT_EQ(Clicks(hButton), 1);
    // Return does not click the button, and the Space release after it has no press of its own, so
    // the count stays at 1.
    screen.Key(VK_RETURN);
    screen.KeyUp(VK_SPACE);
    EXPECT_EQ(Clicks(hButton), 1) << "only a Space that pushed it clicks";
    EXPECT_EQ(GetCapture(), HWND()) << "the keyboard never takes the capture";
}

TEST_F(ButtonTest, LosingTheFocusOrTheCaptureEndsTrackingWithoutAClick) {
    HWND hButton = Make(BS_PUSHBUTTON);
    HWND hOther = Make(BS_PUSHBUTTON, "Other", {20, 60, 100, 84}, kId + 1);
    POINT in = Centre(hButton);

    screen.MouseDown(in.x, in.y);
    // The focus moves away while the mouse button is still down. The release that follows is over
    // the button, but the button no longer tracks it.
    SetFocus(hOther);
    EXPECT_FALSE(IsPushed(hButton));
    EXPECT_EQ(GetCapture(), HWND()) << "it gives back the capture it held";
    screen.MouseUp(in.x, in.y);
    EXPECT_EQ(Clicks(hButton), 0);

    SetFocus(hButton);
    // The same with the keyboard: the release goes to the other button, which Space never pushed.
    screen.KeyDown(VK_SPACE);
    SetFocus(hOther);
    screen.KeyUp(VK_SPACE);
    EXPECT_EQ(Clicks(hButton), 0);
    EXPECT_FALSE(IsPushed(hButton));

    // Another window takes the capture while the button tracks: it stops and leaves the
    // capture where it is, also when the release comes.
    HWND hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {200, 150, 260, 190}, hFrame);
    screen.MouseDown(in.x, in.y);
    // Windows tells the old holder that it lost the capture, and the button must drop its pushed
    // look then, without waiting for the release.
    SetCapture(hPopup);
    EXPECT_FALSE(IsPushed(hButton));
    screen.MouseUp(in.x, in.y);
    EXPECT_EQ(GetCapture(), hPopup);
    EXPECT_EQ(Clicks(hButton), 0);
}

// As the colour button does: the click opens a pop-up that takes the capture, and the
// pop-up must still hold it when the button is done with the release.
TEST_F(ButtonTest, APopUpOpenedByTheClickKeepsTheCapture) {
    HWND hButton = Make(BS_OWNERDRAW);
    RecordDrawing();
    HWND hPopup;
    windows.On(hFrame, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Drawing requests are answered without painting, since only the capture matters here.
        if (uMsg == WM_DRAWITEM)
            return TRUE;
        if (uMsg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            // The pop-up starts at x 120, to the right of the button, and takes the capture from
            // within the notification. If the button released the capture after notifying, it
            // would take it from the pop-up.
            hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {120, 20, 220, 120}, hFrame);
            SetCapture(hPopup);
        }
        return std::nullopt;
    });
    ClickOn(hButton);
    EXPECT_EQ(Clicks(hButton), 1);
    ASSERT_TRUE(hPopup);
    EXPECT_EQ(GetCapture(), hPopup);
    // This point lies in the pop-up and outside the button.
    screen.Click(150, 50);
    EXPECT_FALSE(windows.MessagesOf(hPopup, WM_LBUTTONDOWN).empty()) << "the pop-up gets the mouse";
}

// The owner-drawn button's own handler may act on the release before the default: it
// sees BST_PUSHED and its capture then, as the colour button relies on.
TEST_F(ButtonTest, ASubclassSeesThePushedStateAndTheCaptureAtTheRelease) {
    HWND hButton = Make(BS_OWNERDRAW);
    RecordDrawing();
    // A window procedure is a plain function pointer, so the lambda can capture nothing and shares
    // its results through statics.
    static WNDPROC s_pfnOld = nullptr;
    static LRESULT s_state = 0;
    static HWND s_hCapture;
    // The call returns the former procedure, to which the lambda passes each message on.
    s_pfnOld = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        hButton, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND h, UINT u, WPARAM w, LPARAM l) -> LRESULT {
            // State and capture are read before the old procedure runs, because its handling of
            // the release ends both.
            if (u == WM_LBUTTONUP) {
                s_state = SendMessageA(h, BM_GETSTATE, 0, 0);
                s_hCapture = GetCapture();
            }
            return CallWindowProcA(s_pfnOld, h, u, w, l);
        })));
    ClickOn(hButton);
    EXPECT_TRUE(s_state & BST_PUSHED);
    EXPECT_TRUE(s_state & BST_FOCUS);
    EXPECT_EQ(s_hCapture, hButton);
    EXPECT_EQ(Clicks(hButton), 1);
}

TEST_F(ButtonTest, SetStateGivesThePushedLookWithoutAClick) {
    HWND hButton = Make(BS_PUSHBUTTON);
    SendMessageA(hButton, BM_SETSTATE, TRUE, 0);
    // The comparison is exact, so it also shows that neither the focus nor a check bit came with
    // the pushed state.
    EXPECT_EQ(Get(hButton, BM_GETSTATE), BST_PUSHED);
    SendMessageA(hButton, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(Get(hButton, BM_GETSTATE), 0);
    SetFocus(hButton);
    EXPECT_EQ(Get(hButton, BM_GETSTATE), BST_FOCUS);
    EXPECT_EQ(Clicks(hButton), 0);
}

TEST_F(ButtonTest, OwnerDrawTellsTheParentWhatToDrawAndInWhichState) {
    HWND hButton = Make(BS_OWNERDRAW, "", {20, 20, 60, 40});
    std::vector<DrawRecord>& log = RecordDrawing();
    // A full redraw of an idle button is asked for, so the state must be 0: neither focused,
    // selected nor disabled.
    InvalidateRect(hButton, nullptr, TRUE);
    screen.Flush();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().uAction, ODA_DRAWENTIRE);
    EXPECT_EQ(log.back().uState, 0u);
    EXPECT_EQ(log.back().uType, ODT_BUTTON);
    EXPECT_EQ(log.back().uId, kId);
    EXPECT_EQ(log.back().hItem, hButton);
    // The rectangle is in the button's own client coordinates: edges 20 to 60 and 20 to 40 become
    // a size of 40 by 20.
    EXPECT_EQ(log.back().rcItem.right, 40);
    EXPECT_EQ(log.back().rcItem.bottom, 20);
    EXPECT_EQ(At(ToScreen(hButton, 10, 10).x, ToScreen(hButton, 10, 10).y), kBlue)
        << "its drawing reaches the screen";

    log.clear();
    POINT pt = Centre(hButton);
    screen.MouseDown(pt.x, pt.y);
    // The press first moves the focus and then pushes the button, so the second request carries
    // both flags.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].uAction, ODA_FOCUS);
    EXPECT_EQ(log[0].uState, ODS_FOCUS);
    EXPECT_EQ(log[1].uAction, ODA_SELECT);
    EXPECT_EQ(log[1].uState, ODS_FOCUS | ODS_SELECTED);
    screen.MouseUp(pt.x, pt.y);
    EXPECT_EQ(log.back().uAction, ODA_SELECT);
    EXPECT_EQ(log.back().uState, ODS_FOCUS);

    log.clear();
    // No Flush comes before the check, so the loss of focus has to send its request at once and
    // not wait for a paint.
    SetFocus(hFrame);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].uAction, ODA_FOCUS);
    EXPECT_EQ(log[0].uState, 0u) << "losing the focus: ODA_FOCUS without ODS_FOCUS";

    log.clear();
    // Disabling changes the whole look, so it asks for a full drawing and not for a partial one.
    EnableWindow(hButton, FALSE);
    screen.Flush();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().uAction, ODA_DRAWENTIRE);
    EXPECT_EQ(log.back().uState, ODS_DISABLED);
}

TEST_F(ButtonTest, DialogCodesAndStyleChanges) {
    struct Case {
        DWORD dwKind;
        LRESULT code;
    };
    // The dialog manager reads these codes to find the default button. Only the two push kinds and
    // the owner-drawn one carry a default or non-default flag; check boxes are plain buttons, and
    // a group box counts as static text.
    for (Case c :
         {Case{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
          Case{BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
          Case{BS_AUTOCHECKBOX, DLGC_BUTTON}, Case{BS_CHECKBOX, DLGC_BUTTON},
          Case{BS_GROUPBOX, DLGC_STATIC}, Case{BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}}) {
        HWND hButton = Make(c.dwKind);
        EXPECT_EQ(Get(hButton, WM_GETDLGCODE), c.code) << c.dwKind;
        DestroyWindow(hButton);
    }
    HWND hButton = Make(BS_DEFPUSHBUTTON);
    // The first argument is the new kind and the second asks for a redraw. The style bits outside
    // the kind must survive, or the button would stop being a child or a tab stop.
    SendMessageA(hButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(Get(hButton, WM_GETDLGCODE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hButton, GWL_STYLE)) & (WS_CHILD | WS_TABSTOP),
              WS_CHILD | WS_TABSTOP)
        << "only the kind changes";
}

TEST_F(ButtonTest, GroupBoxesTakeNoClicksNoKeysAndNoFocus) {
    HWND hGroup = Make(BS_GROUPBOX, "Rotation", {10, 10, 200, 120});
    ClickOn(hGroup);
    // The keys are sent straight to the box, because it never has the focus and typed input would
    // not reach it.
    SendMessageA(hGroup, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(hGroup, WM_KEYUP, VK_SPACE, 0);
    SendMessageA(hGroup, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(hGroup), 0);
    EXPECT_NE(GetFocus(), hGroup);
}

// BM_CLICK is how a mnemonic or the dialog manager clicks a button.
TEST_F(ButtonTest, BmClickIsAClickOfAnEnabledButton) {
    HWND hBox = Make(BS_AUTOCHECKBOX, "&Lock");
    SendMessageA(hBox, BM_CLICK, 0, 0);
    EXPECT_EQ(Get(hBox, BM_GETCHECK), 1);
    EXPECT_EQ(Clicks(hBox), 1);
    // Disabling a window blocks mouse and keyboard input but not a message sent to it, so the
    // button has to check this itself. A click let through would turn the check back to 0.
    EnableWindow(hBox, FALSE);
    SendMessageA(hBox, BM_CLICK, 0, 0);
    EXPECT_EQ(Get(hBox, BM_GETCHECK), 1);
    EXPECT_EQ(Clicks(hBox), 1);
}

TEST_F(ButtonTest, FontAndControlColoursComeFromTheParent) {
    HWND hBox = Make(BS_AUTOCHECKBOX, "Lock");
    HFONT hFont = CreateFontA(20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    SendMessageA(hBox, WM_SETFONT, HGDIOBJ(hFont).value, TRUE);
    EXPECT_EQ(Get(hBox, WM_GETFONT), static_cast<LRESULT>(HGDIOBJ(hFont).value));

    HBRUSH hRed = CreateSolidBrush(kRed);
    windows.On(hFrame,
               [&](HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                   // The message names the control in lParam and its device context in wParam.
                   // Other controls keep their usual colours.
                   if (uMsg != WM_CTLCOLORSTATIC || lParam != static_cast<LPARAM>(hBox.value))
                       return std::nullopt;
                   SetTextColor(HDC(static_cast<std::uint32_t>(wParam)), kBlue);
                   // The returned brush paints the background, while the text colour was set on
                   // the device context.
                   return static_cast<LRESULT>(HGDIOBJ(hRed).value);
               });
    InvalidateRect(hBox, nullptr, TRUE);
    screen.Flush();
    // The point is near the top right corner of the 80 by 24 box, away from the short label, so
    // only background can be there.
    POINT pt = ToScreen(hBox, 78, 2);
    EXPECT_EQ(At(pt.x, pt.y), kRed) << "the background in the parent's brush";
    // The area starts to the right of the check mark. The limit is loose because the number of
    // text pixels depends on the font.
    EXPECT_GT(CountIn(hBox, RECT{17, 0, 60, 24}, kBlue), 10) << "the text in the parent's colour";
    // The box goes first, since it still uses the font.
    DestroyWindow(hBox);
    DeleteObject(hFont);
    DeleteObject(hRed);
}

// The look, a few pixels: the bevel of a released and a pushed button, the default
// button's ring, the mark of a checked box, the focus mark, the disabled label.
TEST_F(ButtonTest, LookOfPushButtons) {
    // An empty label keeps text away from the sampled pixels. The button is 40 by 20, so its last
    // pixel is 39, 19.
    HWND hButton = Make(BS_PUSHBUTTON, "", {20, 20, 60, 40});
    POINT tl = ToScreen(hButton, 0, 0);
    POINT br = ToScreen(hButton, 39, 19);
    POINT inside = ToScreen(hButton, 10, 10);
    EXPECT_EQ(At(tl.x, tl.y), kWhite) << "released: highlight at the top left";
    EXPECT_EQ(At(br.x, br.y), RGB(0, 0, 0));
    EXPECT_EQ(At(inside.x, inside.y), kFace);

    SendMessageA(hButton, BM_SETSTATE, TRUE, 0);
    screen.Flush();
    EXPECT_EQ(At(tl.x, tl.y), RGB(0, 0, 0)) << "pushed: a dark ring";
    POINT ring = ToScreen(hButton, 1, 1);
    EXPECT_EQ(At(ring.x, ring.y), RGB(128, 128, 128)) << "then a flat shadow ring";

    SendMessageA(hButton, BM_SETSTATE, FALSE, 0);
    // The default ring takes the outermost pixels, so the bevel that began at 0, 0 now begins at
    // 1, 1.
    SendMessageA(hButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    screen.Flush();
    EXPECT_EQ(At(tl.x, tl.y), RGB(0, 0, 0)) << "default: a black ring";
    POINT bevel = ToScreen(hButton, 1, 1);
    EXPECT_EQ(At(bevel.x, bevel.y), kWhite) << "around the raised bevel";

    SetFocus(hButton);
    screen.Flush();
    POINT focus = ToScreen(hButton, 4, 4);
    // Inverting the face grey gives 255 - 192 = 63 in each channel.
    EXPECT_EQ(At(focus.x, focus.y), RGB(63, 63, 63)) << "the focus mark inverts the face";
    SetFocus(hFrame);
    screen.Flush();
    // When the focus goes, the mark must vanish without a trace and leave the plain face.
    EXPECT_EQ(At(focus.x, focus.y), kFace);
}

TEST_F(ButtonTest, LookOfCheckBoxesAndDisabledLabels) {
    HWND hBox = Make(BS_AUTOCHECKBOX, "Lock up vector", {20, 20, 160, 40});
    // The first area is the 9 by 9 inside of the check square and the second is the label, so the
    // black of the mark and of the text are counted apart.
    auto CountInBox = [&](COLORREF cr) { return CountIn(hBox, RECT{2, 5, 11, 14}, cr); };
    auto CountInLabel = [&](COLORREF cr) { return CountIn(hBox, RECT{17, 0, 140, 20}, cr); };
    EXPECT_EQ(CountInBox(RGB(0, 0, 0)), 0);
    EXPECT_GT(CountInLabel(RGB(0, 0, 0)), 20) << "enabled: black text";
    ClickOn(hBox);
    screen.Flush();
    // The count can be exact because the mark, unlike the label, does not depend on a font.
    EXPECT_EQ(CountInBox(RGB(0, 0, 0)), 21) << "checked: the mark";

    EnableWindow(hBox, FALSE);
    screen.Flush();
    // The same 21 pixels turn grey: disabling changes the colour of the mark and not its shape.
    EXPECT_EQ(CountInBox(RGB(128, 128, 128)), 21) << "disabled: a grey mark";
    EXPECT_EQ(CountInLabel(RGB(0, 0, 0)), 0) << "and embossed text";
    // Embossed text is drawn in grey with a white edge, so both colours must appear where the
    // black text was.
    EXPECT_GT(CountInLabel(RGB(128, 128, 128)), 20);
    EXPECT_GT(CountInLabel(kWhite), 20);
}

} // namespace
