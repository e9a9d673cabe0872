// The gallery on a real X server, driven by SDL input as a person's pointer and keys
// would drive it.
#include "GalleryFixture.h"
#include "XvfbServer.h"

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/gfx/SysColor.h"

#include <SDL2/SDL.h>

namespace gyro::test {
namespace {

void Push(SDL_Event sdlEvent) {
    ASSERT_EQ(SDL_PushEvent(&sdlEvent), 1) << SDL_GetError();
}

void PushClick(Uint32 idWindow, POINT pt) {
    SDL_Event motion{};
    motion.motion =
        SDL_MouseMotionEvent{.type = SDL_MOUSEMOTION, .windowID = idWindow, .x = pt.x, .y = pt.y};
    Push(motion);
    SDL_Event press{};
    press.button = SDL_MouseButtonEvent{.type = SDL_MOUSEBUTTONDOWN,
                                        .windowID = idWindow,
                                        .button = SDL_BUTTON_LEFT,
                                        .state = SDL_PRESSED,
                                        .x = pt.x,
                                        .y = pt.y};
    Push(press);
    SDL_Event release = press;
    release.button.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    Push(release);
}

void PushKey(SDL_Keycode iKey) {
    SDL_Event down{};
    down.key =
        SDL_KeyboardEvent{.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {.sym = iKey}};
    Push(down);
    SDL_Event up = down;
    up.key.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    Push(up);
}

TEST(GallerySdl, AMenuChosenWithSdlInputHidesTheStatusBar) {
    XvfbServer xvfb;
    GYRO_START_XVFB(xvfb);
    std::string strError;
    auto pScreen = SdlBackend::Create(strError);
    ASSERT_NE(pScreen, nullptr) << strError;
    HWND hFrame = gallery::CreateGalleryFrame(POINT{40, 40});
    ASSERT_TRUE(hFrame);
    PumpMessages();
    FrameGeometry geometry = MeasureFrame(hFrame);

    // The SDL window's points are the frame's window points. The View title lies past
    // "File"; its pop-up opens, 's' chooses "Status bar", and Escape makes sure no menu
    // is left open whatever happened.
    Uint32 idFrame = SDL_GetWindowID(pScreen->GetSdlWindow(hFrame));
    const RECT& rcBar = geometry.rcMenuBar;
    PushClick(idFrame, POINT{rcBar.left + 60, (rcBar.top + rcBar.bottom) / 2});
    PushKey(SDLK_s);
    PushKey(SDLK_ESCAPE);
    PumpMessages();

    EXPECT_FALSE(IsWindowVisible(gallery::GetGalleryStatusBar(hFrame)));
    WindowImage shown;
    ASSERT_TRUE(pScreen->ReadPixels(hFrame, shown.rgPixels, shown.size));
    RECT rcWhereTheBarWas = geometry.rcStatusBar;
    EXPECT_EQ(shown.Count(rcWhereTheBarWas, GetSysColor(COLOR_BTNTEXT)), 0);
    EXPECT_GT(shown.Count(rcWhereTheBarWas, GetSysColor(COLOR_WINDOW)), 100);
}

} // namespace
} // namespace gyro::test
