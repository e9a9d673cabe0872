/*
 * Holds the items, one selected index and the index of the top row, and turns pointer, key and
 * typed input into changes of them. Every change of the top row but the reset in Clear goes
 * through SetTop, which clamps it to the item count and the geometry, so SetGeometry has to supply
 * real sizes before the view means anything. A press travels from HitTest to PressScrollPart, and
 * a held thumb goes on through DragThumb. KeyTarget and TypeAhead only answer with an index;
 * selecting it and scrolling to it is left to the caller.
 */
#include "ListCore.h"

#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Utf8.h"

#include <algorithm>

namespace gyro::win {

namespace {

// This is also the height of each arrow button at the ends of the bar.
constexpr INT kScrollBarWidth = 16;
constexpr INT kMinThumb = 8;
constexpr INT kTextMargin = 2;
constexpr DWORD kTypeAheadMs = 1000;

// Bytes outside A to Z pass unchanged, so multi-byte UTF-8 sequences compare exactly.
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Fold(text[i]) != Fold(prefix[i]))
            return false;
    return true;
}

bool Equal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWith(a, b);
}

bool Less(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
}

// Starts one past iAfter and wraps by the remainder: with five items and iAfter 2 it tries 3, 4,
// 0, 1, 2. An empty list skips the loop, so there is no division by zero.
template <class Match> INT FindFrom(INT iAfter, INT iCount, Match match) {
    INT iStart = (iAfter < 0 || iAfter >= iCount) ? -1 : iAfter;
    for (INT n = 1; n <= iCount; ++n) {
        INT i = (iStart + n) % iCount;
        if (match(i))
            return i;
    }
    return -1;
}

} // namespace

INT ListCore::Add(std::string text, bool bSorted) {
    auto it = m_items.end();
    // The binary search needs the items to be in Less order already; mixing in unsorted additions
    // breaks that.
    if (bSorted)
        it = std::upper_bound(
            m_items.begin(), m_items.end(), text,
            [](const std::string& t, const Item& item) { return Less(t, item.text); });
    return Insert(static_cast<INT>(it - m_items.begin()), std::move(text));
}

INT ListCore::Insert(INT i, std::string text) {
    if (i < 0)
        i = Count();
    if (i > Count())
        return -1;
    m_items.insert(m_items.begin() + i, Item{std::move(text), 0});
    // An item inserted at or before the selected one pushes it down: inserting at 2 turns
    // selection 2 into 3. Without a selection, -1 is below every i that gets here.
    if (m_iSelected >= i)
        ++m_iSelected;
    return i;
}

INT ListCore::Delete(INT i) {
    if (!IsValid(i))
        return -1;
    m_items.erase(m_items.begin() + i);
    if (m_iSelected == i)
        m_iSelected = -1;
    else if (m_iSelected > i)
        --m_iSelected;
    // With 10 items, 4 rows and top 6, a deletion lowers the highest allowed top to 5.
    SetTop(m_iTop);
    return Count();
}

void ListCore::Clear() {
    m_items.clear();
    m_iSelected = -1;
    m_iTop = 0;
}

INT ListCore::FindPrefix(INT iAfter, std::string_view prefix) const {
    return FindFrom(iAfter, Count(), [&](INT i) { return StartsWith(TextAt(i), prefix); });
}

INT ListCore::FindExact(INT iAfter, std::string_view text) const {
    return FindFrom(iAfter, Count(), [&](INT i) { return Equal(TextAt(i), text); });
}

void ListCore::SetGeometry(INT cyItem, SIZE size) {
    // VisibleRows and HitTest divide by the height, so it must not be zero.
    m_cyItem = std::max<INT>(cyItem, 1);
    m_size = size;
    SetTop(m_iTop);
}

// Counts whole rows only, but at least one, so paging and the scroll range still work in a tiny
// area.
INT ListCore::VisibleRows() const {
    return std::max<INT>(m_size.cy / m_cyItem, 1);
}

void ListCore::SetTop(INT i) {
    m_iTop = std::clamp<INT>(i, 0, std::max<INT>(Count() - VisibleRows(), 0));
}

// Scrolls as little as possible: an item above becomes the first row, one below the last. With top
// 0 and 4 rows, item 5 gives top 2.
void ListCore::EnsureVisible(INT i) {
    if (!IsValid(i))
        return;
    if (i < m_iTop)
        SetTop(i);
    else if (i >= m_iTop + VisibleRows())
        SetTop(i - VisibleRows() + 1);
}

INT ListCore::ListWidth() const {
    return HasScrollBar() ? std::max<INT>(m_size.cx - kScrollBarWidth, 0) : m_size.cx;
}

// The room between the two arrow buttons.
INT ListCore::Track() const {
    return std::max<INT>(m_size.cy - 2 * kScrollBarWidth, 0);
}

// The thumb's share of the track is the visible share of the items, and its position follows the
// top row. For height 132, 8 rows and 20 items the track is 100 and the thumb 40; at top 6 it
// starts at 16 + 60 * 6 / 12 = 46.
RECT ListCore::ThumbRect() const {
    INT iTrack = Track();
    INT iRows = VisibleRows();
    INT iRange = std::max<INT>(Count() - iRows, 1);
    INT cyThumb = std::clamp<INT>(iTrack * iRows / std::max<INT>(Count(), 1), kMinThumb, iTrack);
    INT y = kScrollBarWidth + (iTrack - cyThumb) * m_iTop / iRange;
    return RECT{ListWidth(), y, m_size.cx, y + cyThumb};
}

ListCore::Hit ListCore::HitTest(POINT pt) const {
    if (pt.x < 0 || pt.y < 0 || pt.x >= m_size.cx || pt.y >= m_size.cy)
        return {};
    if (pt.x < ListWidth()) {
        INT i = m_iTop + pt.y / m_cyItem;
        // The blank space below the last item hits nothing.
        return IsValid(i) ? Hit{Part::Item, i} : Hit{};
    }
    RECT rcThumb = ThumbRect();
    if (pt.y < kScrollBarWidth)
        return {Part::LineUp, -1};
    if (pt.y >= m_size.cy - kScrollBarWidth)
        return {Part::LineDown, -1};
    if (pt.y < rcThumb.top)
        return {Part::PageUp, -1};
    return {pt.y < rcThumb.bottom ? Part::Thumb : Part::PageDown, -1};
}

bool ListCore::PressScrollPart(Part part, POINT pt) {
    switch (part) {
    case Part::LineUp:
        // SetTop clamps, so a press at either end moves nothing but still counts as handled.
        return SetTop(m_iTop - 1), true;
    case Part::LineDown:
        return SetTop(m_iTop + 1), true;
    case Part::PageUp:
        return SetTop(m_iTop - VisibleRows()), true;
    case Part::PageDown:
        return SetTop(m_iTop + VisibleRows()), true;
    case Part::Thumb:
        m_bDragging = true;
        // Remembering where the thumb was gripped keeps it from jumping to the pointer when the
        // drag begins.
        m_iDragOffset = pt.y - ThumbRect().top;
        return true;
    default:
        return false;
    }
}

void ListCore::DragThumb(POINT pt) {
    if (!m_bDragging)
        return;
    RECT rcThumb = ThumbRect();
    INT iFree = std::max<INT>(Track() - (rcThumb.bottom - rcThumb.top), 1);
    INT iRange = std::max<INT>(Count() - VisibleRows(), 0);
    INT y = pt.y - m_iDragOffset - kScrollBarWidth;
    // Reverses the position formula of ThumbRect, rounding to the nearest row: with 60 free pixels
    // and a range of 12, y = 29 gives 378 / 60 = 6. Positions outside the track are clamped by
    // SetTop.
    SetTop((y * iRange + iFree / 2) / iFree);
}

std::optional<INT> ListCore::KeyTarget(UINT uVk) const {
    if (Count() == 0)
        return std::nullopt;
    INT iLast = Count() - 1;
    INT i = m_iSelected;
    switch (uVk) {
    case VK_UP:
        return i < 0 ? 0 : std::max<INT>(i - 1, 0);
    case VK_DOWN:
        return std::min<INT>(i + 1, iLast);
    case VK_PRIOR:
        // Paging moves one row less than a page, so with 8 rows selection 3 goes down to 10.
        return std::max<INT>(i - (VisibleRows() - 1), 0);
    case VK_NEXT:
        return std::min<INT>(std::max<INT>(i, 0) + VisibleRows() - 1, iLast);
    case VK_HOME:
        return 0;
    case VK_END:
        return iLast;
    default:
        return std::nullopt;
    }
}

INT ListCore::TypeAhead(char32_t ch, DWORD dwNow) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
    if (dwNow - m_dwLastTyped > kTypeAheadMs)
        m_typed.clear();
    m_dwLastTyped = dwNow;
    gfx::AppendUtf8(m_typed, ch);
    std::string single;
    gfx::AppendUtf8(single, ch);
    bool bRepeated = true;
    // Steps by whole characters, since one may take several bytes. A first character also counts
    // as repeated.
    for (std::size_t i = 0; i < m_typed.size(); i += single.size())
        bRepeated = bRepeated && Equal(std::string_view(m_typed).substr(i, single.size()), single);
    if (bRepeated)
        return FindPrefix(m_iSelected, single);
    // Starting one before the selection tries the selected item first, so typing "ba" can stay on
    // the item that "b" found.
    INT i = FindPrefix(m_iSelected - 1, m_typed);
    if (i >= 0)
        return i;
    m_typed = single; // no item goes on so: the character starts a new prefix
    return FindPrefix(m_iSelected, single);
}

void ListCore::Paint(HDC hdc, HBRUSH hbrBack, COLORREF crText, bool bFocus, bool bEnabled) const {
    RECT rcList{0, 0, ListWidth(), m_size.cy};
    FillRect(hdc, &rcList, hbrBack);
    COLORREF crItem = bEnabled ? crText : GetSysColor(COLOR_GRAYTEXT);
    UINT uFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    for (INT iRow = 0; iRow < VisibleRows() && IsValid(m_iTop + iRow); ++iRow) {
        INT i = m_iTop + iRow;
        RECT rcRow{0, iRow * m_cyItem, rcList.right, (iRow + 1) * m_cyItem};
        // A disabled list shows no highlight, though its selection is kept.
        bool bSelected = i == m_iSelected && bEnabled;
        if (bSelected)
            FillSolidRect(hdc, &rcRow, GetSysColor(COLOR_HIGHLIGHT));
        RECT rcText{rcRow.left + kTextMargin, rcRow.top, rcRow.right - kTextMargin, rcRow.bottom};
        gfx::DrawLabel(hdc, TextAt(i), rcText, uFormat, true,
                       bSelected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : crItem);
        if (i == m_iSelected && bFocus)
            gfx::DrawFocusMark(hdc, rcRow);
    }
    if (HasScrollBar())
        PaintScrollBar(hdc);
}

void ListCore::PaintScrollBar(HDC hdc) const {
    INT x = ListWidth();
    RECT rcTrack{x, kScrollBarWidth, m_size.cx, m_size.cy - kScrollBarWidth};
    gfx::FillDithered(hdc, rcTrack);
    RECT rcUp{x, 0, m_size.cx, kScrollBarWidth};
    RECT rcDown{x, m_size.cy - kScrollBarWidth, m_size.cx, m_size.cy};
    COLORREF crArrow = GetSysColor(COLOR_BTNTEXT);
    for (const RECT& rc : {rcUp, rcDown}) {
        RECT rcFace = gfx::DrawPushButtonFace(hdc, rc, false, false);
        POINT ptCentre{(rcFace.left + rcFace.right) / 2, (rcFace.top + rcFace.bottom) / 2};
        gfx::DrawVerticalArrow(hdc, ptCentre, rc.top == 0, crArrow);
    }
    gfx::DrawPushButtonFace(hdc, ThumbRect(), false, false);
}

INT ListItemHeight(HFONT hFont) {
    HDC hdc = CreateCompatibleDC(HDC());
    HGDIOBJ hOld = SelectObject(hdc, HGDIOBJ(hFont));
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // The caller's font has to leave the DC before the DC is deleted.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return tm.tmHeight + 2;
}

} // namespace gyro::win
