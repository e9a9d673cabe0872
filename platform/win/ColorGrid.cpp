// The colour grid of the colour dialog: cells in rows of eight, each a sunken well of
// its colour; the selected cell is ringed in the text colour, and while the grid has
// the focus a dotted mark surrounds the cell the arrows move from. A click or an arrow
// selects and tells the parent.
#include "BuiltInClasses.h"
#include "ColorWells.h"
#include "Control.h"
#include "Input.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <vector>

namespace gyro::win {

namespace {

constexpr INT kColumns = 8;
constexpr INT kCellInset = 3; // between a cell's edge and its well

// WS_TABSTOP decides between a selector and a plain sample: without it presses and keys are
// ignored and the wells are drawn without an inset. Painting and hit testing both take their cells
// from CellRect, so they can't drift apart.
class ColorGrid : public Control {
public:
    ColorGrid(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void OnLButtonDown(POINT pt, WPARAM wKeys) override;
    bool OnKeyDown(UINT uVk) override;
    void OnSetFocus() override { Invalidate(); }
    void OnKillFocus() override { Invalidate(); }
    LRESULT OnGetDlgCode() override { return DLGC_WANTARROWS; }

private:
    bool TakesFocus() const { return (Style() & WS_TABSTOP) != 0; }
    // At least 1 even for an empty grid, as Rows and CellRect divide by it. Nine colours give 8
    // columns and (9 + 7) / 8 = 2 rows.
    INT Columns() const { return std::min<INT>(kColumns, std::max<INT>(1, Count())); }
    INT Rows() const { return std::max<INT>(1, (Count() + Columns() - 1) / Columns()); }
    INT Count() const { return static_cast<INT>(m_colors.size()); }
    RECT CellRect(INT i) const;
    INT CellAt(POINT pt) const;
    void Select(INT i, bool bNotify);

    std::vector<COLORREF> m_colors;
    // -1 for no selection, otherwise below Count().
    INT m_iSel = -1;
};

std::optional<LRESULT> ColorGrid::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case CGM_SETCOLORS: {
        auto n = std::min<std::size_t>(wParam, kMaxGridCells);
        const auto* pColors = reinterpret_cast<const COLORREF*>(lParam);
        // The colours are copied, so the sender's array may go afterwards; a null pointer empties
        // the grid whatever the count.
        m_colors.assign(pColors, pColors ? pColors + n : pColors);
        if (m_iSel >= Count())
            m_iSel = -1;
        Invalidate();
        return TRUE;
    }
    case CGM_SETCURSEL: {
        INT iOld = m_iSel;
        auto i = static_cast<INT>(wParam);
        Select(i >= 0 && i < Count() ? i : -1, false);
        return iOld;
    }
    case CGM_GETCURSEL:
        return m_iSel;
    case CGM_GETCOLOR:
        // An index of -1 becomes a huge unsigned value and so answers CLR_INVALID too.
        return wParam < m_colors.size() ? LRESULT(m_colors[wParam]) : LRESULT(CLR_INVALID);
    default:
        return std::nullopt;
    }
}

RECT ColorGrid::CellRect(INT i) const {
    RECT rc = ClientRect();
    // The division drops the remainder: 8 columns in 205 pixels are 25 wide, and the last 5 pixels
    // belong to no cell, so CellAt answers -1 there.
    INT cx = rc.right / Columns(), cy = rc.bottom / Rows();
    INT x = (i % Columns()) * cx, y = (i / Columns()) * cy;
    return RECT{x, y, x + cx, y + cy};
}

INT ColorGrid::CellAt(POINT pt) const {
    for (INT i = 0; i < Count(); ++i) {
        RECT rc = CellRect(i);
        if (PtInRect(&rc, pt))
            return i;
    }
    return -1;
}

// A click on the cell already selected still notifies, without a repaint, so the parent can take
// that colour again.
void ColorGrid::Select(INT i, bool bNotify) {
    if (i != m_iSel) {
        m_iSel = i;
        Invalidate();
    }
    if (bNotify && i >= 0)
        Notify(CWN_CHANGE);
}

void ColorGrid::OnPaint(HDC hdc) {
    RECT rcAll = ClientRect();
    FillRect(hdc, &rcAll, GetSysColorBrush(COLOR_3DFACE));
    bool bSample = !TakesFocus();
    for (INT i = 0; i < Count(); ++i) {
        RECT rc = CellRect(i);
        if (i == m_iSel) {
            HBRUSH hbr = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
            RECT rcRing = rc;
            InflateRect(&rcRing, -1, -1);
            FrameRect(hdc, &rcRing, hbr);
            DeleteObject(HGDIOBJ(hbr));
        }
        // Without a selection the mark goes round cell 0, the cell OnKeyDown starts from.
        if (HasFocus() && i == std::max(m_iSel, 0))
            gfx::DrawFocusMark(hdc, rc);
        if (!bSample)
            InflateRect(&rc, -kCellInset, -kCellInset);
        RECT rcInside = gfx::DrawEdgeLook(hdc, rc, gfx::Edge::Well);
        FillSolidRect(hdc, &rcInside, m_colors[static_cast<std::size_t>(i)]);
    }
}

void ColorGrid::OnLButtonDown(POINT pt, WPARAM) {
    if (!TakesFocus())
        return;
    SetFocus(Handle());
    // Changing the focus runs other handlers, which may destroy this window; its members mustn't
    // be touched then.
    if (!IsAlive())
        return;
    if (INT i = CellAt(pt); i >= 0)
        Select(i, true);
}

bool ColorGrid::OnKeyDown(UINT uVk) {
    if (!TakesFocus() || Count() == 0)
        return false;
    INT iFrom = std::max(m_iSel, 0);
    INT iTo = iFrom;
    switch (uVk) {
    case VK_LEFT:
        iTo = iFrom - 1;
        break;
    case VK_RIGHT:
        iTo = iFrom + 1;
        break;
    case VK_UP:
        iTo = iFrom - Columns();
        break;
    case VK_DOWN:
        iTo = iFrom + Columns();
        break;
    case VK_HOME:
        iTo = 0;
        break;
    case VK_END:
        iTo = Count() - 1;
        break;
    default:
        return false;
    }
    // Down from cell 10 of 16 would be 18, so the selection stays at 10. Left and Right run on
    // across rows: Right from 7 goes to 8.
    if (iTo < 0 || iTo >= Count())
        iTo = iFrom; // the arrows stop at the grid's edges
    // Compared with m_iSel, not iFrom: with nothing selected, Left stays at cell 0, which differs
    // from -1, so cell 0 is selected and the parent told.
    if (iTo != m_iSel)
        Select(iTo, true);
    return true;
}

} // namespace

WNDCLASSA ColorGridWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<ColorGrid>;
    wc.lpszClassName = WC_COLORGRID;
    return wc;
}

} // namespace gyro::win
