// One top-level window of the window system as an SDL window. It keeps a copy of the
// pixels last presented, so it can show them again at any time, and shows them either
// through an SDL renderer's streaming texture or, while it hosts an OpenGL view, through
// its own OpenGL context with the view composed in.
#pragma once

#include "GlCompositor.h"
#include "SdlGlContext.h"
#include "platform/backend/gl/GlFramebuffer.h"
#include "platform/win/Backend.h"

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gyro {

inline bool IsEmptyRect(const RECT& rc) {
    return rc.left >= rc.right || rc.top >= rc.bottom;
}

class SdlTopLevel {
public:
    // rcScreen is the outer rectangle, which becomes the SDL window's client area. A
    // WS_POPUP window without a caption has no decoration and takes no focus.
    static std::unique_ptr<SdlTopLevel> Create(HWND hWnd, const RECT& rcScreen, DWORD dwStyle,
                                               std::string& strError);
    SdlTopLevel(const SdlTopLevel&) = delete;
    SdlTopLevel& operator=(const SdlTopLevel&) = delete;
    ~SdlTopLevel();

    HWND Handle() const { return m_hWnd; }
    Uint32 SdlId() const { return SDL_GetWindowID(m_pWindow); }
    SDL_Window* Window() const { return m_pWindow; }
    const RECT& ScreenRect() const { return m_rcScreen; }
    bool IsPopup() const { return m_bPopup; }
    bool IsVisible() const { return m_bVisible; }
    // Whether the window, on the screen for the first time, still waits for its desktop
    // frame to be fitted on the screen; FitDone ends the wait.
    bool WaitsForFit() const { return m_bFitPending; }
    void FitDone() { m_bFitPending = false; }
    bool HasPixels() const { return !m_rgPixels.empty(); }
    // Whether the window went on the screen since the last call.
    bool TakeJustMapped() { return std::exchange(m_bJustMapped, false); }

    void Move(const RECT& rcScreen);
    // Takes a move or resize the user or the desktop made; false when rcScreen is
    // where the window already is.
    bool TakeScreenRect(const RECT& rcScreen);
    void Show(bool bShow);
    void SetTitle(LPCSTR pszUtf8) { SDL_SetWindowTitle(m_pWindow, pszUtf8); }
    void SetOwner(const SdlTopLevel* pOwner);

    void Present(const PixelView& pixels, const RECT& rcDirty);
    // Marks the pixels as lost on the screen, so the next Flush shows them again.
    void Invalidate();
    // Shows what changed since the last call; a window shown without pixels goes on the
    // screen here, with its first pixels.
    void Flush();
    // The pixels on the screen (0x00RRGGBB, top row first).
    bool ReadPixels(std::vector<DWORD>& rgPixels, SIZE& size);

    // Switches to OpenGL presentation with a view at rcView (window coordinates).
    GlContext* AttachGlView(const RECT& rcView, std::string& strError);
    void DetachGlView();
    GlFramebuffer* BeginGlFrame();
    void EndGlFrame();

private:
    SdlTopLevel(HWND hWnd, SDL_Window* pWindow, const RECT& rcScreen, DWORD dwStyle);
    SIZE PixelSize() const { return m_szPixels; }
    PixelView Pixels() const;
    bool StartRenderer();
    void StopRenderer();
    void DrawRenderer();
    void DrawGl();
    void TakeDrawableSize();
    void ReleaseGl();
    void ReadRendererPixels(std::vector<DWORD>& rgPixels);
    void ReadGlPixels(std::vector<DWORD>& rgPixels);

    HWND m_hWnd;
    SDL_Window* m_pWindow;
    RECT m_rcScreen;
    bool m_bPopup;
    bool m_bGlCapable;
    bool m_bVisible = false; // shown as far as the window system is concerned
    bool m_bMapped = false;  // on the screen: from the first Flush with pixels on
    bool m_bFitPending = false;
    bool m_bJustMapped = false;

    std::vector<DWORD> m_rgPixels;
    SIZE m_szPixels;
    RECT m_rcDirty{};
    bool m_bRecompose = false;

    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
    SIZE m_szTexture;

    std::unique_ptr<SdlGlContext> m_pGl;
    std::unique_ptr<GlCompositor> m_pCompositor;
    std::unique_ptr<GlFramebuffer> m_pView;
    RECT m_rcView{};
    bool m_bViewDrawn = false;
    bool m_bResized = false; // the context must be bound again before it composes
};

} // namespace gyro
