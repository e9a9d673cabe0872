// Dialog units and the tab and group order over the controls of a dialog: the children
// in z-order from the top, those of a WS_EX_CONTROLPARENT child in its place.
#include "DialogState.h"
#include "Window.h"

#include "WinDefs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace gyro::win;

namespace {

// Turns dialog units into pixels and answers which control comes next in a dialog. Both searches
// flatten the dialog into one list with DialogControls, find the starting control in it with
// IndexOf and let Step walk from there: over the whole list with IsTabStop, or over one group with
// IsUsable. No list is kept between calls, so a change of z-order or style counts from the next
// call on.
LONG Scale(LONG value, LONG units, LONG per) {
    std::int64_t product = static_cast<std::int64_t>(value) * units;
    std::int64_t half = per / 2;
    // Adding half the divisor rounds to nearest with halves away from zero, as the division
    // truncates: 7 units at width 6 give (42 + 2) / 4 = 11, and -7 gives -11.
    return static_cast<LONG>((product >= 0 ? product + half : product - half) / per);
}

DWORD StyleOf(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtrA(hWnd, GWL_STYLE));
}

// By the control's own style, so a dialog still hidden (during WM_INITDIALOG) has its
// tab order already.
bool IsUsable(HWND hWnd) {
    // One comparison checks both bits: visible must be set and disabled clear.
    return (StyleOf(hWnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

bool IsTabStop(HWND hWnd) {
    return (StyleOf(hWnd) & WS_TABSTOP) && IsUsable(hWnd);
}

bool IsControlParent(HWND hWnd) {
    return (static_cast<DWORD>(GetWindowLongPtrA(hWnd, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) &&
           IsUsable(hWnd);
}

void AddControls(HWND hParent, std::vector<HWND>& controls) {
    for (HWND h = GetWindow(hParent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        // A hidden or disabled container is not entered. It is listed itself, fails IsUsable
        // later, and so its children drop out of the order.
        if (IsControlParent(h))
            AddControls(h, controls);
        else
            controls.push_back(h);
    }
}

// The index of hCtl, or of its nearest ancestor among the controls; -1 when none is.
std::ptrdiff_t IndexOf(const std::vector<HWND>& controls, HWND hDlg, HWND hCtl) {
    // Climbing the parents lets a window nested in a control count as that control. The dialog
    // itself, or a window outside it, ends at -1.
    for (HWND h = hCtl; h && h != hDlg; h = GetAncestor(h, GA_PARENT)) {
        auto it = std::find(controls.begin(), controls.end(), h);
        if (it != controls.end())
            return it - controls.begin();
    }
    return -1;
}

// The first candidate after (or before) index start, wrapping, within [first, last],
// other than hSkip.
HWND Step(const std::vector<HWND>& controls, std::ptrdiff_t first, std::ptrdiff_t last,
          std::ptrdiff_t start, bool bPrevious, HWND hSkip, bool (*pfnQualifies)(HWND)) {
    std::ptrdiff_t n = last - first + 1;
    std::ptrdiff_t step = bPrevious ? -1 : 1;
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        // The extra + n is needed because % keeps the sign. In the range 2 to 4, going back from
        // 2: -1 % 3 is -1, plus 3 is 2, so index 4 comes next.
        std::ptrdiff_t i = first + (((start - first) + step * k) % n + n) % n;
        HWND candidate = controls[static_cast<std::size_t>(i)];
        if (candidate != hSkip && pfnQualifies(candidate))
            return candidate;
    }
    return HWND();
}

} // namespace

std::vector<HWND> gyro::win::DialogControls(HWND hDlg) {
    std::vector<HWND> controls;
    AddControls(hDlg, controls);
    return controls;
}

BOOL MapDialogRect(HWND hDlg, RECT* lpRect) {
    if (!lpRect || !IsWindow(hDlg))
        return FALSE;
    SIZE units{};
    if (DialogState* pState = DialogOf(hDlg)) {
        units = pState->baseUnits;
    } else {
        // A window without dialog state uses the system's base units, width in the low word and
        // height in the high word.
        LONG base = GetDialogBaseUnits();
        units = SIZE{LOWORD(static_cast<DWORD>(base)), HIWORD(static_cast<DWORD>(base))};
    }
    // A horizontal unit is a quarter of the character width, a vertical one an eighth of its
    // height. With 6 by 13 units, a right edge of 50 becomes 75 and a bottom of 14 becomes 23.
    lpRect->left = Scale(lpRect->left, units.cx, 4);
    lpRect->right = Scale(lpRect->right, units.cx, 4);
    lpRect->top = Scale(lpRect->top, units.cy, 8);
    lpRect->bottom = Scale(lpRect->bottom, units.cy, 8);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg))
        return nullptr;
    std::vector<HWND> controls = DialogControls(hDlg);
    if (controls.empty())
        return hCtl;
    auto n = static_cast<std::ptrdiff_t>(controls.size());
    std::ptrdiff_t start = bPrevious ? 0 : n - 1; // just "before" the first candidate
    if (hCtl) {
        start = IndexOf(controls, hDlg, hCtl);
        if (start < 0)
            return nullptr;
    }
    // What is skipped is the list entry holding hCtl, which differs from hCtl when that is nested
    // inside a control.
    HWND hSkip = hCtl ? controls[static_cast<std::size_t>(start)] : HWND();
    HWND hFound = Step(controls, 0, n - 1, start, bPrevious != FALSE, hSkip, IsTabStop);
    // With no other tab stop the answer is hCtl itself, thus null when the search began without
    // one.
    return hFound ? hFound : hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg))
        return nullptr;
    std::vector<HWND> controls = DialogControls(hDlg);
    if (controls.empty())
        return hCtl;
    std::ptrdiff_t at = hCtl ? IndexOf(controls, hDlg, hCtl) : 0;
    if (at < 0)
        return nullptr;
    std::ptrdiff_t first = at;
    // A group runs from the nearest WS_GROUP control at or before this one up to the control
    // before the next WS_GROUP. With the style on 1 and 4, control 2 belongs to the group 1 to 3.
    while (first > 0 && !(StyleOf(controls[static_cast<std::size_t>(first)]) & WS_GROUP))
        --first;
    std::ptrdiff_t last = at;
    auto n = static_cast<std::ptrdiff_t>(controls.size());
    while (last + 1 < n && !(StyleOf(controls[static_cast<std::size_t>(last + 1)]) & WS_GROUP))
        ++last;
    HWND hSelf = controls[static_cast<std::size_t>(at)];
    // Members need not be tab stops here; being visible and enabled is enough.
    HWND hFound = Step(controls, first, last, at, bPrevious != FALSE, hSelf, IsUsable);
    return hFound ? hFound : hCtl ? hCtl : hSelf;
}
