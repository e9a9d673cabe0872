// An SDL backend on a private Xvfb, with helpers to present pixels and push SDL input.
#pragma once

#include "XvfbServer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/win/WinDefs.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace gyro::test {

class SdlBackendTest : public testing::Test {
protected:
    static constexpr HWND kFrame{7u};
    static constexpr RECT kFrameRect{100, 80, 164, 128}; // 64 × 48

    void SetUp() override {
        GYRO_START_XVFB(m_xvfb);
        std::string strError;
        m_pBackend = SdlBackend::Create(strError);
        ASSERT_NE(m_pBackend, nullptr) << strError;
        ASSERT_TRUE(m_pBackend->CreateTopLevel(kFrame, kFrameRect, WS_OVERLAPPEDWINDOW, HWND{}));
        m_pBackend->ShowTopLevel(kFrame, true);
        Drain();
    }
    void TearDown() override { m_pBackend.reset(); }

    // A width × height image filled with pxFill.
    static std::vector<DWORD> Image(INT cx, INT cy, DWORD pxFill) {
        return std::vector<DWORD>(static_cast<std::size_t>(cx * cy), pxFill);
    }
    void PresentAll(HWND hWnd, const std::vector<DWORD>& rgPixels, INT cx, INT cy) {
        m_pBackend->Present(hWnd, PixelView{rgPixels.data(), cx, cy, cx}, RECT{0, 0, cx, cy});
    }
    // Reads the window back; At() gives a pixel of the last read.
    void Read(HWND hWnd) { ASSERT_TRUE(m_pBackend->ReadPixels(hWnd, m_rgRead, m_szRead)); }
    DWORD At(INT x, INT y) const { return m_rgRead[static_cast<std::size_t>(y * m_szRead.cx + x)]; }

    Uint32 SdlId(HWND hWnd) const { return SDL_GetWindowID(m_pBackend->GetSdlWindow(hWnd)); }
    void Push(SDL_Event sdlEvent) { ASSERT_EQ(SDL_PushEvent(&sdlEvent), 1) << SDL_GetError(); }
    // The backend events that the pushed SDL events gave.
    std::vector<BackendEvent> Drain() {
        std::vector<BackendEvent> rgEvents;
        BackendEvent event;
        while (m_pBackend->WaitEvent(0, event)) {
            rgEvents.push_back(event);
        }
        return rgEvents;
    }

    XvfbServer m_xvfb;
    std::unique_ptr<SdlBackend> m_pBackend;
    std::vector<DWORD> m_rgRead;
    SIZE m_szRead;
};

} // namespace gyro::test
