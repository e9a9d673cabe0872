/*
 * Puts one Display interface over two backends, one drawing offscreen and one showing SDL windows.
 * A factory function makes the display, which owns its backend. CreatePresenter then supplies what
 * presents the 3D view, and ReadWindow copies a window's pixels into a FrameImage. SaveWindowPng
 * rests on ReadWindow alone, so the same code serves both kinds. Both versions of ReadWindow flush
 * the backend before they read.
 */
#include "Display.h"

#include "FramePng.h"

#include "host/render/FrameImage.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"

#include <algorithm>

namespace gyro::app {

namespace {

class HeadlessDisplay final : public Display {
public:
    explicit HeadlessDisplay(SIZE screen) : m_backend(screen) {}
    bool IsHeadless() const override { return true; }
    // Only the size of rcView counts offscreen: a view from (100, 50) to (740, 530) gives 640 by
    // 480. The window handle is not used.
    std::unique_ptr<ViewPresenter> CreatePresenter(HWND, const RECT& rcView,
                                                   std::string& strError) override {
        return CreateOffscreenPresenter({rcView.right - rcView.left, rcView.bottom - rcView.top},
                                        strError);
    }
    bool ReadWindow(HWND hWnd, host::FrameImage& image) override {
        m_backend.Flush();
        const gfx::Surface* pPixels = m_backend.WindowPixels(hWnd);
        // No surface or an empty one is a failure, and image is left as it was.
        if (!pPixels || pPixels->IsEmpty())
            return false;
        image = ToFrameImage(*pPixels);
        return true;
    }
    // The backend stays owned by the display, so the pointer must not outlive it.
    HeadlessBackend* Headless() override { return &m_backend; }

private:
    HeadlessBackend m_backend;
};

class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(std::unique_ptr<SdlBackend> pBackend)
        : m_pBackend(std::move(pBackend)) {}
    bool IsHeadless() const override { return false; }
    std::unique_ptr<ViewPresenter> CreatePresenter(HWND hTopLevel, const RECT& rcView,
                                                   std::string& strError) override {
        return CreateWindowPresenter(*m_pBackend, hTopLevel, rcView, strError);
    }
    bool ReadWindow(HWND hWnd, host::FrameImage& image) override {
        m_pBackend->Flush();
        std::vector<DWORD> rgPixels;
        SIZE size;
        // Reads into locals first, so a failure leaves image unchanged.
        if (!m_pBackend->ReadPixels(hWnd, rgPixels, size))
            return false;
        image.cx = size.cx;
        image.cy = size.cy;
        image.pixels.assign(rgPixels.begin(), rgPixels.end());
        return true;
    }

private:
    std::unique_ptr<SdlBackend> m_pBackend;
};

} // namespace

host::FrameImage ToFrameImage(const gfx::Surface& pixels) {
    host::FrameImage image;
    image.cx = pixels.Width();
    image.cy = pixels.Height();
    // Widened before multiplying, so the product is not computed in INT.
    image.pixels.resize(static_cast<std::size_t>(image.cx) * image.cy);
    // Copied row by row through Row(), so the surface's rows need not be adjacent in memory. The
    // image's rows are: at a width of 640, row 2 starts at pixel 1280.
    for (INT y = 0; y < image.cy; ++y)
        std::copy_n(pixels.Row(y), image.cx, image.pixels.begin() + std::ptrdiff_t{y} * image.cx);
    return image;
}

// For callers that need only success or failure; the reason is dropped.
bool Display::SaveWindowPng(HWND hWnd, const std::string& strPath) {
    std::string strError;
    return SaveWindowPng(hWnd, strPath, strError);
}

bool Display::SaveWindowPng(HWND hWnd, const std::string& strPath, std::string& strError) {
    host::FrameImage image;
    // A failed read stops here: no file is written and strError keeps what it held.
    return ReadWindow(hWnd, image) && WriteFramePng(image, strPath, strError);
}

std::unique_ptr<Display> CreateHeadlessDisplay(SIZE screen) {
    return std::make_unique<HeadlessDisplay>(screen);
}

std::unique_ptr<Display> CreateWindowDisplay(std::string& strError) {
    std::unique_ptr<SdlBackend> pBackend = SdlBackend::Create(strError);
    // Null tells the caller that no window display could be made; strError was passed to Create
    // for the reason.
    if (!pBackend)
        return nullptr;
    return std::make_unique<WindowDisplay>(std::move(pBackend));
}

} // namespace gyro::app
