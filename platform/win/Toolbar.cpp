/*
 * Implements the toolbar control and the functions that build, query and update it.
 * ToolbarAddButtons fills the button list from a module's resources, and afterwards mouse
 * messages, the hover timer and paints work on the ToolbarState of the window. A press captures
 * the mouse, and the release gives the capture back before the command goes to the parent.
 * Hovering is followed only while no button is pressed. Messages to the parent run its code, which
 * may destroy the toolbar or change its buttons, so Refresh and Paint fetch the state again
 * afterwards through StateOf.
 */
#include "Toolbar.h"

#include "BuiltInClasses.h"
#include "Control.h"
#include "Input.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "ToolbarLook.h"
#include "Tooltip.h"
#include "Window.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/LoadBitmap.h"
#include "platform/module/Resources.h"

using namespace gyro::win;

namespace {

constexpr INT kMarginX = 3;
constexpr INT kMarginY = 2;
// 22 pixels of button and a margin of 2 above and below make 26.
constexpr INT kToolbarHeight = TOOLBAR_BUTTON_HEIGHT + 2 * kMarginY;
constexpr UINT_PTR kHoverTimer = 1;
// The timer ticks more often than the tooltip delay because it also has to notice the pointer
// leaving.
constexpr UINT kHoverTick = 100;
constexpr ULONGLONG kTooltipDelay = 500;

struct Button {
    UINT uCommand = 0; // 0: a separator
    // Borrowed from ToolbarState::strips; the buttons added by one call share it.
    HBITMAP hStrip;
    INT iImage = 0;
    UINT uState = TBSTATE_ENABLED;
    // The module whose string table is read again at each hover, so it has to stay loaded as long
    // as the button exists.
    HINSTANCE hStrings;
};

struct ToolbarState {
    std::vector<Button> buttons;
    // Owns the bitmaps, one for each successful ToolbarAddButtons call, until OnDestroy deletes
    // them.
    std::vector<HBITMAP> strips;
    // An index into buttons while the mouse button is held, -1 otherwise; bPressedInside tells
    // whether the pointer is still over that button.
    INT iPressed = -1;
    bool bPressedInside = false;
    // The button being hovered, or -1; ullHotSince is the time it became so.
    INT iHot = -1;
    ULONGLONG ullHotSince = 0;
    HWND hTooltip;
    bool bTooltipShown = false;
    HWND hStatusBar;
};

void Paint(HWND hToolbar, HDC hdc);
void OnPress(HWND hToolbar, ToolbarState& state, POINT pt);
void OnMove(HWND hToolbar, ToolbarState& state, POINT pt);
void OnRelease(HWND hToolbar, ToolbarState& state, POINT pt);
void OnCaptureLost(HWND hToolbar, ToolbarState& state);
void OnHoverTick(HWND hToolbar, ToolbarState& state);
void OnDestroy(ToolbarState& state);

// A row of buttons; pressing one tracks the mouse until the release, pointing at one
// shows its prompt and, after a while, its tooltip.
class Toolbar : public Control {
public:
    Toolbar(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}
    ToolbarState& State() { return m_state; }

protected:
    void OnPaint(HDC hdc) override { Paint(Handle(), hdc); }
    bool OnEraseBackground(HDC hdc) override {
        RECT rc = ClientRect();
        FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
        return true;
    }
    void OnLButtonDown(POINT pt, WPARAM) override { OnPress(Handle(), m_state, pt); }
    void OnMouseMove(POINT pt, WPARAM) override { OnMove(Handle(), m_state, pt); }
    void OnLButtonUp(POINT pt, WPARAM) override { OnRelease(Handle(), m_state, pt); }
    void OnCaptureChanged() override { OnCaptureLost(Handle(), m_state); }
    void OnTimer(UINT_PTR id) override {
        if (id == kHoverTimer)
            OnHoverTick(Handle(), m_state);
    }
    void OnNcDestroy() override { OnDestroy(m_state); }

private:
    ToolbarState m_state;
};

// Null when the handle has no Toolbar behind it, which the public functions turn into their
// failure result.
ToolbarState* StateOf(HWND hToolbar) {
    Toolbar* pToolbar = ControlOf<Toolbar>(hToolbar);
    return pToolbar ? &pToolbar->State() : nullptr;
}

// Adds up the widths of everything to the left. With a button, a separator and a button, the third
// starts at 3 + 23 + 8 = 34 and ends at 57. The index must be valid, since nothing here checks it.
RECT ButtonRect(const ToolbarState& state, INT iButton) {
    INT x = kMarginX;
    for (INT i = 0; i < iButton; ++i)
        x += state.buttons[static_cast<std::size_t>(i)].uCommand ? TOOLBAR_BUTTON_WIDTH
                                                                 : TOOLBAR_SEPARATOR_WIDTH;
    INT w = state.buttons[static_cast<std::size_t>(iButton)].uCommand ? TOOLBAR_BUTTON_WIDTH
                                                                      : TOOLBAR_SEPARATOR_WIDTH;
    return RECT{x, kMarginY, x + w, kMarginY + TOOLBAR_BUTTON_HEIGHT};
}

INT ButtonAt(const ToolbarState& state, POINT pt) {
    for (INT i = 0; i < static_cast<INT>(state.buttons.size()); ++i) {
        RECT rc = ButtonRect(state, i);
        // Separators take up room but are never hit, so pointing at one gives -1 just like the
        // empty part of the bar.
        if (state.buttons[static_cast<std::size_t>(i)].uCommand && PtInRect(&rc, pt))
            return i;
    }
    return -1;
}

bool IsEnabled(const ToolbarState& state, INT iButton) {
    // Accepts the -1 of ButtonAt, so callers can pass its result straight on.
    return iButton >= 0 &&
           (state.buttons[static_cast<std::size_t>(iButton)].uState & TBSTATE_ENABLED);
}

void InvalidateButton(HWND hToolbar, const ToolbarState& state, INT iButton) {
    if (iButton < 0 || iButton >= static_cast<INT>(state.buttons.size()))
        return;
    RECT rc = ButtonRect(state, iButton);
    // No erase is needed, as DrawToolbarButton fills the whole rectangle with the face colour
    // first.
    InvalidateRect(hToolbar, &rc, FALSE);
}

// The command string of a button: "prompt\ntooltip".
std::pair<std::string, std::string> PromptAndTooltip(const Button& button) {
    std::string strText;
    if (!LoadStringResource(button.hStrings, button.uCommand, &strText))
        return {};
    // "Opens a file\nOpen" gives the prompt "Opens a file" and the tooltip "Open". A string
    // without a newline is all prompt, and OnHoverTick then shows no tooltip.
    std::size_t newline = strText.find('\n');
    if (newline == std::string::npos)
        return {strText, std::string()};
    return {strText.substr(0, newline), strText.substr(newline + 1)};
}

void EndTooltip(ToolbarState& state) {
    // The window is only hidden, so that ShowTooltip can use it again for the next button.
    HideTooltip(state.hTooltip);
    state.bTooltipShown = false;
}

// The button under the pointer: its prompt goes to the status bar at once, its tooltip
// after a while; a timer watches for the pointer leaving.
void SetHot(HWND hToolbar, ToolbarState& state, INT iButton) {
    // Mouse moves within one button stop here; otherwise each would restart the tooltip delay.
    if (iButton == state.iHot)
        return;
    state.iHot = iButton;
    state.ullHotSince = GetTickCount64();
    EndTooltip(state);
    if (iButton < 0) {
        KillTimer(hToolbar, kHoverTimer);
        StatusBarSetPrompt(state.hStatusBar, nullptr);
        return;
    }
    std::string strPrompt =
        PromptAndTooltip(state.buttons[static_cast<std::size_t>(iButton)]).first;
    StatusBarSetPrompt(state.hStatusBar, strPrompt.c_str());
    SetTimer(hToolbar, kHoverTimer, kHoverTick, nullptr);
}

// Reads the real pointer position instead of waiting for a mouse message, because without the
// capture no move arrives once the pointer is outside the toolbar. A window lying over the toolbar
// counts as outside too.
INT ButtonUnderCursor(HWND hToolbar, const ToolbarState& state) {
    POINT pt;
    GetCursorPos(&pt);
    if (WindowFromPoint(pt) != hToolbar)
        return -1;
    ScreenToClient(hToolbar, &pt);
    return ButtonAt(state, pt);
}

void OnHoverTick(HWND hToolbar, ToolbarState& state) {
    // A pointer that has left, or a press in progress, ends the hover; SetHot then stops the timer
    // and takes the prompt away.
    if (ButtonUnderCursor(hToolbar, state) != state.iHot || state.iPressed >= 0)
        return SetHot(hToolbar, state, -1);
    // The timer keeps running while the tooltip is shown, since these ticks are what detects the
    // pointer leaving.
    if (state.bTooltipShown || GetTickCount64() - state.ullHotSince < kTooltipDelay)
        return;
    std::string strTooltip =
        PromptAndTooltip(state.buttons[static_cast<std::size_t>(state.iHot)]).second;
    if (strTooltip.empty())
        return;
    POINT pt;
    GetCursorPos(&pt);
    state.hTooltip = ShowTooltip(state.hTooltip, GetAncestor(hToolbar, GA_ROOT), strTooltip, pt);
    state.bTooltipShown = true;
}

UINT AskParent(HWND hToolbar, const Button& button) {
    NMTBUPDATE update;
    update.hdr = NMHDR{hToolbar, static_cast<UINT_PTR>(GetDlgCtrlID(hToolbar)), TBN_UPDATEBUTTON};
    update.idCommand = button.uCommand;
    // The parent starts from the present state, so a handler that changes nothing leaves the
    // button as it is.
    update.uState = button.uState;
    SendMessageA(GetParent(hToolbar), WM_NOTIFY, update.hdr.idFrom,
                 reinterpret_cast<LPARAM>(&update));
    // After the send only the local struct is read: the button reference points into a vector that
    // the parent's handler may have changed. Bits other than enabled and checked are dropped.
    return update.uState & (TBSTATE_ENABLED | TBSTATE_CHECKED);
}

// Asks the parent for each button's state; true when any changed.
bool Refresh(HWND hToolbar, bool bInvalidate) {
    bool bChanged = false;
    for (std::size_t i = 0;; ++i) {
        // Looked up anew for each button, and again after AskParent, because the parent's handler
        // may have destroyed the toolbar or altered its list. An index stays usable where an
        // iterator might not.
        ToolbarState* pState = StateOf(hToolbar);
        if (!pState || i >= pState->buttons.size())
            return bChanged;
        if (!pState->buttons[i].uCommand)
            continue;
        UINT uState = AskParent(hToolbar, pState->buttons[i]);
        if (!(pState = StateOf(hToolbar)) || i >= pState->buttons.size())
            return bChanged;
        bChanged = bChanged || uState != pState->buttons[i].uState;
        if (uState != pState->buttons[i].uState && bInvalidate)
            InvalidateButton(hToolbar, *pState, static_cast<INT>(i));
        pState->buttons[i].uState = uState;
    }
}

// The parent has its say on the buttons' states before they are drawn.
void Paint(HWND hToolbar, HDC hdc) {
    // Passes false because the buttons are about to be drawn anyway; invalidating them here would
    // ask for another paint.
    Refresh(hToolbar, false);
    ToolbarState* pState = StateOf(hToolbar);
    for (INT i = 0; pState && i < static_cast<INT>(pState->buttons.size()); ++i) {
        const Button& button = pState->buttons[static_cast<std::size_t>(i)];
        RECT rc = ButtonRect(*pState, i);
        if (!RectVisible(hdc, &rc))
            continue;
        if (!button.uCommand) {
            DrawToolbarSeparator(hdc, rc);
            continue;
        }
        // The pressed button looks pushed only while the pointer is on it, which shows whether
        // letting go now would count as a click.
        bool bPushed = i == pState->iPressed && pState->bPressedInside;
        DrawToolbarButton(hdc, rc, button.hStrip, button.iImage, button.uState, bPushed);
    }
}

void OnPress(HWND hToolbar, ToolbarState& state, POINT pt) {
    INT iButton = ButtonAt(state, pt);
    if (!IsEnabled(state, iButton))
        return;
    EndTooltip(state);
    // The press is recorded before the capture is taken, so the moves and the release that follow
    // find it.
    state.iPressed = iButton;
    state.bPressedInside = true;
    InvalidateButton(hToolbar, state, iButton);
    SetCapture(hToolbar);
}

void OnMove(HWND hToolbar, ToolbarState& state, POINT pt) {
    INT iButton = ButtonAt(state, pt);
    if (state.iPressed < 0)
        return SetHot(hToolbar, state, iButton);
    // During a press the hover stays as it was. Sliding off the button lifts it and sliding back
    // pushes it again, with a repaint only when that changes.
    bool bInside = iButton == state.iPressed;
    if (bInside != state.bPressedInside) {
        state.bPressedInside = bInside;
        InvalidateButton(hToolbar, state, state.iPressed);
    }
}

// The click counts when the press and the release are on the same enabled button.
void OnRelease(HWND hToolbar, ToolbarState& state, POINT pt) {
    INT iPressed = state.iPressed;
    if (iPressed < 0)
        return;
    // Worked out before ReleaseCapture, which leads to OnCaptureLost and so clears iPressed. The
    // enabled state is tested again because the button may have been disabled during the press.
    bool bClick = ButtonAt(state, pt) == iPressed && IsEnabled(state, iPressed);
    UINT uCommand = state.buttons[static_cast<std::size_t>(iPressed)].uCommand;
    ReleaseCapture();
    if (bClick)
        SendMessageA(GetParent(hToolbar), WM_COMMAND,
                     MAKEWPARAM(static_cast<INT>(uCommand), BN_CLICKED),
                     static_cast<LPARAM>(hToolbar.value));
}

// Ends a press in both cases, after a normal release and when the capture is taken away. In the
// second case no command is sent.
void OnCaptureLost(HWND hToolbar, ToolbarState& state) {
    InvalidateButton(hToolbar, state, state.iPressed);
    state.iPressed = -1;
    state.bPressedInside = false;
}

void OnDestroy(ToolbarState& state) {
    // The tooltip is owned by the root window and may already have been destroyed along with it,
    // hence the test.
    if (IsWindow(state.hTooltip))
        DestroyWindow(state.hTooltip);
    for (HBITMAP hStrip : state.strips)
        DeleteObject(hStrip);
    state.strips.clear();
}

// The strip must hold an image for every button of the template.
HBITMAP LoadStrip(HINSTANCE hModule, UINT uId, std::size_t images) {
    HBITMAP hStrip = LoadBitmapA(hModule, uId);
    BITMAP bm;
    // Five images need a 32-bit bitmap at least 80 pixels wide and 16 high. A larger one is
    // accepted.
    bool bFits = hStrip && GetObjectA(hStrip, sizeof bm, &bm) && bm.bmBitsPixel == 32 &&
                 bm.bmHeight >= kToolbarImageSize &&
                 bm.bmWidth >= static_cast<LONG>(images) * kToolbarImageSize;
    if (hStrip && !bFits) {
        DeleteObject(hStrip);
        SetLastError(ERROR_INVALID_DATA);
        return HBITMAP();
    }
    return hStrip;
}

} // namespace

namespace gyro::win {

WNDCLASSA ToolbarWindowClass() {
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<Toolbar>;
    wc.lpszClassName = TOOLBARCLASSNAME;
    return wc;
}

} // namespace gyro::win

HWND CreateToolbar(HWND hParent, UINT uId) {
    HWND hToolbar =
        CreateWindowExA(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                        kToolbarHeight, hParent, HMENU(uId), HINSTANCE(), nullptr);
    // The window is created with no width and gets the parent's client width here.
    if (hToolbar)
        ToolbarAutoSize(hToolbar);
    return hToolbar;
}

BOOL ToolbarAddButtons(HWND hToolbar, HINSTANCE hModule, UINT uToolbarId) {
    ToolbarState* pState = StateOf(hToolbar);
    ToolbarTemplate toolbar;
    // Each check comes before the first change to the state, so a failure leaves the toolbar as it
    // was.
    if (!pState || !LoadToolbarTemplate(hModule, uToolbarId, &toolbar))
        return FALSE;
    if (toolbar.cxButton != kToolbarImageSize || toolbar.cyButton != kToolbarImageSize) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::size_t images = std::count_if(toolbar.commandIds.begin(), toolbar.commandIds.end(),
                                       [](UINT id) { return id != 0; });
    HBITMAP hStrip = LoadStrip(hModule, uToolbarId, images);
    if (!hStrip)
        return FALSE;
    pState->strips.push_back(hStrip);
    // Images are numbered without the separators and start again at 0 for each strip: the ids 100,
    // 0, 101 get the images 0, 0 and 1, and the strip needs two.
    INT iImage = 0;
    for (UINT uCommand : toolbar.commandIds)
        pState->buttons.push_back(
            Button{uCommand, hStrip, uCommand ? iImage++ : 0, TBSTATE_ENABLED, hModule});
    InvalidateRect(hToolbar, nullptr, TRUE);
    return TRUE;
}

UINT ToolbarGetButtonState(HWND hToolbar, UINT uCommand) {
    ToolbarState* pState = StateOf(hToolbar);
    for (const Button& button : pState ? pState->buttons : std::vector<Button>{})
        if (button.uCommand && button.uCommand == uCommand)
            return button.uState;
    return 0xFFFFFFFFu;
}

// Changes the first button with this command, the same one ToolbarGetButtonState reads. The next
// paint asks the parent again, so the new state lasts only if the parent's handler agrees with it.
BOOL ToolbarSetButtonState(HWND hToolbar, UINT uCommand, UINT uState) {
    ToolbarState* pState = StateOf(hToolbar);
    for (INT i = 0; pState && i < static_cast<INT>(pState->buttons.size()); ++i) {
        Button& button = pState->buttons[static_cast<std::size_t>(i)];
        if (!button.uCommand || button.uCommand != uCommand)
            continue;
        if (button.uState != uState)
            InvalidateButton(hToolbar, *pState, i);
        button.uState = uState & (TBSTATE_ENABLED | TBSTATE_CHECKED);
        return TRUE;
    }
    return FALSE;
}

BOOL ToolbarUpdateButtons(HWND hToolbar) {
    if (!StateOf(hToolbar))
        return FALSE;
    Refresh(hToolbar, true);
    return TRUE;
}

INT ToolbarGetButtonCount(HWND hToolbar) {
    ToolbarState* pState = StateOf(hToolbar);
    return pState ? static_cast<INT>(pState->buttons.size()) : 0;
}

BOOL ToolbarGetButtonRect(HWND hToolbar, INT iButton, RECT* lpRect) {
    ToolbarState* pState = StateOf(hToolbar);
    if (!pState || !lpRect || iButton < 0 || iButton >= static_cast<INT>(pState->buttons.size()))
        return FALSE;
    *lpRect = ButtonRect(*pState, iButton);
    return TRUE;
}

std::string ToolbarGetShownTooltip(HWND hToolbar) {
    ToolbarState* pState = StateOf(hToolbar);
    if (!pState || !pState->bTooltipShown)
        return std::string();
    char text[256];
    // Cuts a tooltip longer than 255 characters to fit the buffer.
    GetWindowTextA(pState->hTooltip, text, sizeof text);
    return text;
}

BOOL ToolbarSetStatusBar(HWND hToolbar, HWND hStatusBar) {
    ToolbarState* pState = StateOf(hToolbar);
    if (!pState)
        return FALSE;
    pState->hStatusBar = hStatusBar;
    return TRUE;
}

// Does not follow the parent by itself: it has to be called again whenever the parent's client
// width changes. Returns 0 when the window is no toolbar.
INT ToolbarAutoSize(HWND hToolbar) {
    RECT rc;
    if (!StateOf(hToolbar) || !GetClientRect(GetParent(hToolbar), &rc))
        return 0;
    MoveWindow(hToolbar, 0, 0, rc.right, kToolbarHeight, TRUE);
    return kToolbarHeight;
}
