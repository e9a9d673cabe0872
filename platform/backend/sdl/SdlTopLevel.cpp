/*
 * Keeps one SDL window together with a CPU copy of its 2D pixels. Present copies changed pixels
 * into that buffer and gathers a dirty rectangle; nothing reaches the display until Flush, which
 * also puts the window on the screen the first time. Flush draws through the OpenGL context when
 * there is one and through the SDL renderer otherwise. The stored screen rectangle is changed from
 * both sides: Move passes the program's wishes to SDL, and TakeScreenRect records what the desktop
 * did.
 */
#include "SdlTopLevel.h"

#include "platform/win/WinDefs.h"

#include <SDL2/SDL_error.h>

#include <algorithm>
#include <cstring>

namespace gyro {

namespace {

constexpr DWORD kOpaqueMask = 0x00FFFFFFu;

// WS_CAPTION consists of two bits, so the whole mask is compared; a pop-up with just a border
// still counts as undecorated.
bool IsUndecoratedPopup(DWORD dwStyle) {
    return (dwStyle & WS_POPUP) != 0 && (dwStyle & WS_CAPTION) != WS_CAPTION;
}

// SDL_SetWindowSize refuses sides below 1, so an empty or inverted rectangle gets 1.
int Side(LONG iExtent) {
    return std::max<LONG>(iExtent, 1);
}

RECT Intersect(const RECT& rcA, const RECT& rcB) {
    RECT rc{std::max(rcA.left, rcB.left), std::max(rcA.top, rcB.top),
            std::min(rcA.right, rcB.right), std::min(rcA.bottom, rcB.bottom)};
    return rc.left < rc.right && rc.top < rc.bottom ? rc : RECT{};
}

RECT Union(const RECT& rcA, const RECT& rcB) {
    // An empty operand is left out; otherwise RECT{} would stretch the result to the origin.
    if (rcA.left >= rcA.right || rcA.top >= rcA.bottom) {
        return rcB;
    }
    if (rcB.left >= rcB.right || rcB.top >= rcB.bottom) {
        return rcA;
    }
    return RECT{std::min(rcA.left, rcB.left), std::min(rcA.top, rcB.top),
                std::max(rcA.right, rcB.right), std::max(rcA.bottom, rcB.bottom)};
}

SDL_Window* CreateSdlWindow(const RECT& rcScreen, Uint32 uFlags) {
    return SDL_CreateWindow("", rcScreen.left, rcScreen.top, Side(rcScreen.right - rcScreen.left),
                            Side(rcScreen.bottom - rcScreen.top), uFlags);
}

} // namespace

std::unique_ptr<SdlTopLevel> SdlTopLevel::Create(HWND hWnd, const RECT& rcScreen, DWORD dwStyle,
                                                 std::string& strError) {
    Uint32 uFlags = SDL_WINDOW_HIDDEN;
    SDL_Window* pWindow = nullptr;
    if (IsUndecoratedPopup(dwStyle)) {
        uFlags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
    } else {
        uFlags |= (dwStyle & WS_THICKFRAME) != 0 ? SDL_WINDOW_RESIZABLE : 0;
        // Decorated windows may host an OpenGL view later; a display without OpenGL
        // still gets plain windows.
        pWindow = CreateSdlWindow(rcScreen, uFlags | SDL_WINDOW_OPENGL);
    }
    // Reached by pop-ups, which never ask for OpenGL, and by decorated windows whose OpenGL
    // attempt failed.
    if (pWindow == nullptr) {
        pWindow = CreateSdlWindow(rcScreen, uFlags);
    }
    if (pWindow == nullptr) {
        strError = std::string("SDL: cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    // From here pTop owns the window, so a renderer failure destroys it on return, after SDL's
    // error text has been copied.
    std::unique_ptr<SdlTopLevel> pTop(new SdlTopLevel(hWnd, pWindow, rcScreen, dwStyle));
    if (!pTop->StartRenderer()) {
        strError = std::string("SDL: cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return pTop;
}

SdlTopLevel::SdlTopLevel(HWND hWnd, SDL_Window* pWindow, const RECT& rcScreen, DWORD dwStyle)
    : m_hWnd(hWnd), m_pWindow(pWindow), m_rcScreen(rcScreen), m_bPopup(IsUndecoratedPopup(dwStyle)),
      m_bGlCapable((SDL_GetWindowFlags(pWindow) & SDL_WINDOW_OPENGL) != 0) {}

// The window goes last, because the OpenGL context and the renderer are bound to it.
SdlTopLevel::~SdlTopLevel() {
    ReleaseGl();
    StopRenderer();
    SDL_DestroyWindow(m_pWindow);
}

void SdlTopLevel::Move(const RECT& rcScreen) {
    RECT rcOld = m_rcScreen;
    // Stored before SDL is called, so that the resulting window event finds the same rectangle in
    // TakeScreenRect and is not taken for a move by the user.
    m_rcScreen = rcScreen;
    if (rcOld.left != rcScreen.left || rcOld.top != rcScreen.top) {
        SDL_SetWindowPosition(m_pWindow, rcScreen.left, rcScreen.top);
    }
    if (rcOld.right - rcOld.left != rcScreen.right - rcScreen.left ||
        rcOld.bottom - rcOld.top != rcScreen.bottom - rcScreen.top) {
        SDL_SetWindowSize(m_pWindow, Side(rcScreen.right - rcScreen.left),
                          Side(rcScreen.bottom - rcScreen.top));
        m_bResized = true;
        if (!m_bMapped) {
            TakeDrawableSize();
        }
        Invalidate();
    }
}

bool SdlTopLevel::TakeScreenRect(const RECT& rcScreen) {
    if (rcScreen == m_rcScreen) {
        return false;
    }
    // A resize noted earlier stays noted even if this change is only a move.
    m_bResized = m_bResized ||
                 rcScreen.right - rcScreen.left != m_rcScreen.right - m_rcScreen.left ||
                 rcScreen.bottom - rcScreen.top != m_rcScreen.bottom - m_rcScreen.top;
    m_rcScreen = rcScreen;
    Invalidate();
    return true;
}

// A window is put on the screen at the first Flush that has pixels for it, and drawn
// right away, so it never shows before its pixels do.
void SdlTopLevel::Show(bool bShow) {
    if (bShow == m_bVisible) {
        return;
    }
    m_bVisible = bShow;
    if (bShow) {
        Invalidate();
    } else if (m_bMapped) {
        SDL_HideWindow(m_pWindow);
        m_bMapped = false;
    }
}

void SdlTopLevel::SetOwner(const SdlTopLevel* pOwner) {
    if (pOwner != nullptr && !m_bPopup) {
        SDL_SetWindowModalFor(m_pWindow, pOwner->m_pWindow);
    }
}

void SdlTopLevel::Present(const PixelView& pixels, const RECT& rcDirty) {
    if (pixels.pPixels == nullptr || pixels.iWidth <= 0 || pixels.iHeight <= 0 ||
        pixels.iStride < pixels.iWidth) {
        return;
    }
    RECT rcCopy = Intersect(rcDirty, RECT{0, 0, pixels.iWidth, pixels.iHeight});
    // A new size makes the old buffer useless, so the whole view is copied whatever rcDirty says,
    // and the old dirty rectangle, which may reach outside the new size, is replaced.
    if (pixels.iWidth != m_szPixels.cx || pixels.iHeight != m_szPixels.cy) {
        m_szPixels = SIZE{pixels.iWidth, pixels.iHeight};
        m_rgPixels.assign(static_cast<std::size_t>(pixels.iWidth) * pixels.iHeight, 0);
        rcCopy = RECT{0, 0, pixels.iWidth, pixels.iHeight};
        m_rcDirty = rcCopy;
    }
    if (IsEmptyRect(rcCopy)) {
        return;
    }
    auto cbRow = static_cast<std::size_t>(rcCopy.right - rcCopy.left) * sizeof(DWORD);
    for (LONG y = rcCopy.top; y < rcCopy.bottom; ++y) {
        // The stride counts pixels, not bytes, and the buffer's own rows are packed. With width
        // 100, stride 128, row 2 and left 10, source offset 266 goes to offset 210.
        const DWORD* pSource = pixels.pPixels + std::ptrdiff_t{y} * pixels.iStride + rcCopy.left;
        std::memcpy(&m_rgPixels[static_cast<std::size_t>(y) * m_szPixels.cx + rcCopy.left], pSource,
                    cbRow);
    }
    m_rcDirty = Union(m_rcDirty, rcCopy);
    m_bRecompose = true;
}

// The view points into m_rgPixels without copying, so a Present with another size makes it stale.
PixelView SdlTopLevel::Pixels() const {
    return PixelView{m_rgPixels.data(), m_szPixels.cx, m_szPixels.cy, m_szPixels.cx};
}

void SdlTopLevel::Invalidate() {
    m_rcDirty = RECT{0, 0, m_szPixels.cx, m_szPixels.cy};
    m_bRecompose = true;
}

void SdlTopLevel::Flush() {
    // m_bRecompose lets a redraw through even when no 2D pixel has changed.
    if (!m_bVisible || !HasPixels() || (IsEmptyRect(m_rcDirty) && !m_bRecompose)) {
        return;
    }
    m_bRecompose = false;
    if (!m_bMapped) {
        SDL_ShowWindow(m_pWindow);
        m_bMapped = true;
        m_bJustMapped = true;
        // Only decorated windows wait for a fit, since a pop-up has no desktop frame to allow for.
        m_bFitPending = !m_bPopup;
    }
    if (m_pGl != nullptr) {
        DrawGl();
        m_pGl->SwapBuffers();
    } else if (m_pRenderer != nullptr) {
        DrawRenderer();
        SDL_RenderPresent(m_pRenderer);
    }
}

bool SdlTopLevel::ReadPixels(std::vector<DWORD>& rgPixels, SIZE& size) {
    int cx = 0;
    int cy = 0;
    if (m_pGl != nullptr) {
        SDL_GL_GetDrawableSize(m_pWindow, &cx, &cy);
    } else {
        SDL_GetRendererOutputSize(m_pRenderer, &cx, &cy);
    }
    if (cx <= 0 || cy <= 0) {
        return false;
    }
    size = SIZE{cx, cy};
    rgPixels.assign(static_cast<std::size_t>(cx) * cy, 0);
    // After a swap or present the back buffer's content is undefined, so everything is marked for
    // drawing before the pixels are read.
    Invalidate();
    if (m_pGl != nullptr) {
        ReadGlPixels(rgPixels);
    } else {
        ReadRendererPixels(rgPixels);
    }
    // Clears the top byte, which may hold alpha, to give the promised 0x00RRGGBB.
    for (DWORD& px : rgPixels) {
        px &= kOpaqueMask;
    }
    return true;
}

} // namespace gyro
