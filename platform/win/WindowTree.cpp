/*
 * Keeps the stacking order of windows as lists of handles, topmost first: one for top-level
 * windows, one in each parent for its children. Linking and restacking place a window through the
 * same insertion step, which raises an ordinary top-level window only as far as the topmost ones.
 * Callers report changes to the backend themselves with TellBackendStacking, once the list is
 * final.
 */
#include "WindowTree.h"

#include "WindowSystem.h"

#include <algorithm>

namespace gyro::win {

namespace {

bool IsTopmost(HWND hWnd) {
    const Window* pWindow = Sys().Find(hWnd);
    return pWindow && (pWindow->dwExStyle & WS_EX_TOPMOST);
}

// Where a top-level window goes when raised: below the topmost band unless it is in it.
std::size_t TopSlot(const std::vector<HWND>& list, const Window& window) {
    if (window.IsChild() || (window.dwExStyle & WS_EX_TOPMOST))
        return 0;
    // With two topmost windows in front the slot is 2; if all are topmost, it is the end.
    auto it = std::find_if(list.begin(), list.end(), [](HWND h) { return !IsTopmost(h); });
    return static_cast<std::size_t>(it - list.begin());
}

void Insert(std::vector<HWND>& list, const Window& window, HWND hAfter) {
    std::size_t index = TopSlot(list, window);
    if (hAfter == HWND_BOTTOM)
        index = list.size();
    else if (hAfter != HWND_TOP && hAfter != HWND_TOPMOST && hAfter != HWND_NOTOPMOST) {
        // After B in A, B, C gives slot 2; a handle not in the list leaves the top slot.
        auto it = std::find(list.begin(), list.end(), hAfter);
        if (it != list.end())
            index = static_cast<std::size_t>(it - list.begin()) + 1;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), window.hWnd);
}

void RaiseOwned(Window& owner) {
    // Restack recurses into windows these own in turn.
    for (HWND hOwned : OwnedWindows(owner)) {
        Window* pOwned = Sys().Find(hOwned);
        if (pOwned)
            Restack(*pOwned, HWND_TOP);
    }
}

} // namespace

std::vector<HWND>& SiblingsOf(Window& window) {
    Window* pParent = window.IsChild() ? Sys().Find(window.hParent) : nullptr;
    return pParent ? pParent->children : Sys().topLevels;
}

void LinkOnTop(Window& window) {
    Insert(SiblingsOf(window), window, HWND_TOP);
}

void Unlink(Window& window) {
    std::erase(SiblingsOf(window), window.hWnd);
}

void Restack(Window& window, HWND hAfter) {
    // Once erased, the window could not be found as its own anchor and would jump to the top.
    if (hAfter == window.hWnd)
        return;
    std::vector<HWND>& list = SiblingsOf(window);
    std::erase(list, window.hWnd);
    Insert(list, window, hAfter);
    if (!window.IsChild() && hAfter != HWND_BOTTOM)
        RaiseOwned(window);
}

std::vector<HWND> OwnedWindows(const Window& window) {
    std::vector<HWND> owned;
    for (HWND hTop : Sys().topLevels) {
        const Window* pTop = Sys().Find(hTop);
        if (pTop && pTop->hOwner == window.hWnd)
            owned.push_back(hTop);
    }
    std::reverse(owned.begin(), owned.end()); // bottom first keeps their order on raising
    return owned;
}

// A window counts as its own descendant; owners are not followed.
bool IsDescendant(const Window& ancestor, HWND hWnd) {
    for (const Window* p = Sys().Find(hWnd); p; p = p->IsChild() ? Sys().Find(p->hParent) : nullptr)
        if (p == &ancestor)
            return true;
    return false;
}

void TellBackendStacking() {
    if (IBackend* pBackend = Sys().Backend())
        pBackend->SetStacking(Sys().topLevels);
}

} // namespace gyro::win
