// MessageBox: a modal dialog of the dialog manager whose STATIC text, icon and push
// buttons are laid out in pixels once the text has been measured in the GUI font.
#include "MessageBox.h"

#include "Dialog.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/Gdi.h"
#include "platform/module/Module.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr INT kMargin = 12;
constexpr INT kIconSize = 32;
constexpr INT kIconGap = 12;
constexpr INT kTextMaxWidth = 400;
constexpr INT kButtonWidth = 75;
constexpr INT kButtonHeight = 23;
constexpr INT kButtonGap = 6;
constexpr INT kTextId = 0xFFFF;
constexpr UINT kTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

enum class Icon { None, Error, Warning, Information };

struct ButtonSpec {
    INT iId;
    LPCSTR pszText;
};

struct Box {
    std::string strText;
    Icon icon = Icon::None;
    std::vector<ButtonSpec> buttons;
    RECT rcIcon{};
    RECT rcText{};
    SIZE client{};
};

std::vector<ButtonSpec> ButtonsOf(UINT uType) {
    switch (uType & MB_TYPEMASK) {
    case MB_OK:
        return {{IDOK, "OK"}};
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    default:
        return {};
    }
}

Icon IconOf(UINT uType) {
    switch (uType & MB_ICONMASK) {
    case MB_ICONERROR:
        return Icon::Error;
    case MB_ICONWARNING:
        return Icon::Warning;
    case MB_ICONINFORMATION:
        return Icon::Information;
    default:
        return Icon::None;
    }
}

HFONT BoxFont() {
    return HFONT(GetStockObject(DEFAULT_GUI_FONT));
}

INT WidthOf(HDC hdc, std::string_view str) {
    SIZE size{};
    GetTextExtentPoint32A(hdc, str.data(), static_cast<INT>(str.size()), &size);
    return size.cx;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest start of the word that fits the width (one character at least), cut
// after its last path separator or hyphen when it has one, never inside a character.
std::size_t FittingStart(HDC hdc, std::string_view word, INT iWidth) {
    std::size_t lo = 1, hi = word.size();
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        if (WidthOf(hdc, word.substr(0, mid)) <= iWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    while (lo < word.size() && IsContinuation(word[lo]))
        ++lo;
    std::size_t cut = word.substr(0, lo).find_last_of("/\\-");
    return cut != std::string_view::npos && cut > 0 && lo < word.size() ? cut + 1 : lo;
}

// A word wider than the box (a long path) would be cut at its edge: it is broken over
// lines of its own, so that the label's word wrapping shows all of it.
std::string BreakLongWords(HDC hdc, const std::string& strText, INT iWidth) {
    std::string strOut;
    std::size_t i = 0;
    while (i < strText.size()) {
        std::size_t end = strText.find_first_of(" \n", i);
        if (end == std::string::npos)
            end = strText.size();
        std::string_view word(strText.data() + i, end - i);
        while (WidthOf(hdc, word) > iWidth) {
            std::size_t n = FittingStart(hdc, word, iWidth);
            strOut.append(word.substr(0, n)).push_back('\n');
            word.remove_prefix(n);
        }
        strOut.append(word);
        if (end < strText.size())
            strOut.push_back(strText[end]);
        i = end + 1;
    }
    return strOut;
}

// Breaks the text's long words and measures it, wrapped at the width.
SIZE FitText(std::string& strText, INT iMaxWidth) {
    HDC hdc = CreateCompatibleDC(HDC());
    HGDIOBJ hOld = SelectObject(hdc, HGDIOBJ(BoxFont()));
    strText = BreakLongWords(hdc, strText, iMaxWidth);
    RECT rc{0, 0, iMaxWidth, 0};
    DrawTextA(hdc, strText.c_str(), -1, &rc, kTextFormat | DT_CALCRECT);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return SIZE{std::min<LONG>(rc.right, iMaxWidth), rc.bottom};
}

// The icon beside the text, vertically centred against each other; the buttons centred
// in a row below. A text taller than the screen is cut at the bottom of its area.
void LayOut(Box& box) {
    INT cxScreen = GetSystemMetrics(SM_CXSCREEN);
    INT cyScreen = GetSystemMetrics(SM_CYSCREEN);
    INT xText = kMargin + (box.icon == Icon::None ? 0 : kIconSize + kIconGap);
    INT iMaxWidth = std::clamp(cxScreen - xText - 3 * kMargin, 100, kTextMaxWidth);
    SIZE text = FitText(box.strText, iMaxWidth);
    INT cyBelow = 2 * kMargin + kButtonHeight;
    text.cy = std::min<LONG>(text.cy, std::max(cyScreen - cyBelow - 3 * kMargin, kButtonHeight));
    INT cyIcon = box.icon == Icon::None ? 0 : kIconSize;
    INT cyContent = std::max<INT>(cyIcon, text.cy);
    INT n = static_cast<INT>(box.buttons.size());
    INT cxButtons = n * kButtonWidth + (n - 1) * kButtonGap;
    INT cx = std::max<INT>(xText + text.cx + kMargin, cxButtons + 2 * kMargin);
    box.client = SIZE{cx + (cx & 1), kMargin + cyContent + cyBelow};
    INT yIcon = kMargin + (cyContent - cyIcon) / 2;
    box.rcIcon = RECT{kMargin, yIcon, kMargin + kIconSize, yIcon + cyIcon};
    INT yText = kMargin + (cyContent - text.cy) / 2;
    box.rcText = RECT{xText, yText, xText + text.cx, yText + text.cy};
}

// Each control goes below the ones before it: the order of creation is the tab order.
void StackLast(HWND hCtl, HFONT hFont) {
    SetWindowPos(hCtl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(hCtl, WM_SETFONT, HGDIOBJ(hFont).value, FALSE);
}

void CreateControls(HWND hDlg, const Box& box) {
    HFONT hFont = BoxFont();
    HWND hText =
        CreateWindowExA(WS_EX_NOPARENTNOTIFY, WC_STATIC, box.strText.c_str(),
                        WS_CHILD | WS_VISIBLE | SS_NOPREFIX, box.rcText.left, box.rcText.top,
                        box.rcText.right - box.rcText.left, box.rcText.bottom - box.rcText.top,
                        hDlg, HMENU(static_cast<std::uint32_t>(kTextId)), HINSTANCE(), nullptr);
    StackLast(hText, hFont);
    INT n = static_cast<INT>(box.buttons.size());
    INT x = (box.client.cx - (n * kButtonWidth + (n - 1) * kButtonGap)) / 2;
    INT y = box.client.cy - kMargin - kButtonHeight;
    for (INT i = 0; i < n; ++i) {
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                        (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND hButton = CreateWindowExA(WS_EX_NOPARENTNOTIFY, WC_BUTTON, box.buttons[i].pszText,
                                       dwStyle, x, y, kButtonWidth, kButtonHeight, hDlg,
                                       HMENU(static_cast<std::uint32_t>(box.buttons[i].iId)),
                                       HINSTANCE(), nullptr);
        StackLast(hButton, hFont);
        x += kButtonWidth + kButtonGap;
    }
    SendMessageA(hDlg, DM_SETDEFID, static_cast<WPARAM>(box.buttons[0].iId), 0);
}

// Sizes the window to the laid-out client area and centres it over its owner (or the
// screen), kept on the screen.
void PlaceBox(HWND hDlg, const Box& box) {
    RECT rcWindow, rcClient;
    GetWindowRect(hDlg, &rcWindow);
    GetClientRect(hDlg, &rcClient);
    INT cx = box.client.cx + (rcWindow.right - rcWindow.left) - rcClient.right;
    INT cy = box.client.cy + (rcWindow.bottom - rcWindow.top) - rcClient.bottom;
    RECT rcOver{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND hOwner = GetParent(hDlg))
        GetWindowRect(hOwner, &rcOver);
    INT x = (rcOver.left + rcOver.right - cx) / 2;
    INT y = (rcOver.top + rcOver.bottom - cy) / 2;
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - cx));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - cy));
    MoveWindow(hDlg, x, y, cx, cy, FALSE);
}

// A disc or a triangle, filled row by row, with its mark in the middle.
void FillRow(HDC hdc, INT xLeft, INT xRight, INT y, COLORREF cr) {
    RECT rc{xLeft, y, xRight, y + 1};
    FillSolidRect(hdc, &rc, cr);
}

void FillDisc(HDC hdc, const RECT& rc, COLORREF cr) {
    INT r = (rc.right - rc.left) / 2;
    INT xCentre = rc.left + r;
    for (INT dy = 0; dy < 2 * r; ++dy) {
        INT yOff = 2 * dy + 1 - 2 * r; // twice the distance from the centre line
        INT iHalf = 0;
        while (4 * (iHalf + 1) * (iHalf + 1) + yOff * yOff <= 4 * r * r)
            ++iHalf;
        FillRow(hdc, xCentre - iHalf, xCentre + iHalf, rc.top + dy, cr);
    }
}

void FillBlock(HDC hdc, INT x, INT y, INT cx, INT cy, COLORREF cr) {
    RECT rc{x, y, x + cx, y + cy};
    FillSolidRect(hdc, &rc, cr);
}

void PaintError(HDC hdc, const RECT& rc) {
    FillDisc(hdc, rc, RGB(204, 0, 0));
    for (INT i = 9; i < 23; ++i) {
        FillBlock(hdc, rc.left + i - 1, rc.top + i - 1, 3, 3, RGB(255, 255, 255));
        FillBlock(hdc, rc.left + 31 - i - 1, rc.top + i - 1, 3, 3, RGB(255, 255, 255));
    }
}

void PaintWarning(HDC hdc, const RECT& rc) {
    for (INT dy = 1; dy < 31; ++dy) {
        INT iHalf = dy / 2 + 1;
        FillRow(hdc, rc.left + 16 - iHalf, rc.left + 16 + iHalf, rc.top + dy, RGB(0, 0, 0));
        if (dy > 2 && dy < 30)
            FillRow(hdc, rc.left + 17 - iHalf, rc.left + 15 + iHalf, rc.top + dy, RGB(255, 204, 0));
    }
    FillBlock(hdc, rc.left + 14, rc.top + 10, 4, 12, RGB(0, 0, 0));
    FillBlock(hdc, rc.left + 14, rc.top + 24, 4, 4, RGB(0, 0, 0));
}

void PaintInformation(HDC hdc, const RECT& rc) {
    FillDisc(hdc, rc, RGB(0, 64, 192));
    FillBlock(hdc, rc.left + 14, rc.top + 6, 4, 4, RGB(255, 255, 255));
    FillBlock(hdc, rc.left + 14, rc.top + 13, 4, 13, RGB(255, 255, 255));
}

void PaintIcon(HWND hDlg, const Box& box) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hDlg, &ps);
    if (box.icon == Icon::Error)
        PaintError(hdc, box.rcIcon);
    else if (box.icon == Icon::Warning)
        PaintWarning(hdc, box.rcIcon);
    else if (box.icon == Icon::Information)
        PaintInformation(hdc, box.rcIcon);
    EndPaint(hDlg, &ps);
}

bool HasButton(const Box& box, INT iId) {
    return std::any_of(box.buttons.begin(), box.buttons.end(),
                       [iId](const ButtonSpec& b) { return b.iId == iId; });
}

// Escape and the close box come as IDCANCEL: a box with only OK takes it as OK.
void OnCommand(HWND hDlg, const Box& box, INT iId) {
    if (iId == IDCANCEL && !HasButton(box, IDCANCEL) && box.buttons.size() == 1 &&
        box.buttons[0].iId == IDOK)
        iId = IDOK;
    if (HasButton(box, iId))
        EndDialog(hDlg, iId);
}

INT_PTR BoxProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* pBox = reinterpret_cast<Box*>(GetWindowLongPtrA(hDlg, DWLP_USER));
    switch (uMsg) {
    case WM_INITDIALOG:
        pBox = reinterpret_cast<Box*>(lParam);
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
        CreateControls(hDlg, *pBox);
        PlaceBox(hDlg, *pBox);
        return FALSE; // the activation puts the focus on the first button
    case WM_PAINT:
        if (!pBox)
            return FALSE;
        PaintIcon(hDlg, *pBox);
        return TRUE;
    case WM_COMMAND:
        if (pBox && HIWORD(wParam) == BN_CLICKED)
            OnCommand(hDlg, *pBox, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

INT MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    Box box;
    box.strText = lpText ? lpText : "";
    box.icon = IconOf(uType);
    box.buttons = ButtonsOf(uType);
    if (box.buttons.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LayOut(box);
    DialogTemplate dlg;
    dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dlg.caption = lpCaption ? lpCaption : "Error";
    INT_PTR result =
        DialogBoxIndirectParamA(HINSTANCE(), &dlg, hWnd, BoxProc, reinterpret_cast<LPARAM>(&box));
    return result > 0 ? static_cast<INT>(result) : 0;
}
