/*
 * Drives the SDL backend against a real X server: tests present pixels or push hand-made SDL
 * events, then check the pixels read back or the backend events that come out. The fixture's
 * window is 64 by 48 with its corner at (100, 80), so an expected screen point is the window point
 * plus that offset. Pushed events wait in SDL's queue until Drain pulls them through the backend,
 * so the pushes come first. At looks into the copy made by the last Read, so a new Read is needed
 * after each change. The start test stays outside the fixture because it must find no display.
 */
#include "SdlBackendFixture.h"
#include "XScreen.h"

#include <cstdlib>
#include <cstring>

namespace gyro::test {
namespace {

// Colours are 0x00RRGGBB. The comparisons are exact, so pixels read back must have a zero top byte
// as well.
constexpr DWORD kRed = 0x00FF0000;
constexpr DWORD kBlue = 0x000000FF;
constexpr DWORD kGrey = 0x00C0C0C0;

TEST(SdlBackendStart, ReportsAMissingDisplayInOneLine) {
    // Each of these could give SDL a display or force a driver, so all three have to go for the
    // start to fail.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string strError;
    EXPECT_EQ(SdlBackend::Create(strError), nullptr);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(strError.rfind("SDL: no display", 0), 0u) << strError;
    EXPECT_EQ(strError.find('\n'), std::string::npos);
}

TEST_F(SdlBackendTest, ShowsPresentedPixelsAndOnlyTheDirtyPartOfAnUpdate) {
    auto rgFirst = Image(64, 48, kRed);
    PresentAll(kFrame, rgFirst, 64, 48);
    Read(kFrame);
    EXPECT_EQ(m_szRead, (SIZE{64, 48}));
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(63, 47), kRed);

    // A wider stride and a dirty rectangle: only (8, 4)-(24, 12) may change.
    std::vector<DWORD> rgSecond(static_cast<std::size_t>(80 * 48), kBlue);
    // PixelView takes the data, width, height and stride, counted in pixels. With a stride of 80
    // row 4 starts at index 320, not at 256.
    m_pBackend->Present(kFrame, PixelView{rgSecond.data(), 64, 48, 80}, RECT{8, 4, 24, 12});
    Read(kFrame);
    // The right and bottom edges are exclusive: (23, 11) is the last pixel to change, while (24,
    // 11) and (23, 12) already lie outside.
    EXPECT_EQ(At(8, 4), kBlue);
    EXPECT_EQ(At(23, 11), kBlue);
    EXPECT_EQ(At(24, 11), kRed);
    EXPECT_EQ(At(23, 12), kRed);
    EXPECT_EQ(At(7, 4), kRed);
}

TEST_F(SdlBackendTest, ANewSizeIsShownWhole) {
    PresentAll(kFrame, Image(64, 48, kRed), 64, 48);
    m_pBackend->MoveTopLevel(kFrame, RECT{100, 80, 132, 104});
    auto rgSmall = Image(32, 24, kGrey);
    // Only a corner is said to be dirty, but a new size replaces everything.
    m_pBackend->Present(kFrame, PixelView{rgSmall.data(), 32, 24, 32}, RECT{0, 0, 1, 1});
    Read(kFrame);
    EXPECT_EQ(m_szRead, (SIZE{32, 24}));
    // (31, 23) is far from the dirty corner, so grey here shows that the whole image was taken.
    EXPECT_EQ(At(31, 23), kGrey);
}

// A window shown before it was painted (a tooltip, a message box) stays off the screen
// until its pixels come, and then appears with them.
TEST_F(SdlBackendTest, AWindowGoesOnTheScreenWithItsPixelsNeverBefore) {
    constexpr HWND kTip{8u};
    constexpr RECT kTipRect{300, 200, 340, 216};
    ASSERT_TRUE(m_pBackend->CreateTopLevel(kTip, kTipRect, WS_POPUP, kFrame));
    m_pBackend->ShowTopLevel(kTip, true);
    m_pBackend->Flush();
    EXPECT_EQ(SDL_GetWindowFlags(m_pBackend->GetSdlWindow(kTip)) & SDL_WINDOW_SHOWN, 0u);

    PresentAll(kTip, Image(40, 16, kRed), 40, 16);
    m_pBackend->Flush();
    EXPECT_NE(SDL_GetWindowFlags(m_pBackend->GetSdlWindow(kTip)) & SDL_WINDOW_SHOWN, 0u);
    ScreenImage screen;
    ASSERT_TRUE(ReadScreen(kTipRect, screen));
    // This image is addressed in screen coordinates: the first and last pixels of the 40 by 16
    // window are (300, 200) and (339, 215).
    EXPECT_EQ(screen.At(300, 200), kRed);
    EXPECT_EQ(screen.At(339, 215), kRed);
}

// A dialog that closes hands the keyboard back to the window it belongs to, also where
// no window manager does (the keyboard would go nowhere, and shortcuts with it).
TEST_F(SdlBackendTest, AClosedDialogGivesTheKeyboardBackToItsOwner) {
    // Focus changes come back from the X server some time after they are asked for. This polls for
    // about two seconds at most, 200 rounds of 10 ms, and drains in each round because SDL notices
    // the change only while events are being handled.
    auto waitForKeyboard = [this](HWND hWnd) {
        for (int i = 0; i < 200 && SDL_GetKeyboardFocus() != m_pBackend->GetSdlWindow(hWnd); ++i) {
            Drain();
            SDL_Delay(10);
        }
        return SDL_GetKeyboardFocus() == m_pBackend->GetSdlWindow(hWnd);
    };
    // The pixels come first because a window goes on the screen only with them, and X refuses the
    // focus to a window that is not viewable.
    PresentAll(kFrame, Image(64, 48, kRed), 64, 48);
    m_pBackend->Flush();
    SDL_SetWindowInputFocus(m_pBackend->GetSdlWindow(kFrame));
    ASSERT_TRUE(waitForKeyboard(kFrame));
    for (bool bDestroy : {false, true}) {
        constexpr HWND kDialog{9u};
        ASSERT_TRUE(m_pBackend->CreateTopLevel(kDialog, RECT{110, 90, 150, 120},
                                               WS_POPUP | WS_CAPTION, kFrame));
        m_pBackend->ShowTopLevel(kDialog, true);
        PresentAll(kDialog, Image(40, 30, kGrey), 40, 30);
        m_pBackend->Flush();
        SDL_SetWindowInputFocus(m_pBackend->GetSdlWindow(kDialog));
        ASSERT_TRUE(waitForKeyboard(kDialog));
        if (bDestroy) {
            m_pBackend->DestroyTopLevel(kDialog);
        } else {
            m_pBackend->ShowTopLevel(kDialog, false);
        }
        EXPECT_TRUE(waitForKeyboard(kFrame)) << (bDestroy ? "destroyed" : "hidden");
        // After the hidden round this frees the handle, which CreateTopLevel would otherwise
        // refuse in the next round. After the destroyed round it is a second destroy, which must
        // do nothing.
        m_pBackend->DestroyTopLevel(kDialog);
    }
}

TEST_F(SdlBackendTest, BadPresentsAreIgnored) {
    PresentAll(kFrame, Image(64, 48, kRed), 64, 48);
    auto rgBlue = Image(64, 48, kBlue);
    // In turn: no pixels, a stride of 10 that is shorter than the width of 64, a dirty rectangle
    // that ends at the window's corner and so covers none of it, and a handle that has no window.
    m_pBackend->Present(kFrame, PixelView{nullptr, 64, 48, 64}, RECT{0, 0, 64, 48});
    m_pBackend->Present(kFrame, PixelView{rgBlue.data(), 64, 48, 10}, RECT{0, 0, 64, 48});
    m_pBackend->Present(kFrame, PixelView{rgBlue.data(), 64, 48, 64}, RECT{-5, -5, 0, 0});
    m_pBackend->Present(HWND{99u}, PixelView{rgBlue.data(), 64, 48, 64}, RECT{0, 0, 64, 48});
    Read(kFrame);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(63, 47), kRed);
}

TEST_F(SdlBackendTest, PointerEventsArriveInScreenCoordinates) {
    Uint32 id = SdlId(kFrame);
    SDL_Event motion{};
    motion.motion = SDL_MouseMotionEvent{.type = SDL_MOUSEMOTION, .windowID = id, .x = 5, .y = 7};
    SDL_Event press{};
    press.button = SDL_MouseButtonEvent{
        .type = SDL_MOUSEBUTTONDOWN, .windowID = id, .button = SDL_BUTTON_RIGHT, .x = 1, .y = 2};
    // The release and the side button start as copies of the press, so they keep its window and,
    // unless set below, its position.
    SDL_Event release = press;
    release.button.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_MIDDLE;
    // Captured pointers report points outside the window.
    release.button.x = -10;
    release.button.y = 60;
    SDL_Event side = press;
    side.button.button = SDL_BUTTON_X1;
    SDL_Event wheel{};
    wheel.wheel = SDL_MouseWheelEvent{.type = SDL_MOUSEWHEEL,
                                      .windowID = id,
                                      .y = -1,
                                      .direction = SDL_MOUSEWHEEL_NORMAL,
                                      .preciseY = -1.0f,
                                      .mouseX = 3,
                                      .mouseY = 4};
    SDL_Event stranger = motion;
    stranger.motion.windowID = id + 100;
    for (const SDL_Event& e : {motion, press, release, side, wheel, stranger}) {
        Push(e);
    }
    auto rgEvents = Drain();
    // Six events go in and four come out: the X1 side button and the motion with an unknown window
    // id are dropped.
    ASSERT_EQ(rgEvents.size(), 4u);
    EXPECT_EQ(rgEvents[0].type, BackendEventType::MouseMove);
    EXPECT_EQ(rgEvents[0].ptScreen, (POINT{105, 87}));
    EXPECT_EQ(rgEvents[0].hWnd, kFrame);
    EXPECT_EQ(rgEvents[1].type, BackendEventType::MouseDown);
    EXPECT_EQ(rgEvents[1].button, MouseButton::Right);
    EXPECT_EQ(rgEvents[1].ptScreen, (POINT{101, 82}));
    EXPECT_EQ(rgEvents[2].type, BackendEventType::MouseUp);
    EXPECT_EQ(rgEvents[2].button, MouseButton::Middle);
    // The point is not clamped to the window: -10 + 100 is 90 and 60 + 80 is 140.
    EXPECT_EQ(rgEvents[2].ptScreen, (POINT{90, 140}));
    EXPECT_EQ(rgEvents[3].type, BackendEventType::MouseWheel);
    // SDL reports one notch towards the user as -1, which becomes one negative WHEEL_DELTA. The
    // position comes from the event's own mouseX and mouseY.
    EXPECT_EQ(rgEvents[3].iWheelDelta, -WHEEL_DELTA);
    EXPECT_EQ(rgEvents[3].ptScreen, (POINT{103, 84}));
}

TEST_F(SdlBackendTest, KeysBecomeVirtualKeysAndTextBecomesCharacters) {
    SDL_Event down{};
    down.key = SDL_KeyboardEvent{.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_a}};
    SDL_Event up = down;
    up.key.type = SDL_KEYUP;
    SDL_Event enter = down;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_Event unknown = down;
    unknown.key.keysym.sym = SDLK_F20;
    SDL_Event text{};
    text.text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "a\xC3\xA9");
    for (const SDL_Event& e : {down, up, enter, unknown, text}) {
        Push(e);
    }
    auto rgEvents = Drain();
    // Five pushes give five events, but not one for one: F20 has no virtual key here and gives
    // none, while the text gives one for each of its two characters.
    ASSERT_EQ(rgEvents.size(), 5u);
    EXPECT_EQ(rgEvents[0].type, BackendEventType::KeyDown);
    // SDLK_a is the lower-case code 0x61, while the virtual key of a letter is its upper-case
    // code, 0x41 for A. The key press itself makes no character; that comes from the text event.
    EXPECT_EQ(rgEvents[0].uVirtualKey, UINT{'A'});
    EXPECT_EQ(rgEvents[1].type, BackendEventType::KeyUp);
    EXPECT_EQ(rgEvents[2].uVirtualKey, VK_RETURN);
    EXPECT_EQ(rgEvents[3].type, BackendEventType::Char);
    EXPECT_EQ(rgEvents[3].chCode, U'a');
    EXPECT_EQ(rgEvents[4].chCode, U'\u00E9');
}

TEST_F(SdlBackendTest, WindowEventsReportCloseRequestsAndMovesByTheUser) {
    Uint32 id = SdlId(kFrame);
    // For a move data1 and data2 are the new position, for a size change the new width and height.
    auto Window = [id](Uint8 uEvent, Sint32 iData1, Sint32 iData2) {
        SDL_Event e{};
        e.window = SDL_WindowEvent{.type = SDL_WINDOWEVENT,
                                   .windowID = id,
                                   .event = uEvent,
                                   .data1 = iData1,
                                   .data2 = iData2};
        return e;
    };
    Push(Window(SDL_WINDOWEVENT_CLOSE, 0, 0));
    Push(Window(SDL_WINDOWEVENT_MOVED, 100, 80)); // where it already is: nothing to say
    Push(Window(SDL_WINDOWEVENT_MOVED, 300, 200));
    Push(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 70, 50));
    auto rgEvents = Drain();
    ASSERT_EQ(rgEvents.size(), 3u);
    EXPECT_EQ(rgEvents[0].type, BackendEventType::CloseRequest);
    EXPECT_EQ(rgEvents[0].hWnd, kFrame);
    EXPECT_EQ(rgEvents[1].type, BackendEventType::Moved);
    // A move keeps the size, 300 + 64 and 200 + 48. The size change after it keeps the new
    // position, giving 300 + 70 and 200 + 50.
    EXPECT_EQ(rgEvents[1].rcScreen, (RECT{300, 200, 364, 248}));
    EXPECT_EQ(rgEvents[2].rcScreen, (RECT{300, 200, 370, 250}));

    // Pointer points follow the window to its new place.
    SDL_Event motion{};
    motion.motion = SDL_MouseMotionEvent{.type = SDL_MOUSEMOTION, .windowID = id, .x = 1, .y = 1};
    Push(motion);
    rgEvents = Drain();
    ASSERT_EQ(rgEvents.size(), 1u);
    // The move was only a pushed event, so the backend has to remember the position it carried:
    // (1, 1) becomes (301, 201).
    EXPECT_EQ(rgEvents[0].ptScreen, (POINT{301, 201}));
}

TEST_F(SdlBackendTest, PopupsAndOwnedWindowsLiveAndDieWithTheirHandles) {
    constexpr HWND kMenu{8u};
    constexpr HWND kDialog{9u};
    ASSERT_TRUE(m_pBackend->CreateTopLevel(kMenu, RECT{120, 100, 170, 160}, WS_POPUP, kFrame));
    ASSERT_TRUE(m_pBackend->CreateTopLevel(kDialog, RECT{10, 10, 110, 90},
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU, kFrame));
    // A handle in use is refused, so that one handle never stands for two SDL windows.
    EXPECT_FALSE(m_pBackend->CreateTopLevel(kMenu, RECT{0, 0, 5, 5}, WS_POPUP, HWND{}));
    Uint32 uMenuFlags = SDL_GetWindowFlags(m_pBackend->GetSdlWindow(kMenu));
    Uint32 uDialogFlags = SDL_GetWindowFlags(m_pBackend->GetSdlWindow(kDialog));
    // Both windows have WS_POPUP, and the caption makes the difference: without it the window is a
    // borderless pop-up menu, with it the window keeps its frame.
    EXPECT_TRUE(uMenuFlags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(uMenuFlags & SDL_WINDOW_POPUP_MENU);
    EXPECT_FALSE(uDialogFlags & SDL_WINDOW_BORDERLESS);

    m_pBackend->ShowTopLevel(kMenu, true);
    PresentAll(kMenu, Image(50, 60, kGrey), 50, 60);
    // The grab is still held when the menu is destroyed below, so destroying has to work for a
    // grabbing window too.
    m_pBackend->GrabPointer(kMenu);
    const HWND rgOrder[] = {kMenu, kDialog, kFrame};
    m_pBackend->SetStacking(rgOrder);
    Read(kMenu);
    EXPECT_EQ(At(49, 59), kGrey);

    m_pBackend->DestroyTopLevel(kMenu);
    EXPECT_EQ(m_pBackend->GetSdlWindow(kMenu), nullptr);
    EXPECT_FALSE(m_pBackend->ReadPixels(kMenu, m_rgRead, m_szRead));
    // A repeated destroy must do nothing, and the Drain after it passes any events still queued
    // for the closed window through the backend.
    m_pBackend->DestroyTopLevel(kMenu);
    Drain();
}

TEST_F(SdlBackendTest, CursorsComeFromMonochromeShapes) {
    // 32 rows of 4 bytes, one bit for each pixel. AND 1 with XOR 0 is transparent, so clearing the
    // first AND byte leaves eight black pixels at the top left.
    std::vector<BYTE> rgAnd(32 * 4, 0xFF);
    std::vector<BYTE> rgXor(32 * 4, 0x00);
    rgAnd[0] = 0x00;
    CursorShape shape{32, 32, POINT{3, 4}, rgAnd, rgXor};
    SDL_Cursor* pArrow = SDL_GetCursor();
    m_pBackend->SetCursor(HCURSOR{5u}, &shape);
    SDL_Cursor* pShaped = SDL_GetCursor();
    EXPECT_NE(pShaped, pArrow);
    m_pBackend->SetCursor(HCURSOR{5u}, &shape);
    EXPECT_EQ(SDL_GetCursor(), pShaped); // cached by handle
    // A hot spot at x = 40 lies outside the 32 columns. The new handle keeps the cached cursor of
    // handle 5 from being found instead.
    CursorShape noHotSpot{32, 32, POINT{40, 4}, rgAnd, rgXor};
    m_pBackend->SetCursor(HCURSOR{6u}, &noHotSpot);
    m_pBackend->SetCursor(HCURSOR{}, nullptr);
    EXPECT_NE(SDL_GetCursor(), pShaped); // unusable shapes and null give the arrow
}

TEST_F(SdlBackendTest, WaitingRunsOnTheRealClock) {
    ULONGLONG ullStart = m_pBackend->NowMs();
    BackendEvent event;
    // SetUp has drained the queue and nothing is pushed here, so the wait is expected to run out
    // its 15 ms and return false.
    EXPECT_FALSE(m_pBackend->WaitEvent(15, event));
    EXPECT_GE(m_pBackend->NowMs() - ullStart, 15u);
    EXPECT_EQ(m_pBackend->GetScreenSize(), (SIZE{1280, 1024}));
}

} // namespace
} // namespace gyro::test
