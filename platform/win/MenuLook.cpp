#include "MenuLook.h"

#include "platform/gfx/Gdi.h"

#include <algorithm>

namespace gyro::win {

namespace {

constexpr INT kCheckColumn = 16;
constexpr INT kArrowColumn = 16;
constexpr INT kAcceleratorGap = 12;
constexpr INT kSeparatorHeight = 9;
constexpr INT kBarItemPadding = 6;

// A memory device context with the menu font selected, for measuring.
class MeasureDC {
public:
    MeasureDC() : m_hdc(CreateCompatibleDC(HDC())) {
        m_hOld = SelectObject(m_hdc, GetStockObject(DEFAULT_GUI_FONT));
    }
    ~MeasureDC() {
        SelectObject(m_hdc, m_hOld);
        DeleteDC(m_hdc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC Get() const { return m_hdc; }

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

std::string Label(const MenuItem& item) {
    return item.strText.substr(0, item.strText.find('\t'));
}

std::string Accelerator(const MenuItem& item) {
    std::size_t tab = item.strText.find('\t');
    return tab == std::string::npos ? std::string() : item.strText.substr(tab + 1);
}

INT TextWidth(HDC hdc, const std::string& text) {
    RECT rc{0, 0, 0, 0};
    DrawTextA(hdc, text.c_str(), static_cast<INT>(text.size()), &rc, DT_SINGLELINE | DT_CALCRECT);
    return rc.right - rc.left;
}

INT ItemHeight(HDC hdc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    return std::max<INT>(tm.tmHeight + 4, 17);
}

void DrawLabel(HDC hdc, const std::string& text, RECT rc, UINT uFormat, COLORREF cr) {
    SetTextColor(hdc, cr);
    DrawTextA(hdc, text.c_str(), static_cast<INT>(text.size()), &rc,
              uFormat | DT_SINGLELINE | DT_VCENTER);
}

// Disabled text is embossed: a highlight copy one pixel down-right under the shadow one.
void DrawItemText(HDC hdc, const std::string& text, const RECT& rc, UINT uFormat, bool bEnabled,
                  COLORREF crText) {
    SetBkMode(hdc, TRANSPARENT);
    if (bEnabled) {
        DrawLabel(hdc, text, rc, uFormat, crText);
        return;
    }
    RECT rcShifted = rc;
    OffsetRect(&rcShifted, 1, 1);
    DrawLabel(hdc, text, rcShifted, uFormat, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawLabel(hdc, text, rc, uFormat, GetSysColor(COLOR_BTNSHADOW));
}

void DrawCheck(HDC hdc, const RECT& rc, COLORREF cr) {
    HPEN hPen = CreatePen(PS_SOLID, 1, cr);
    HPEN hOld = SelectObject(hdc, hPen);
    INT x = rc.left + 4;
    INT y = rc.top + (rc.bottom - rc.top) / 2 - 1;
    for (INT i = 0; i < 3; ++i) {
        MoveToEx(hdc, x, y + i, nullptr);
        LineTo(hdc, x + 2, y + 2 + i);
        LineTo(hdc, x + 7, y - 3 + i);
    }
    SelectObject(hdc, hOld);
    DeleteObject(hPen);
}

void DrawArrow(HDC hdc, const RECT& rc, COLORREF cr) {
    HBRUSH hBrush = CreateSolidBrush(cr);
    HPEN hPen = CreatePen(PS_SOLID, 1, cr);
    HBRUSH hOldBrush = SelectObject(hdc, hBrush);
    HPEN hOldPen = SelectObject(hdc, hPen);
    INT x = rc.right - 10;
    INT y = rc.top + (rc.bottom - rc.top) / 2;
    POINT apt[3] = {{x, y - 3}, {x + 3, y}, {x, y + 3}};
    Polygon(hdc, apt, 3);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hBrush);
    DeleteObject(hPen);
}

void DrawSeparator(HDC hdc, const RECT& rc) {
    INT y = rc.top + (rc.bottom - rc.top) / 2 - 1;
    RECT rcLine{rc.left + 1, y, rc.right - 1, y + 2};
    Draw3dRect(hdc, &rcLine, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

} // namespace

std::vector<RECT> LayoutPopup(const MenuData& menu, SIZE* pSize) {
    MeasureDC dc;
    INT iItemHeight = ItemHeight(dc.Get());
    INT iLabel = 0;
    INT iAccel = 0;
    for (const MenuItem& item : menu.items) {
        iLabel = std::max(iLabel, TextWidth(dc.Get(), Label(item)));
        iAccel = std::max(iAccel, TextWidth(dc.Get(), Accelerator(item)));
    }
    INT iWidth = kCheckColumn + iLabel + (iAccel ? kAcceleratorGap + iAccel : 0) + kArrowColumn;
    std::vector<RECT> rects;
    INT y = 0;
    for (const MenuItem& item : menu.items) {
        INT h = item.IsSeparator() ? kSeparatorHeight : iItemHeight;
        rects.push_back(RECT{0, y, iWidth, y + h});
        y += h;
    }
    *pSize = SIZE{iWidth, std::max(y, 2)};
    return rects;
}

std::vector<RECT> LayoutBar(const MenuData& menu, const RECT& rcBar) {
    MeasureDC dc;
    std::vector<RECT> rects;
    INT x = rcBar.left;
    for (const MenuItem& item : menu.items) {
        INT w = TextWidth(dc.Get(), Label(item)) + 2 * kBarItemPadding;
        rects.push_back(RECT{x, rcBar.top, x + w, rcBar.bottom});
        x += w;
    }
    return rects;
}

void DrawPopupItem(HDC hdc, const MenuItem& item, const RECT& rc, bool bSelected) {
    FillSolidRect(hdc, &rc, GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.IsSeparator()) {
        DrawSeparator(hdc, rc);
        return;
    }
    bool bEnabled = item.IsEnabled();
    COLORREF crText = GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (bSelected && !bEnabled)
        crText = GetSysColor(COLOR_GRAYTEXT);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT rcText{rc.left + kCheckColumn, rc.top, rc.right - kArrowColumn, rc.bottom};
    bool bEmboss = !bEnabled && !bSelected;
    DrawItemText(hdc, Label(item), rcText, DT_LEFT, !bEmboss, crText);
    DrawItemText(hdc, Accelerator(item), rcText, DT_RIGHT, !bEmboss, crText);
    SelectObject(hdc, hOld);
    if (item.uFlags & MF_CHECKED)
        DrawCheck(hdc, RECT{rc.left, rc.top, rc.left + kCheckColumn, rc.bottom}, crText);
    if (item.IsPopup())
        DrawArrow(hdc, rc, crText);
}

void DrawBarItem(HDC hdc, const MenuItem& item, const RECT& rc, BarItemLook look) {
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_MENU));
    if (look == BarItemLook::Hot)
        Draw3dRect(hdc, &rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else if (look == BarItemLook::Open)
        Draw3dRect(hdc, &rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT rcText = rc;
    if (look == BarItemLook::Open)
        OffsetRect(&rcText, 1, 1);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    DrawItemText(hdc, Label(item), rcText, DT_CENTER, item.IsEnabled(),
                 GetSysColor(COLOR_MENUTEXT));
    SelectObject(hdc, hOld);
}

} // namespace gyro::win
