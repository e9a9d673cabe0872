#include "Display.h"

#include "host/render/FrameImage.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace gyro::app {

namespace {

class HeadlessDisplay final : public Display {
public:
    explicit HeadlessDisplay(SIZE screen) : m_backend(screen) {}
    bool IsHeadless() const override { return true; }
    std::unique_ptr<ViewPresenter> CreatePresenter(HWND, const RECT& rcView,
                                                   std::string& strError) override {
        return CreateOffscreenPresenter({rcView.right - rcView.left, rcView.bottom - rcView.top},
                                        strError);
    }
    bool SaveWindowPng(HWND hWnd, const std::string& strPath) override {
        m_backend.Flush();
        return m_backend.SaveWindowPng(hWnd, strPath.c_str());
    }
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
    bool SaveWindowPng(HWND hWnd, const std::string& strPath) override {
        m_pBackend->Flush();
        host::FrameImage image;
        std::vector<DWORD> rgPixels;
        SIZE size;
        if (!m_pBackend->ReadPixels(hWnd, rgPixels, size))
            return false;
        image.cx = size.cx;
        image.cy = size.cy;
        image.pixels.assign(rgPixels.begin(), rgPixels.end());
        std::string strError;
        return host::WritePng(image, strPath, strError);
    }

private:
    std::unique_ptr<SdlBackend> m_pBackend;
};

} // namespace

std::unique_ptr<Display> CreateHeadlessDisplay(SIZE screen) {
    return std::make_unique<HeadlessDisplay>(screen);
}

std::unique_ptr<Display> CreateWindowDisplay(std::string& strError) {
    std::unique_ptr<SdlBackend> pBackend = SdlBackend::Create(strError);
    if (!pBackend)
        return nullptr;
    return std::make_unique<WindowDisplay>(std::move(pBackend));
}

} // namespace gyro::app
