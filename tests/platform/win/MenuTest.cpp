/*
 * Checks loading, editing and tracking of menus, first as context menus and then as a frame's menu
 * bar. Tracking blocks until the menu closes, so a test queues its input with screen.WhenIdle
 * beforehand; the callbacks run in order from inside the menu's own loop, and what they see is
 * carried out in locals. Pop-ups are found by walking the top-level windows, and points in them
 * are worked out from the pop-up's height. The second fixture builds on the first, hands the menu
 * to the frame and records which pop-ups open.
 */
#include "WinTestSupport.h"

#include <cstring>
#include <functional>
#include <string>

using namespace gyro::wintest;

namespace {

constexpr UINT kOpen = 300;
constexpr UINT kSave = 301;
constexpr UINT kFirst = 310;
constexpr UINT kGrid = 320;
constexpr UINT kRuler = 321;

class MenuTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 300, 200});
        hMenu = LoadMenuA(TestModule(), 102);
        ASSERT_TRUE(hMenu);
        hFile = GetSubMenu(hMenu, 0);
    }
    void TearDown() override {
        // A menu set on the frame is destroyed along with the frame, and a test may have destroyed
        // hMenu itself, so this is left to a menu that is alive and unattached.
        if (IsMenu(hMenu) && !GetMenu(hFrame))
            DestroyMenu(hMenu);
    }

    // The open pop-up menus, topmost first.
    static std::vector<HWND> Popups() {
        std::vector<HWND> popups;
        // A null parent makes GetTopWindow start with the topmost top-level window, so an open
        // submenu comes before the menu it was opened from: with two open, element 0 is the
        // submenu.
        for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char name[32];
            GetClassNameA(h, name, sizeof name);
            if (std::strcmp(name, "GyroMenuPopup") == 0 && IsWindowVisible(h))
                popups.push_back(h);
        }
        return popups;
    }

    // The screen centre of item n of a pop-up showing Open, a separator, Save, Recent.
    static POINT FileItem(HWND hPopup, INT n) {
        RECT rc;
        GetClientRect(hPopup, &rc);
        // The separator is 9 pixels high and the other three items share the rest. With a client
        // height of 69, iItem is 20, the tops are 0, 20, 29 and 49 and the points lie at y 10, 24,
        // 39 and 59. This holds for the four-item menu, so a point has to be taken before the menu
        // grows.
        INT iItem = (rc.bottom - 9) / 3;
        INT tops[] = {0, iItem, iItem + 9, 2 * iItem + 9};
        POINT pt{rc.right / 2, tops[n] + (n == 1 ? 4 : iItem / 2)};
        ClientToScreen(hPopup, &pt);
        return pt;
    }

    std::vector<WPARAM> Commands() {
        // A choice made without TPM_RETURNCMD is posted, so the queue has to be emptied before its
        // WM_COMMAND is in the log.
        screen.Flush();
        std::vector<WPARAM> commands;
        for (const Message& m : windows.MessagesOf(hFrame, WM_COMMAND))
            commands.push_back(LOWORD(m.wParam));
        return commands;
    }

    // A point of item n's background: left of the check column, above a separator's line.
    static POINT Background(HWND hPopup, INT n) {
        POINT ptLeft{2, 0};
        ClientToScreen(hPopup, &ptLeft);
        // The separator's point ends up 4 - 3 = 1 pixel below its top edge. The other items keep
        // their middle, where x 2 alone is enough to stay clear of mark and text.
        return POINT{ptLeft.x, FileItem(hPopup, n).y - (n == 1 ? 3 : 0)};
    }

    void MoveTo(HWND hPopup, INT n) {
        POINT pt = FileItem(hPopup, n);
        screen.MouseMove(pt.x, pt.y);
    }

    UINT Track(UINT uFlags = TPM_RETURNCMD) {
        return static_cast<UINT>(TrackPopupMenu(hFile, uFlags, 100, 50, 0, hFrame, nullptr));
    }

    HWND hFrame;
    HMENU hMenu;
    HMENU hFile;
};

TEST_F(MenuTest, AMenuResourceBecomesPopupsItemsAndSeparators) {
    EXPECT_EQ(GetMenuItemCount(hMenu), 2);
    EXPECT_EQ(GetMenuItemCount(hFile), 4);
    EXPECT_EQ(GetMenuItemID(hFile, 0), kOpen);
    EXPECT_EQ(GetMenuState(hFile, 1, MF_BYPOSITION), MF_SEPARATOR);
    // An item that opens a pop-up has no command id and answers with -1. Its state carries that
    // pop-up's item count in the high byte, here 1.
    EXPECT_EQ(GetMenuItemID(hFile, 3), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(hFile, 3, MF_BYPOSITION), MF_POPUP | (1u << 8));
    char text[16];
    EXPECT_EQ(GetMenuStringA(hMenu, 1, text, sizeof text, MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "&View");
    // A lookup by command goes down into nested pop-ups: kFirst sits in the submenu of hFile's
    // last item.
    EXPECT_EQ(GetMenuStringA(hMenu, kFirst, text, sizeof text, MF_BYCOMMAND), 6);
    EXPECT_STREQ(text, "&First");
}

TEST_F(MenuTest, MenuDataThatDoesNotParseLoadsNoMenu) {
    for (UINT id : {81u, 82u, 85u, 999u}) {
        EXPECT_FALSE(LoadMenuA(TestModule(), id)) << id;
    }
    EXPECT_FALSE(LoadMenuA(HMODULE(0xFFFFFF), 102));
}

TEST_F(MenuTest, ItemFlagsChangeByCommandOrPositionAndReportWhatTheyWere) {
    // The result is the state before the call, so the second call of a pair proves that the first
    // took effect. MF_BYCOMMAND is 0, which makes the calls further down that omit it lookups by
    // command as well.
    EXPECT_EQ(EnableMenuItem(hMenu, kFirst, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(hMenu, kFirst, MF_BYCOMMAND | MF_ENABLED),
              static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(hFile, 2, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(hMenu, kSave, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(hMenu, kSave, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(hMenu, 4242, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(hMenu, 4242, MF_CHECKED), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(hMenu, 9, MF_BYPOSITION), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemCount(HMENU(0x77777)), -1);
}

TEST_F(MenuTest, ItemsAreInsertedRemovedAndDeleted) {
    HMENU hPopup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(hPopup, MF_STRING, 900, "&Extra"));
    // The bar goes from File, View to File, Tools, View. RemoveMenu detaches Tools but leaves its
    // pop-up alive, so it can be appended again, now at position 2; DeleteMenu then destroys the
    // pop-up along with the item.
    ASSERT_TRUE(InsertMenuA(hMenu, 1, MF_BYPOSITION | MF_POPUP, hPopup.value, "&Tools"));
    ASSERT_TRUE(InsertMenuA(hMenu, kSave, MF_BYCOMMAND | MF_STRING, 899, "Save &as"));
    EXPECT_EQ(GetMenuItemID(hFile, 2), 899u);
    EXPECT_EQ(GetSubMenu(hMenu, 1), hPopup);
    ASSERT_TRUE(RemoveMenu(hMenu, 1, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(hPopup));
    ASSERT_TRUE(AppendMenuA(hMenu, MF_POPUP, hPopup.value, "&Tools"));
    ASSERT_TRUE(DeleteMenu(hMenu, 2, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(hPopup));
    EXPECT_FALSE(AppendMenuA(hMenu, MF_POPUP, hPopup.value, "gone"));
    DestroyMenu(hMenu);
    EXPECT_FALSE(IsMenu(hFile));
}

TEST_F(MenuTest, AMenuCannotBecomeItsOwnPopup) {
    EXPECT_FALSE(AppendMenuA(hFile, MF_POPUP, hFile.value, "Self"));
    // hFile's last submenu lies below hMenu, so hanging hMenu under it would close a ring. A
    // lookup by command that finds nothing visits the whole tree and would go round such a ring
    // without end.
    EXPECT_FALSE(AppendMenuA(GetSubMenu(hFile, 3), MF_POPUP, hMenu.value, "Loop"));
    EXPECT_EQ(GetMenuItemCount(hFile), 4);
    EXPECT_EQ(EnableMenuItem(hMenu, 4242, MF_GRAYED), -1); // the search still ends
}

TEST_F(MenuTest, AContextMenuAsksItsOwnerForFlagsThenReturnsTheClickedCommand) {
    // WM_INITMENUPOPUP comes before the pop-up is shown, so the greying is in force by the first
    // click.
    windows.On(hFrame, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_INITMENUPOPUP && HMENU(static_cast<std::uint32_t>(wParam)) == hFile)
            EnableMenuItem(hFile, kOpen, MF_GRAYED);
        return std::nullopt;
    });
    screen.WhenIdle([&] {
        ASSERT_EQ(Popups().size(), 1u);
        POINT ptOpen = FileItem(Popups()[0], 0);
        screen.Click(ptOpen.x, ptOpen.y); // disabled: the menu stays
    });
    screen.WhenIdle([&] {
        ASSERT_EQ(Popups().size(), 1u);
        POINT ptSave = FileItem(Popups()[0], 2);
        screen.Click(ptSave.x, ptSave.y);
    });
    EXPECT_EQ(Track(), kSave);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(GetCapture());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, WithoutReturnCommandTheChoiceIsPostedAsACommand) {
    screen.WhenIdle([&] {
        POINT pt = FileItem(Popups().at(0), 0);
        screen.Click(pt.x, pt.y);
    });
    EXPECT_TRUE(Track(0));
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kOpen});
}

// The owner may change the menu while it is tracked, here when an item is first
// selected by a release that no move came before.
TEST_F(MenuTest, TheOwnerMayGrowTheMenuWhileAnItemIsChosen) {
    windows.On(hFrame, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The closing WM_MENUSELECT has 0xFFFF in its high word and is let pass. The first
        // selection adds 60 items to the four, and the count test keeps later ones from adding
        // more. Tracking must still return kSave although the item list was enlarged while the
        // release was being handled.
        if (uMsg == WM_MENUSELECT && HIWORD(wParam) != 0xFFFF && GetMenuItemCount(hFile) < 64) {
            while (GetMenuItemCount(hFile) < 64)
                AppendMenuA(hFile, MF_STRING, kFirst + 40, "More");
        }
        return std::nullopt;
    });
    screen.WhenIdle([&] {
        POINT pt = FileItem(Popups().at(0), 2);
        screen.MouseUp(pt.x, pt.y);
    });
    EXPECT_EQ(Track(), kSave);
    EXPECT_EQ(GetMenuItemCount(hFile), 64);
}

TEST_F(MenuTest, APressOutsideTheMenuCancelsIt) {
    screen.WhenIdle([&] { screen.Click(5, 150); });
    EXPECT_EQ(Track(), 0u);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(windows.MessagesOf(hFrame, WM_LBUTTONDOWN).empty()); // the press is eaten
}

TEST_F(MenuTest, TheKeyboardMovesOverSeparatorsIntoSubmenusAndBack) {
    struct Case {
        std::vector<UINT> keys;
        UINT uExpected;
    } cases[] = {
        {{VK_DOWN, VK_DOWN, VK_RETURN}, kSave},
        {{VK_UP, VK_RIGHT, VK_RETURN}, kFirst},
        {{VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, kSave},
        {{VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE}, 0},
        {{'S'}, kSave},
        {{'R', 'F'}, kFirst},
    };
    // With nothing selected, Down starts at Open and Up at Recent, the last item. Right opens
    // Recent with kFirst selected; Left closes it and leaves Recent selected, so Up then reaches
    // Save. Escape closes one level at a time, hence two for a result of 0. Letters pick by
    // mnemonic: R opens Recent, F chooses kFirst.
    for (const Case& c : cases) {
        screen.WhenIdle([&] {
            for (UINT uKey : c.keys)
                screen.Key(uKey);
        });
        EXPECT_EQ(Track(), c.uExpected);
        EXPECT_TRUE(Popups().empty());
    }
}

TEST_F(MenuTest, PopupsNearTheScreenEdgeStayOnTheScreen) {
    RECT rcRoot{};
    RECT rcSub{};
    // The rectangles are read in a second callback, once these keys have opened the submenu, and
    // kept in locals because both windows are gone when tracking returns.
    screen.WhenIdle([&] {
        screen.Key(VK_UP);
        screen.Key(VK_RIGHT);
    });
    screen.WhenIdle([&] {
        std::vector<HWND> popups = Popups();
        ASSERT_EQ(popups.size(), 2u);
        GetWindowRect(popups[1], &rcRoot);
        GetWindowRect(popups[0], &rcSub);
        screen.Key(VK_ESCAPE);
        screen.Key(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenu(hFile, TPM_RETURNCMD, 630, 470, 0, hFrame, nullptr), 0);
    EXPECT_LE(rcRoot.right, 640);
    EXPECT_LE(rcRoot.bottom, 480);
    // Asked for at (630, 470) on a 640 by 480 screen, the menu has to move left and up, but its
    // left side must stay near the corner, beyond 400. The 3 pixels below allow the submenu a
    // slight overlap.
    EXPECT_GT(rcRoot.left, 400);
    EXPECT_LE(rcSub.right, rcRoot.left + 3); // the submenu opens to the left
}

TEST_F(MenuTest, TheSelectedItemIsHighlightedAndACheckedItemShowsItsMark) {
    CheckMenuItem(hFile, kSave, MF_CHECKED);
    COLORREF crSelected = 0;
    INT iMarkPixels = 0;
    screen.WhenIdle([&] { screen.Key(VK_DOWN); });
    screen.WhenIdle([&] {
        HWND hPopup = Popups().at(0);
        POINT ptOpen = FileItem(hPopup, 0);
        POINT ptSave = FileItem(hPopup, 2);
        gyro::gfx::Surface pixels = screen.ComposeScreen();
        crSelected = gyro::gfx::ToColorRef(pixels.GetPixel(ptOpen.x, ptOpen.y - 6));
        RECT rcPopup;
        GetWindowRect(hPopup, &rcPopup);
        for (INT x = rcPopup.left + 3; x < rcPopup.left + 19; ++x)
            for (INT y = ptSave.y - 6; y <= ptSave.y + 6; ++y)
                iMarkPixels +=
                    gyro::gfx::ToColorRef(pixels.GetPixel(x, y)) == GetSysColor(COLOR_MENUTEXT);
        screen.Key(VK_ESCAPE);
    });
    EXPECT_EQ(Track(), 0u);
    EXPECT_EQ(crSelected, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(iMarkPixels, 6);
}

// The pointer or the arrow keys highlight items, never the separator between Open and
// Save; the pointer on it leaves nothing highlighted.
TEST_F(MenuTest, ASeparatorIsNeverHighlighted) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        std::vector<INT> highlighted;
    } cases[] = {
        {"the pointer on Open", [&](HWND h) { MoveTo(h, 0); }, {0}},
        {"the pointer from Open to the separator",
         [&](HWND h) {
             MoveTo(h, 0);
             MoveTo(h, 1);
         },
         {}},
        {"a press on the separator",
         [&](HWND h) {
             MoveTo(h, 0);
             POINT pt = FileItem(h, 1);
             screen.Click(pt.x, pt.y);
         },
         {}},
        {"Down twice",
         [&](HWND) {
             screen.Key(VK_DOWN);
             screen.Key(VK_DOWN);
         },
         {2}},
        {"Up from Save",
         [&](HWND) {
             for (UINT uKey : {VK_DOWN, VK_DOWN, VK_UP})
                 screen.Key(uKey);
         },
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<INT> highlighted;
        // Acting and looking are separate callbacks, so the input has been handled and painted
        // before the screen is composed. One Escape is enough afterwards because no case opens the
        // submenu, and the press on the separator has to leave the menu open.
        screen.WhenIdle([&] { c.act(Popups().at(0)); });
        screen.WhenIdle([&] {
            HWND hPopup = Popups().at(0);
            gyro::gfx::Surface pixels = screen.ComposeScreen();
            for (INT n = 0; n < 4; ++n) {
                POINT pt = Background(hPopup, n);
                if (gyro::gfx::ToColorRef(pixels.GetPixel(pt.x, pt.y)) ==
                    GetSysColor(COLOR_HIGHLIGHT))
                    highlighted.push_back(n);
            }
            screen.Key(VK_ESCAPE);
        });
        EXPECT_EQ(Track(), 0u);
        EXPECT_EQ(highlighted, c.highlighted);
    }
}

class MenuBarTest : public MenuTest {
protected:
    void SetUp() override {
        // The base creates the frame and the menu used below. From SetMenu on the frame owns
        // hMenu, so the base TearDown leaves it alone. The handler gives no result of its own and
        // merely records pop-ups in the order they open.
        MenuTest::SetUp();
        ASSERT_TRUE(SetMenu(hFrame, hMenu));
        windows.On(hFrame,
                   [this](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                       if (uMsg == WM_INITMENUPOPUP)
                           opened.push_back(HMENU(static_cast<std::uint32_t>(wParam)));
                       return std::nullopt;
                   });
        screen.Flush();
    }

    // The messages of the E key that reached the window.
    std::vector<UINT> Typed(HWND hWnd) const {
        std::vector<UINT> typed;
        for (const Message& m : windows.Log())
            if (m.hWnd == hWnd &&
                (m.uMsg == WM_KEYDOWN || m.uMsg == WM_KEYUP || m.uMsg == WM_CHAR) &&
                (m.wParam == 'E' || m.wParam == 'e'))
                typed.push_back(m.uMsg);
        return typed;
    }

    std::vector<HMENU> opened;
};

TEST_F(MenuBarTest, TheBarTakesItsStripFromTheClientArea) {
    RECT rc;
    GetClientRect(hFrame, &rc);
    EXPECT_EQ(rc, (RECT{0, 0, 300, 200 - GetSystemMetrics(SM_CYMENU)}));
    std::vector<Message> sizes = windows.MessagesOf(hFrame, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(HIWORD(static_cast<DWORD>(sizes.back().lParam)), 200 - GetSystemMetrics(SM_CYMENU));
    POINT pt{0, 0};
    ClientToScreen(hFrame, &pt);
    EXPECT_EQ(pt.y, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(At(250, 5), GetSysColor(COLOR_MENU));
    EXPECT_EQ(GetMenu(hFrame), hMenu);
}

TEST_F(MenuBarTest, AClickOnTheBarOpensItsPopupAndAnItemSendsTheCommand) {
    screen.WhenIdle([&] {
        ASSERT_EQ(Popups().size(), 1u);
        RECT rc;
        GetWindowRect(Popups()[0], &rc);
        EXPECT_EQ(rc.left, 0);
        EXPECT_EQ(rc.top, GetSystemMetrics(SM_CYMENU));
        POINT pt = FileItem(Popups()[0], 0);
        screen.Click(pt.x, pt.y);
    });
    screen.Click(8, 8);
    EXPECT_EQ(opened, std::vector<HMENU>{hFile});
    EXPECT_EQ(windows.MessagesOf(hFrame, WM_INITMENU).size(), 1u);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{kOpen});
    EXPECT_TRUE(Popups().empty());
}

TEST_F(MenuBarTest, MovingAlongTheOpenBarSwitchesPopups) {
    screen.WhenIdle([&] { screen.MouseMove(60, 8); }); // over "&View"
    screen.WhenIdle([&] {
        screen.Click(150, 150); // outside: closes
    });
    screen.Click(8, 8);
    EXPECT_EQ(opened, (std::vector<HMENU>{hFile, GetSubMenu(hMenu, 1)}));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuBarTest, AltF10AndMnemonicsOpenTheBarFromTheKeyboard) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, hFrame, 1);
    SetFocus(hChild);
    // Alt alone selects the bar without opening anything; Right moves to View, and the rest
    // chooses kRuler there. Alt+F opens File directly, and letting Alt go afterwards does not
    // count as Alt alone. F10 also just selects the bar, so opened has two entries though menu
    // mode was entered three times.
    screen.WhenIdle([&] {
        for (UINT uKey : {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN})
            screen.Key(uKey);
    });
    screen.Key(VK_MENU); // pressed and released alone
    screen.WhenIdle([&] { screen.Key('O'); });
    screen.KeyDown(VK_MENU);
    screen.Key('F');
    screen.KeyUp(VK_MENU);
    screen.WhenIdle([&] { screen.Key(VK_ESCAPE); });
    screen.Key(VK_F10);
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{kRuler, kOpen}));
    EXPECT_EQ(opened, (std::vector<HMENU>{GetSubMenu(hMenu, 1), hFile}));
    EXPECT_EQ(GetFocus(), hChild);
}

// Escape from a drop-down leaves the bar highlighted for its mnemonics; anything else
// ends that mode at once, and a key that is no mnemonic goes on to the focus window.
TEST_F(MenuBarTest, AfterEscapeTheBarTakesItsMnemonicsAndAnythingElseEndsIt) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, hFrame, 1);
    HWND hOther = windows.Create(WS_CHILD | WS_VISIBLE, {60, 10, 100, 50}, hFrame, 2);
    struct Opener {
        const char* what;
        std::function<void()> open;
        std::function<void()> first; // inside the open drop-down
    } openers[] = {
        {"a click", [&] { screen.Click(8, 8); }, [&] { screen.Key(VK_ESCAPE); }},
        {"Alt+F",
         [&] {
             screen.KeyDown(VK_MENU);
             screen.Key('F');
         },
         [&] {
             // Alt is still down when the drop-down opens, so it is let go first; Escape would
             // otherwise be a key pressed with Alt.
             screen.KeyUp(VK_MENU);
             screen.Key(VK_ESCAPE);
         }},
    };
    struct Case {
        const char* what;
        std::function<void()> then; // in the bar's keyboard mode
        HWND hTyped;                // where the E typed next arrives
        std::vector<UINT> commands;
    } cases[] = {
        {"a second Escape", [&] { screen.Key(VK_ESCAPE); }, hChild, {}},
        {"a key that is no mnemonic", [] {}, hChild, {}},
        {"a click in the client area", [&] { screen.Click(30, 40); }, hChild, {}},
        {"the focus moving", [&] { SetFocus(hOther); }, hOther, {}},
        {"Alt", [&] { screen.Key(VK_MENU); }, hChild, {}},
        {"F10", [&] { screen.Key(VK_F10); }, hChild, {}},
        {"a mnemonic, then an item's",
         [&] {
             screen.Key('V');
             screen.Key('R');
         },
         hChild,
         {kRuler}},
    };
    // Two ways of opening times seven ways of ending make 14 passes. The focus is set anew in each
    // because one case leaves it on hOther, and the flush brings leftover messages into the log
    // before it is cleared.
    for (const Opener& o : openers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(o.what) + ", Escape, " + c.what);
            SetFocus(hChild);
            screen.Flush();
            windows.ClearLog();
            opened.clear();
            screen.WhenIdle(o.first);
            // Runs in the bar's keyboard mode, after the first callback has left the drop-down. E
            // is no mnemonic of File or View, so where nothing is done beforehand E itself ends
            // the mode and must still arrive in full.
            screen.WhenIdle([&] {
                c.then();
                screen.KeyDown('E');
                screen.Text("e");
                screen.KeyUp('E');
            });
            o.open();
            EXPECT_EQ(Typed(c.hTyped), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
            EXPECT_EQ(windows.MessagesOf(hFrame, WM_ENTERMENULOOP).size(), 1u);
            std::vector<HMENU> menus{hFile};
            if (!c.commands.empty())
                menus.push_back(GetSubMenu(hMenu, 1));
            EXPECT_EQ(opened, menus);
            EXPECT_EQ(Commands(), std::vector<WPARAM>(c.commands.begin(), c.commands.end()));
            EXPECT_TRUE(Popups().empty());
            EXPECT_FALSE(GetCapture());
        }
    }
}

// Alt pressed again leaves the bar; letting it go does not enter the bar anew.
TEST_F(MenuBarTest, AltPressedAgainEndsTheBarsKeyboardMode) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, hFrame, 1);
    SetFocus(hChild);
    // This press ends the mode from inside the menu loop and the release follows later. A second
    // WM_ENTERMENULOOP would mean that the release was taken for Alt pressed alone.
    screen.WhenIdle([&] { screen.KeyDown(VK_MENU); });
    screen.Key(VK_MENU);
    screen.KeyUp(VK_MENU);
    EXPECT_EQ(windows.MessagesOf(hFrame, WM_ENTERMENULOOP).size(), 1u);
    EXPECT_FALSE(GetCapture());
}

TEST_F(MenuBarTest, ALetterWithCtrlIsAShortcutNotAMnemonic) {
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, hFrame, 1);
    SetFocus(hChild);
    // Ctrl goes down inside the bar's keyboard mode, and F then reaches hChild instead of opening
    // File. The single WM_KEYDOWN below shows that Ctrl itself was not passed on; F10 is a system
    // key and is not counted.
    screen.WhenIdle([&] { screen.KeyDown(VK_CONTROL); });
    screen.WhenIdle([&] { screen.Key('F'); });
    screen.Key(VK_F10);
    screen.KeyUp(VK_CONTROL);
    EXPECT_TRUE(opened.empty());
    std::vector<Message> keys = windows.MessagesOf(hChild, WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, WPARAM('F'));
}

TEST_F(MenuBarTest, TheWindowDestroysItsMenuBar) {
    HMENU hBar = hMenu;
    DestroyWindow(hFrame);
    // The frame takes the bar and the pop-ups below it along, so the IsMenu check in TearDown is
    // what keeps hMenu from being destroyed twice.
    EXPECT_FALSE(IsMenu(hBar));
    EXPECT_FALSE(IsMenu(hFile));
}

} // namespace
