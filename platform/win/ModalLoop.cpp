/*
 * Runs nested message loops for modal windows. Each loop keeps its frame on the stack and
 * registers it in Sys().modalLoops, innermost last. A handler dispatched from a loop calls
 * EndModalLoop, which only marks that last frame; the loop stops once the handler has returned.
 */
#include "MessageLoop.h"
#include "Window.h"
#include "WindowSystem.h"

#include <algorithm>

using namespace gyro::win;

namespace {

class ModalScope {
public:
    explicit ModalScope(ModalFrame& frame) : m_frame(frame) { Sys().modalLoops.push_back(&frame); }
    ~ModalScope() { std::erase(Sys().modalLoops, &m_frame); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    ModalFrame& m_frame;
};

bool RunOneMessage(HWND hWndModal) {
    if (hWndModal && !IsWindow(hWndModal))
        return false;
    MSG msg;
    if (!GetMessageA(&msg, HWND(), 0, 0)) {
        // A quit is posted again so that the enclosing loop sees it too; a starved backend is no
        // quit.
        if (!Sys().bBackendStarved)
            PostQuitMessage(static_cast<INT>(msg.wParam));
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

} // namespace

INT RunModalLoop(HWND hWndOwner, HWND hWndModal) {
    // An owner already disabled, as by an outer loop, stays disabled afterwards.
    bool bDisabledOwner = hWndOwner && IsWindowEnabled(hWndOwner);
    if (bDisabledOwner)
        EnableWindow(hWndOwner, FALSE);
    ModalFrame frame;
    {
        ModalScope scope(frame);
        while (!frame.bEnded && RunOneMessage(hWndModal)) {
        }
    }
    if (bDisabledOwner)
        EnableWindow(hWndOwner, TRUE);
    return frame.bEnded ? frame.iResult : -1;
}

BOOL EndModalLoop(INT nResult) {
    if (Sys().modalLoops.empty())
        return FALSE;
    ModalFrame& frame = *Sys().modalLoops.back();
    frame.bEnded = true;
    frame.iResult = nResult;
    return TRUE;
}

INT GetModalLoopDepth() {
    return static_cast<INT>(Sys().modalLoops.size());
}
