#include "SdlBackend.h"

#include "SdlCursor.h"
#include "platform/win/MessageLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gyro {

namespace {

// SDL falls back to these when no display can be opened; they show nothing.
bool IsVirtualDriver(const char* pszDriver) {
    return pszDriver == nullptr || std::strcmp(pszDriver, "offscreen") == 0 ||
           std::strcmp(pszDriver, "dummy") == 0 || std::strcmp(pszDriver, "evdev") == 0;
}

bool IsSet(const char* pszVariable) {
    const char* pszValue = std::getenv(pszVariable);
    return pszValue != nullptr && pszValue[0] != 0;
}

bool WasAskedFor(const char* pszDriver) {
    const char* pszWanted = std::getenv("SDL_VIDEODRIVER");
    return pszDriver != nullptr && pszWanted != nullptr && std::strcmp(pszWanted, pszDriver) == 0;
}

// The shape as one byte string: the cache key of its cursor.
std::vector<BYTE> ShapeBytes(const CursorShape& shape) {
    const LONG header[] = {shape.iWidth, shape.iHeight, shape.ptHotSpot.x, shape.ptHotSpot.y};
    std::vector<BYTE> rgShape(sizeof header + shape.andMask.size() + shape.xorMask.size());
    BYTE* pOut = rgShape.data();
    std::memcpy(pOut, header, sizeof header);
    pOut += sizeof header;
    if (!shape.andMask.empty())
        std::memcpy(pOut, shape.andMask.data(), shape.andMask.size());
    pOut += shape.andMask.size();
    if (!shape.xorMask.empty())
        std::memcpy(pOut, shape.xorMask.data(), shape.xorMask.size());
    return rgShape;
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(std::string& strError) {
    // Closing the last window is the application's decision, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The 2D pixels are made on the CPU and go to the display as they are. Left to itself
    // SDL would show every window's pixels through an OpenGL renderer of its own: one
    // more context per pop-up, made current behind the 3D view's back, whose first frame
    // can stay black.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a display named SDL would only try its way down to the offscreen driver,
    // and the display libraries would say so on stderr in their own words first.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
        strError = "SDL: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        strError = std::string("SDL: no display: ") + SDL_GetError();
        return nullptr;
    }
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (IsVirtualDriver(pszDriver) && !WasAskedFor(pszDriver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        strError = "SDL: no display (neither DISPLAY nor WAYLAND_DISPLAY names one that opens)";
        return nullptr;
    }
    std::unique_ptr<SdlBackend> pBackend(new SdlBackend());
    pBackend->m_pArrow.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    ResetWindowSystem();
    pBackend->m_pPrevious = SetWindowBackend(pBackend.get());
    return pBackend;
}

SdlBackend::~SdlBackend() {
    ResetWindowSystem();
    SetWindowBackend(m_pPrevious);
    SDL_CaptureMouse(SDL_FALSE);
    m_mapWindows.clear();
    m_mapOwners.clear();
    m_mapCursors.clear();
    m_pArrow.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlTopLevel* SdlBackend::Find(HWND hWnd) const {
    auto it = m_mapWindows.find(hWnd);
    return it != m_mapWindows.end() ? it->second.get() : nullptr;
}

SdlTopLevel* SdlBackend::FindSdl(Uint32 idWindow) const {
    for (const auto& [hWnd, pTop] : m_mapWindows) {
        if (pTop->SdlId() == idWindow) {
            return pTop.get();
        }
    }
    return nullptr;
}

SIZE SdlBackend::GetScreenSize() {
    SDL_Rect rcBounds{};
    if (SDL_GetDisplayBounds(0, &rcBounds) != 0) {
        return SIZE{1920, 1080};
    }
    return SIZE{rcBounds.w, rcBounds.h};
}

bool SdlBackend::CreateTopLevel(HWND hWnd, const RECT& rcScreen, DWORD dwStyle, HWND hOwner) {
    if (!hWnd || Find(hWnd) != nullptr) {
        return false;
    }
    std::string strError;
    auto pTop = SdlTopLevel::Create(hWnd, rcScreen, dwStyle, strError);
    if (pTop == nullptr) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return false;
    }
    pTop->SetOwner(Find(hOwner));
    m_mapOwners[hWnd] = hOwner;
    m_mapWindows.emplace(hWnd, std::move(pTop));
    return true;
}

void SdlBackend::DestroyTopLevel(HWND hWnd) {
    if (m_hGrab == hWnd) {
        GrabPointer(HWND{});
    }
    if (m_hTopmost == hWnd) {
        m_hTopmost = HWND{};
    }
    bool bHadKeyboard = HasKeyboard(hWnd);
    m_mapWindows.erase(hWnd);
    if (bHadKeyboard) {
        GiveKeyboardToOwner(hWnd);
    }
    m_mapOwners.erase(hWnd);
}

bool SdlBackend::HasKeyboard(HWND hWnd) const {
    SdlTopLevel* pTop = Find(hWnd);
    return pTop != nullptr && SDL_GetKeyboardFocus() == pTop->Window();
}

// A dialog that closes hands the keyboard back to the window it belongs to; without a
// window manager to do it, the keyboard would go nowhere.
void SdlBackend::GiveKeyboardToOwner(HWND hWnd) {
    auto it = m_mapOwners.find(hWnd);
    SdlTopLevel* pOwner = it != m_mapOwners.end() ? Find(it->second) : nullptr;
    if (pOwner != nullptr && pOwner->IsVisible()) {
        SDL_SetWindowInputFocus(pOwner->Window());
    }
}

void SdlBackend::MoveTopLevel(HWND hWnd, const RECT& rcScreen) {
    if (SdlTopLevel* pTop = Find(hWnd)) {
        pTop->Move(rcScreen);
    }
}

void SdlBackend::ShowTopLevel(HWND hWnd, bool bShow) {
    if (SdlTopLevel* pTop = Find(hWnd)) {
        bool bHadKeyboard = !bShow && HasKeyboard(hWnd);
        pTop->Show(bShow);
        if (bHadKeyboard) {
            GiveKeyboardToOwner(hWnd);
        }
    }
}

void SdlBackend::SetTitle(HWND hWnd, LPCSTR pszUtf8) {
    if (SdlTopLevel* pTop = Find(hWnd)) {
        pTop->SetTitle(pszUtf8 != nullptr ? pszUtf8 : "");
    }
}

void SdlBackend::SetStacking(std::span<const HWND> topFirst) {
    // Pop-ups open above everything by themselves; raising one would take the focus
    // from its owner, so only the topmost decorated window is raised.
    for (HWND hWnd : topFirst) {
        SdlTopLevel* pTop = Find(hWnd);
        if (pTop == nullptr || !pTop->IsVisible() || pTop->IsPopup()) {
            continue;
        }
        if (m_hTopmost != hWnd) {
            m_hTopmost = hWnd;
            SDL_RaiseWindow(pTop->Window());
        }
        return;
    }
}

void SdlBackend::Present(HWND hWnd, const PixelView& pixels, const RECT& rcDirty) {
    if (SdlTopLevel* pTop = Find(hWnd)) {
        pTop->Present(pixels, rcDirty);
    }
}

void SdlBackend::SetCursor(HCURSOR hCursor, const CursorShape* pShape) {
    SDL_Cursor* pCursor = m_pArrow.get();
    if (pShape != nullptr) {
        CachedCursor& cached = m_mapCursors[hCursor];
        std::vector<BYTE> rgShape = ShapeBytes(*pShape);
        if (cached.pCursor == nullptr || cached.rgShape != rgShape) {
            cached.pCursor.reset(CreateSdlCursor(*pShape));
            cached.rgShape = std::move(rgShape);
        }
        pCursor = cached.pCursor != nullptr ? cached.pCursor.get() : pCursor;
    }
    if (pCursor != nullptr) {
        SDL_SetCursor(pCursor);
    }
}

void SdlBackend::GrabPointer(HWND hWnd) {
    // SDL's capture sends every pointer event to the application, even outside its
    // windows, without confining the pointer, so a click anywhere can close a menu.
    m_hGrab = Find(hWnd) != nullptr ? hWnd : HWND{};
    SDL_CaptureMouse(m_hGrab ? SDL_TRUE : SDL_FALSE);
}

ULONGLONG SdlBackend::NowMs() {
    return SDL_GetTicks64();
}

// A window goes on the screen with its first pixels, above all others: one mapped after
// the topmost window (a frame whose first view frame comes after its message box) would
// cover it, so the topmost is raised again.
void SdlBackend::Flush() {
    bool bMappedBelow = false;
    for (const auto& [hWnd, pTop] : m_mapWindows) {
        pTop->Flush();
        bMappedBelow |= pTop->TakeJustMapped() && hWnd != m_hTopmost;
    }
    SdlTopLevel* pTopmost = bMappedBelow ? Find(m_hTopmost) : nullptr;
    if (pTopmost != nullptr) {
        SDL_RaiseWindow(pTopmost->Window());
    }
}

// The desktop's frame around a decorated window is known only some time after the
// window is on the screen (a window manager's first move of it tells); a window that
// then reaches past the usable part of the screen (under a panel, below the bottom) is
// moved and, if it must be, made smaller, and the window system is told as if the user
// had done it. Without a frame there is nothing to do: the window system placed it.
void SdlBackend::KeepOnScreen(SdlTopLevel& top) {
    int iTop = 0, iLeft = 0, iBottom = 0, iRight = 0;
    SDL_Rect rcUsable{};
    if (!top.WaitsForFit() ||
        SDL_GetWindowBordersSize(top.Window(), &iTop, &iLeft, &iBottom, &iRight) != 0 ||
        iTop + iLeft + iBottom + iRight == 0 ||
        SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(top.Window()), 0),
                                   &rcUsable) != 0) {
        return;
    }
    RECT rc = top.ScreenRect();
    LONG cx = std::min<LONG>(rc.right - rc.left, rcUsable.w - iLeft - iRight);
    LONG cy = std::min<LONG>(rc.bottom - rc.top, rcUsable.h - iTop - iBottom);
    LONG x = std::clamp<LONG>(rc.left, rcUsable.x + iLeft, rcUsable.x + rcUsable.w - iRight - cx);
    LONG y = std::clamp<LONG>(rc.top, rcUsable.y + iTop, rcUsable.y + rcUsable.h - iBottom - cy);
    RECT rcFitted{x, y, x + cx, y + cy};
    top.FitDone();
    if (cx <= 0 || cy <= 0 || rcFitted == rc) {
        return;
    }
    top.Move(rcFitted);
    m_queue.push_back(
        BackendEvent{.type = BackendEventType::Moved, .hWnd = top.Handle(), .rcScreen = rcFitted});
}

bool SdlBackend::ReadPixels(HWND hWnd, std::vector<DWORD>& rgPixels, SIZE& size) {
    SdlTopLevel* pTop = Find(hWnd);
    return pTop != nullptr && pTop->ReadPixels(rgPixels, size);
}

SDL_Window* SdlBackend::GetSdlWindow(HWND hWnd) const {
    SdlTopLevel* pTop = Find(hWnd);
    return pTop != nullptr ? pTop->Window() : nullptr;
}

GlContext* SdlBackend::AttachGlView(HWND hWnd, const RECT& rcView, std::string& strError) {
    SdlTopLevel* pTop = Find(hWnd);
    if (pTop == nullptr) {
        strError = "SDL: no top-level window to host the OpenGL view";
        return nullptr;
    }
    return pTop->AttachGlView(rcView, strError);
}

void SdlBackend::DetachGlView(HWND hWnd) {
    if (SdlTopLevel* pTop = Find(hWnd)) {
        pTop->DetachGlView();
    }
}

GlFramebuffer* SdlBackend::BeginGlFrame(HWND hWnd) {
    SdlTopLevel* pTop = Find(hWnd);
    return pTop != nullptr ? pTop->BeginGlFrame() : nullptr;
}

void SdlBackend::EndGlFrame(HWND hWnd) {
    if (SdlTopLevel* pTop = Find(hWnd)) {
        pTop->EndGlFrame();
    }
}

} // namespace gyro
