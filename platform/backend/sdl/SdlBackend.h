// Real windows through SDL2: each top-level window of the window system an SDL window,
// SDL input turned into backend events in screen coordinates, cursors, the pointer
// grab, the real-time clock, and OpenGL views hosted in top-level windows.
#pragma once

#include "SdlTopLevel.h"
#include "platform/win/Backend.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gyro {

class SdlBackend final : public IBackend {
public:
    // Starts SDL's video on a real display and installs itself as the window system's
    // backend; null with one line in strError when there is no display (SDL's offscreen
    // and dummy drivers count as none unless SDL_VIDEODRIVER asks for them), so the
    // caller can say so and run headless. The destructor destroys every window
    // (ResetWindowSystem) and puts the previous backend back.
    static std::unique_ptr<SdlBackend> Create(std::string& strError);
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    ~SdlBackend() override;

    SIZE GetScreenSize() override;
    bool CreateTopLevel(HWND hWnd, const RECT& rcScreen, DWORD dwStyle, HWND hOwner) override;
    void DestroyTopLevel(HWND hWnd) override;
    void MoveTopLevel(HWND hWnd, const RECT& rcScreen) override;
    void ShowTopLevel(HWND hWnd, bool bShow) override;
    void SetTitle(HWND hWnd, LPCSTR pszUtf8) override;
    void SetStacking(std::span<const HWND> topFirst) override;
    void Present(HWND hWnd, const PixelView& pixels, const RECT& rcDirty) override;
    void SetCursor(HCURSOR hCursor, const CursorShape* pShape) override;
    void GrabPointer(HWND hWnd) override;
    bool WaitEvent(DWORD dwTimeoutMs, BackendEvent& event) override;
    ULONGLONG NowMs() override;

    // Shows every pending Present now (WaitEvent does so before it waits).
    void Flush();
    // What the top-level window shows, read back from it: 0x00RRGGBB, top row first.
    bool ReadPixels(HWND hWnd, std::vector<DWORD>& rgPixels, SIZE& size);
    // The SDL window of a top-level window; null for any other handle.
    SDL_Window* GetSdlWindow(HWND hWnd) const;

    // Hosts an OpenGL 3.3 core view at rcView (window coordinates of the top-level
    // window hWnd); the 2D pixels there give way to the view. Calling it again moves or
    // resizes the view. Returns the window's context, current; null with one line in
    // strError. Everything made in the context goes with DetachGlView or the window.
    GlContext* AttachGlView(HWND hWnd, const RECT& rcView, std::string& strError);
    void DetachGlView(HWND hWnd);
    // Binds the view's framebuffer (the view's size) for drawing one frame; EndGlFrame
    // shows it composed with the 2D pixels. Null when hWnd hosts no view.
    GlFramebuffer* BeginGlFrame(HWND hWnd);
    void EndGlFrame(HWND hWnd);

private:
    SdlBackend() = default;
    SdlTopLevel* Find(HWND hWnd) const;
    SdlTopLevel* FindSdl(Uint32 idWindow) const;
    bool HasKeyboard(HWND hWnd) const;
    void KeepOnScreen(SdlTopLevel& top);
    void GiveKeyboardToOwner(HWND hWnd);
    // Turns one SDL event into backend events at the end of m_queue.
    void Translate(const SDL_Event& sdlEvent);
    void TranslateButton(const SDL_MouseButtonEvent& sdlEvent);
    void TranslateWheel(const SDL_MouseWheelEvent& sdlEvent);
    void TranslateWindowEvent(const SDL_WindowEvent& sdlEvent);
    void TranslateKey(const SDL_KeyboardEvent& sdlEvent);
    void TranslateText(const char* pszUtf8);
    void QueuePointer(BackendEventType type, Uint32 idWindow, Sint32 x, Sint32 y,
                      MouseButton button = MouseButton::Left, INT iWheelDelta = 0);
    bool Dequeue(BackendEvent& event);
    // The next SDL event, waiting until the deadline (or without limit).
    bool NextSdlEvent(bool bForever, ULONGLONG ullDeadline, SDL_Event& sdlEvent);

    struct CursorDeleter {
        void operator()(SDL_Cursor* pCursor) const { SDL_FreeCursor(pCursor); }
    };
    using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;
    // A handle may come back for another shape once its cursor is destroyed, so the
    // shape it was made from is kept with it.
    struct CachedCursor {
        std::vector<BYTE> rgShape;
        CursorPtr pCursor;
    };

    std::unordered_map<HWND, std::unique_ptr<SdlTopLevel>> m_mapWindows;
    std::unordered_map<HWND, HWND> m_mapOwners;
    std::unordered_map<HCURSOR, CachedCursor> m_mapCursors;
    CursorPtr m_pArrow;
    std::deque<BackendEvent> m_queue;
    IBackend* m_pPrevious = nullptr;
    HWND m_hGrab;
    HWND m_hTopmost;
};

} // namespace gyro
