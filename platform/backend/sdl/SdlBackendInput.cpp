// SDL input as backend events: pointer positions in screen coordinates (the window's
// screen origin plus SDL's window-relative point, which may lie outside the window
// while the pointer is captured), virtual keys, and one event per character of text.
#include "SdlBackend.h"

#include "SdlKeys.h"
#include "platform/win/Message.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace gyro {

// Hands out an event left in m_queue before asking SDL for more, since one SDL event can yield
// several backend events, as a piece of text does, or none. Each call returns one and leaves the
// rest queued. False means the time ran out or SDL's wait failed; the latter can end even an
// unlimited wait.
bool SdlBackend::WaitEvent(DWORD dwTimeoutMs, BackendEvent& event) {
    Flush();
    if (Dequeue(event)) {
        return true;
    }
    const bool bForever = dwTimeoutMs == kWaitForever;
    // The deadline is a fixed point in time, so SDL events that translate to nothing do not extend
    // the wait: at 1000 ms with a timeout of 50, each round waits until 1050 at the latest.
    const ULONGLONG ullDeadline = NowMs() + dwTimeoutMs;
    for (;;) {
        SDL_Event sdlEvent;
        if (!NextSdlEvent(bForever, ullDeadline, sdlEvent)) {
            return false;
        }
        Translate(sdlEvent);
        if (Dequeue(event)) {
            return true;
        }
        // An event that queued nothing may still have invalidated a window, as an expose does when
        // its pixels are known, so it is redrawn before the next wait.
        Flush();
    }
}

bool SdlBackend::NextSdlEvent(bool bForever, ULONGLONG ullDeadline, SDL_Event& sdlEvent) {
    if (bForever) {
        return SDL_WaitEvent(&sdlEvent) != 0;
    }
    ULONGLONG ullNow = NowMs();
    // The comparison keeps the unsigned subtraction from wrapping once the deadline has passed,
    // and INT_MAX bounds the value for SDL's int parameter. With nothing left, SDL_PollEvent still
    // picks up an event already pending, so a timeout of 0 works as a poll.
    auto iLeft = static_cast<int>(
        std::min<ULONGLONG>(ullNow < ullDeadline ? ullDeadline - ullNow : 0, INT_MAX));
    return (iLeft > 0 ? SDL_WaitEventTimeout(&sdlEvent, iLeft) : SDL_PollEvent(&sdlEvent)) != 0;
}

bool SdlBackend::Dequeue(BackendEvent& event) {
    if (m_queue.empty()) {
        return false;
    }
    event = m_queue.front();
    m_queue.pop_front();
    return true;
}

void SdlBackend::Translate(const SDL_Event& sdlEvent) {
    switch (sdlEvent.type) {
    case SDL_MOUSEMOTION:
        QueuePointer(BackendEventType::MouseMove, sdlEvent.motion.windowID, sdlEvent.motion.x,
                     sdlEvent.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(sdlEvent.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(sdlEvent.wheel);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(sdlEvent.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(sdlEvent.text.text);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(sdlEvent.window);
        break;
    case SDL_QUIT:
        m_queue.push_back(BackendEvent{.type = BackendEventType::Quit});
        break;
    default:
        break;
    }
}

void SdlBackend::TranslateButton(const SDL_MouseButtonEvent& sdlEvent) {
    MouseButton button = MouseButton::Left;
    if (sdlEvent.button == SDL_BUTTON_RIGHT) {
        button = MouseButton::Right;
    } else if (sdlEvent.button == SDL_BUTTON_MIDDLE) {
        button = MouseButton::Middle;
    } else if (sdlEvent.button != SDL_BUTTON_LEFT) {
        return;
    }
    QueuePointer(sdlEvent.type == SDL_MOUSEBUTTONDOWN ? BackendEventType::MouseDown
                                                      : BackendEventType::MouseUp,
                 sdlEvent.windowID, sdlEvent.x, sdlEvent.y, button);
}

void SdlBackend::TranslateWheel(const SDL_MouseWheelEvent& sdlEvent) {
    // preciseY carries fractions of a notch; where it is zero, the whole-notch y counts. With
    // WHEEL_DELTA at 120, half a notch gives 60, or -60 when the direction is flipped.
    float fNotches = sdlEvent.preciseY != 0.0f ? sdlEvent.preciseY : static_cast<float>(sdlEvent.y);
    auto iDelta = static_cast<INT>(std::lround(fNotches * WHEEL_DELTA));
    iDelta = sdlEvent.direction == SDL_MOUSEWHEEL_FLIPPED ? -iDelta : iDelta;
    if (iDelta != 0) {
        QueuePointer(BackendEventType::MouseWheel, sdlEvent.windowID, sdlEvent.mouseX,
                     sdlEvent.mouseY, MouseButton::Left, iDelta);
    }
}

void SdlBackend::QueuePointer(BackendEventType type, Uint32 idWindow, Sint32 x, Sint32 y,
                              MouseButton button, INT iWheelDelta) {
    // Events still pending for a window already destroyed find no match and are dropped. For a
    // window at (100, 50), the point (-5, 20) becomes (95, 70) on the screen.
    const SdlTopLevel* pTop = FindSdl(idWindow);
    if (pTop == nullptr) {
        return;
    }
    const RECT& rcScreen = pTop->ScreenRect();
    m_queue.push_back(BackendEvent{.type = type,
                                   .button = button,
                                   .hWnd = pTop->Handle(),
                                   .ptScreen = POINT{rcScreen.left + x, rcScreen.top + y},
                                   .iWheelDelta = iWheelDelta});
}

void SdlBackend::TranslateKey(const SDL_KeyboardEvent& sdlEvent) {
    UINT uVirtualKey = VirtualKeyFromSdl(sdlEvent.keysym.sym);
    if (uVirtualKey == 0) {
        return;
    }
    // The window system makes the characters of Enter, Escape and the like itself.
    bool bDown = sdlEvent.type == SDL_KEYDOWN;
    // Auto-repeat arrives from SDL as further SDL_KEYDOWN events, and each queues another KeyDown.
    m_queue.push_back(
        BackendEvent{.type = bDown ? BackendEventType::KeyDown : BackendEventType::KeyUp,
                     .uVirtualKey = uVirtualKey});
}

void SdlBackend::TranslateText(const char* pszUtf8) {
    for (char32_t chCode : DecodeUtf8(pszUtf8)) {
        m_queue.push_back(BackendEvent{.type = BackendEventType::Char, .chCode = chCode});
    }
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& sdlEvent) {
    SdlTopLevel* pTop = FindSdl(sdlEvent.windowID);
    if (pTop == nullptr) {
        return;
    }
    // Must come before rc is read, because it may move the window and queue a Moved event of its
    // own.
    KeepOnScreen(*pTop);
    RECT rc = pTop->ScreenRect();
    switch (sdlEvent.event) {
    case SDL_WINDOWEVENT_CLOSE:
        m_queue.push_back(
            BackendEvent{.type = BackendEventType::CloseRequest, .hWnd = pTop->Handle()});
        return;
    case SDL_WINDOWEVENT_MOVED:
        // SDL reports only the new origin here, so the size is carried over from the known
        // rectangle; a size change below keeps the origin instead.
        rc = RECT{sdlEvent.data1, sdlEvent.data2, sdlEvent.data1 + (rc.right - rc.left),
                  sdlEvent.data2 + (rc.bottom - rc.top)};
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        rc.right = rc.left + sdlEvent.data1;
        rc.bottom = rc.top + sdlEvent.data2;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
        if (!pTop->HasPixels()) {
            m_queue.push_back(
                BackendEvent{.type = BackendEventType::Exposed, .hWnd = pTop->Handle()});
        }
        pTop->Invalidate();
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // When the keyboard has passed to another of the application's windows, SDL names that
        // window here and no event is queued.
        if (SDL_GetKeyboardFocus() == nullptr) {
            m_queue.push_back(BackendEvent{.type = BackendEventType::FocusLost});
        }
        return;
    default:
        return;
    }
    // SdlTopLevel::Move stores its rectangle before calling SDL, so the echo of the program's own
    // move compares equal and queues nothing.
    if (pTop->TakeScreenRect(rc)) {
        m_queue.push_back(
            BackendEvent{.type = BackendEventType::Moved, .hWnd = pTop->Handle(), .rcScreen = rc});
    }
}

} // namespace gyro
