/*
 * Answers queries about how windows relate by resolving the handle through Sys() and reading links
 * that are already stored, without changing them. Sibling lists start with the topmost window, so
 * front() is the top and a higher index lies further down. A handle that cannot be resolved gives
 * a null handle or a false result.
 */
#include "Geometry.h"
#include "Window.h"
#include "WindowSystem.h"
#include "WindowTree.h"

#include <algorithm>

using namespace gyro::win;

namespace {

HWND Neighbour(Window& window, UINT uCmd) {
    const std::vector<HWND>& list = SiblingsOf(window);
    if (list.empty())
        return HWND();
    if (uCmd == GW_HWNDFIRST)
        return list.front();
    if (uCmd == GW_HWNDLAST)
        return list.back();
    // First and last were answered from the list alone; only the relative commands need the
    // window's own position.
    auto it = std::find(list.begin(), list.end(), window.hWnd);
    if (it == list.end())
        return HWND();
    if (uCmd == GW_HWNDNEXT)
        return it + 1 == list.end() ? HWND() : *(it + 1);
    // Whatever is not first, last or next ends here as previous, so the caller must filter uCmd
    // beforehand.
    return it == list.begin() ? HWND() : *(it - 1);
}

} // namespace

HWND GetParent(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return HWND();
    if (pWindow->IsChild())
        return pWindow->hParent;
    // An owner is reported as parent only for WS_POPUP; an owned window without that style gets
    // null.
    return (pWindow->dwStyle & WS_POPUP) ? pWindow->hOwner : HWND();
}

HWND GetAncestor(HWND hWnd, UINT gaFlags) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return HWND();
    if (gaFlags == GA_PARENT)
        return pWindow->hParent;
    return gaFlags == GA_ROOT ? TopLevelOf(*pWindow).hWnd : HWND();
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return HWND();
    if (uCmd == GW_OWNER)
        return pWindow->hOwner;
    if (uCmd == GW_CHILD)
        return pWindow->children.empty() ? HWND() : pWindow->children.front();
    // The four sibling commands have the values 0 to 3 and GW_HWNDPREV is the highest, so this one
    // comparison admits just those.
    if (uCmd <= GW_HWNDPREV)
        return Neighbour(*pWindow, uCmd);
    return HWND();
}

HWND GetTopWindow(HWND hWnd) {
    if (!hWnd)
        return Sys().topLevels.empty() ? HWND() : Sys().topLevels.front();
    return GetWindow(hWnd, GW_CHILD);
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    Window* pParent = Sys().Find(hWndParent);
    // IsDescendant also accepts the window itself, hence the separate inequality test.
    return pParent && hWnd != hWndParent && IsDescendant(*pParent, hWnd);
}
