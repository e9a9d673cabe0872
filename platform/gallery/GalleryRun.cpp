/*
 * Runs the gallery on an SDL window or a headless screen, falling back to headless when SDL cannot
 * start. Either way the backend exists before the frame is created and outlives its use. With an
 * output path the frame is saved as a PNG and the run ends; on screen without one, messages are
 * handled until the frame closes.
 */
#include "GalleryRun.h"

#include "GalleryFrame.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/gfx/Png.h"

#include <cstdio>
#include <vector>

namespace gyro::gallery {

namespace {

constexpr POINT kOrigin{40, 40};

int Fail(const char* pszWhat, const std::string& strPath) {
    std::fprintf(stderr, "platform-gallery: %s %s\n", pszWhat, strPath.c_str());
    return 1;
}

int RunHeadless(const GalleryOptions& options) {
    HeadlessBackend screen(SIZE{1024, 768});
    HWND hFrame = CreateGalleryFrame(kOrigin);
    if (!hFrame) {
        return Fail("cannot create the frame window for", options.strOut);
    }
    screen.Flush();
    if (!options.strOut.empty() && !screen.SaveWindowPng(hFrame, options.strOut.c_str())) {
        return Fail("cannot write", options.strOut);
    }
    return 0;
}

// The pixels the SDL window shows, read back from it.
int SaveShownFrame(SdlBackend& screen, HWND hFrame, const std::string& strPath) {
    std::vector<DWORD> rgPixels;
    SIZE size;
    // On success this fills both the pixels and the size, which the surface below depends on.
    if (!screen.ReadPixels(hFrame, rgPixels, size)) {
        return Fail("cannot read the window back for", strPath);
    }
    gfx::Surface view(rgPixels.data(), size.cx, size.cy, size.cx);
    return gfx::SaveSurfacePng(view, strPath.c_str()) ? 0 : Fail("cannot write", strPath);
}

int RunOnScreen(SdlBackend& screen, const GalleryOptions& options) {
    HWND hFrame = CreateGalleryFrame(kOrigin);
    if (!hFrame) {
        return Fail("cannot create the frame window for", options.strOut);
    }
    if (!options.strOut.empty()) {
        // Handles the waiting messages instead of entering the endless loop, so a screenshot run
        // needs nobody to close the window.
        PumpMessages();
        screen.Flush();
        return SaveShownFrame(screen, hFrame, options.strOut);
    }
    MSG msg{};
    while (GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage returns zero on WM_QUIT, whose wParam is the exit code given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

} // namespace

int RunGallery(const GalleryOptions& options) {
    if (!options.bHeadless) {
        std::string strError;
        auto pScreen = SdlBackend::Create(strError);
        if (pScreen != nullptr) {
            return RunOnScreen(*pScreen, options);
        }
        std::fprintf(stderr, "%s; running headless\n", strError.c_str());
    }
    return RunHeadless(options);
}

} // namespace gyro::gallery
