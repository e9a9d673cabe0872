// Dialog units and tab order over the children of a window.
#include "Window.h"

#include "WinDefs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

LONG Scale(LONG value, LONG units, LONG per) {
    return static_cast<LONG>(static_cast<std::int64_t>(value) * units / per);
}

bool IsTabStop(HWND hWnd) {
    auto style = static_cast<DWORD>(GetWindowLongPtrA(hWnd, GWL_STYLE));
    return (style & WS_TABSTOP) && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd);
}

std::vector<HWND> Children(HWND hDlg) {
    std::vector<HWND> children;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        children.push_back(h);
    return children;
}

} // namespace

BOOL MapDialogRect(HWND hDlg, RECT* lpRect) {
    if (!lpRect || !IsWindow(hDlg))
        return FALSE;
    LONG units = GetDialogBaseUnits();
    LONG cx = LOWORD(static_cast<DWORD>(units));
    LONG cy = HIWORD(static_cast<DWORD>(units));
    lpRect->left = Scale(lpRect->left, cx, 4);
    lpRect->right = Scale(lpRect->right, cx, 4);
    lpRect->top = Scale(lpRect->top, cy, 8);
    lpRect->bottom = Scale(lpRect->bottom, cy, 8);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg))
        return nullptr;
    std::vector<HWND> children = Children(hDlg);
    auto n = static_cast<std::ptrdiff_t>(children.size());
    std::ptrdiff_t start = bPrevious ? 0 : n - 1; // just "before" the first candidate
    if (hCtl) {
        auto it = std::find(children.begin(), children.end(), hCtl);
        if (it == children.end())
            return nullptr;
        start = it - children.begin();
    }
    std::ptrdiff_t step = bPrevious ? -1 : 1;
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        HWND candidate = children[static_cast<std::size_t>(((start + step * k) % n + n) % n)];
        if (candidate != hCtl && IsTabStop(candidate))
            return candidate;
    }
    return hCtl;
}
