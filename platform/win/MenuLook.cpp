/*
 * Computes item rectangles for pop-ups and bars and paints single items into them. The layout
 * functions measure on a memory device context with the same stock font that the draw functions
 * select, so measured widths match the painted text. Label and Accelerator split an item's text at
 * its tab for both sides. No state is kept between calls; the caller stores the rectangles and
 * passes them back for drawing.
 */
#include "MenuLook.h"

#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>

namespace gyro::win {

namespace {

constexpr INT kCheckColumn = 16;
constexpr INT kArrowColumn = 16;
constexpr INT kAcceleratorGap = 12;
constexpr INT kSeparatorHeight = 9;
constexpr INT kBarItemPadding = 6;
constexpr UINT kLineFormat = DT_SINGLELINE | DT_VCENTER;

// A memory device context with the menu font selected, for measuring.
class MeasureDC {
public:
    MeasureDC() : m_hdc(CreateCompatibleDC(HDC())) {
        m_hOld = SelectObject(m_hdc, GetStockObject(DEFAULT_GUI_FONT));
    }
    ~MeasureDC() {
        // The font selected before goes back first, because a device context should not be deleted
        // with a foreign object still selected.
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

// Without a tab, find gives npos and substr returns the whole text. "Open\tCtrl+O" gives "Open"
// here and "Ctrl+O" from Accelerator.
std::string Label(const MenuItem& item) {
    return item.strText.substr(0, item.strText.find('\t'));
}

std::string Accelerator(const MenuItem& item) {
    std::size_t tab = item.strText.find('\t');
    return tab == std::string::npos ? std::string() : item.strText.substr(tab + 1);
}

INT TextWidth(HDC hdc, const std::string& text) {
    RECT rc{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only grows rc to fit the text.
    DrawTextA(hdc, text.c_str(), static_cast<INT>(text.size()), &rc, DT_SINGLELINE | DT_CALCRECT);
    return rc.right - rc.left;
}

INT ItemHeight(HDC hdc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // Two pixels above and below the font, but at least 17: a font height of 16 gives 20, one of
    // 10 gives 17.
    return std::max<INT>(tm.tmHeight + 4, 17);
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
    // The gap counts only when some item has an accelerator: label 60 and accelerator 40 give 16 +
    // 60 + 12 + 40 + 16 = 144, label 60 alone gives 92.
    INT iWidth = kCheckColumn + iLabel + (iAccel ? kAcceleratorGap + iAccel : 0) + kArrowColumn;
    std::vector<RECT> rects;
    INT y = 0;
    for (const MenuItem& item : menu.items) {
        INT h = item.IsSeparator() ? kSeparatorHeight : iItemHeight;
        // Separators get a rectangle too, so that index i means the same item in rects and in
        // menu.items.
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
        // Centres the two-pixel line: a separator from 0 to 9 gives y = 0 + 4 - 1 = 3, so the line
        // covers rows 3 and 4.
        INT y = rc.top + (rc.bottom - rc.top) / 2 - 1;
        gfx::DrawEtchedLine(hdc, RECT{rc.left + 1, y, rc.right - 1, y + 2});
        return;
    }
    bool bEnabled = item.IsEnabled();
    COLORREF crText = GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (bSelected && !bEnabled)
        crText = GetSysColor(COLOR_GRAYTEXT);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT rcText{rc.left + kCheckColumn, rc.top, rc.right - kArrowColumn, rc.bottom};
    // A disabled item gets the disabled look only while unselected; on the highlight it is drawn
    // as plain text in the gray colour chosen above.
    bool bEmboss = !bEnabled && !bSelected;
    gfx::DrawLabel(hdc, Label(item), rcText, DT_LEFT | kLineFormat, !bEmboss, crText);
    gfx::DrawLabel(hdc, Accelerator(item), rcText, DT_RIGHT | kLineFormat, !bEmboss, crText);
    SelectObject(hdc, hOld);
    if (item.uFlags & MF_CHECKED)
        gfx::DrawCheckMark(hdc, POINT{rc.left + 4, rc.top + (rc.bottom - rc.top) / 2 - 3}, crText);
    if (item.IsPopup())
        gfx::DrawRightArrow(hdc, POINT{rc.right - 10, rc.top + (rc.bottom - rc.top) / 2}, crText);
}

void DrawBarItem(HDC hdc, const MenuItem& item, const RECT& rc, BarItemLook look) {
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_MENU));
    if (look == BarItemLook::Hot)
        gfx::DrawEdgeLook(hdc, rc, gfx::Edge::ThinRaised);
    else if (look == BarItemLook::Open)
        gfx::DrawEdgeLook(hdc, rc, gfx::Edge::ThinSunken);
    // An open item's text moves one pixel right and down, in a copy, to look pressed in.
    RECT rcText = rc;
    if (look == BarItemLook::Open)
        OffsetRect(&rcText, 1, 1);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    gfx::DrawLabel(hdc, Label(item), rcText, DT_CENTER | kLineFormat, item.IsEnabled(),
                   GetSysColor(COLOR_MENUTEXT));
    SelectObject(hdc, hOld);
}

} // namespace gyro::win
