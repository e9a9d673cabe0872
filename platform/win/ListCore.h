// The items, the selection and the scrolled view of a list, shared by the LISTBOX class
// and the drop-down list of the COMBOBOX class (internal). Indexes are INT with -1 for
// none, as the messages of both classes count them; text compares without case (ASCII
// letters). A vertical scroll bar takes the right edge while not every item fits.
#pragma once

#include "WinDefs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyro::win {

class ListCore {
public:
    enum class Part { None, Item, LineUp, PageUp, Thumb, PageDown, LineDown };
    struct Hit {
        Part part = Part::None;
        INT iItem = -1;
    };

    // Items ------------------------------------------------------------------------------
    INT Count() const { return static_cast<INT>(m_items.size()); }
    bool IsValid(INT i) const { return i >= 0 && i < Count(); }
    // Sorted: after the items that compare equal or less; otherwise at the end.
    INT Add(std::string text, bool bSorted);
    // At i, or at the end for -1; -1 when i lies beyond the end.
    INT Insert(INT i, std::string text);
    // The number of items left, -1 for an invalid index; the selection follows its item.
    INT Delete(INT i);
    void Clear();
    const std::string& TextAt(INT i) const { return m_items[static_cast<std::size_t>(i)].text; }
    LPARAM DataAt(INT i) const { return m_items[static_cast<std::size_t>(i)].data; }
    void SetDataAt(INT i, LPARAM data) { m_items[static_cast<std::size_t>(i)].data = data; }

    // The first item after iAfter (-1 or beyond the end: from the first) whose text
    // begins with the prefix, or equals the text, wrapping so that every item, the one
    // at iAfter last, is tried; -1 when none matches.
    INT FindPrefix(INT iAfter, std::string_view prefix) const;
    INT FindExact(INT iAfter, std::string_view text) const;

    // Selection and view -----------------------------------------------------------------
    INT Selected() const { return m_iSelected; }
    // An invalid index removes the selection.
    void Select(INT i) { m_iSelected = IsValid(i) ? i : -1; }
    // The item height and the size of the area the list draws in.
    void SetGeometry(INT cyItem, SIZE size);
    INT ItemHeight() const { return m_cyItem; }
    SIZE Size() const { return m_size; }
    INT Top() const { return m_iTop; }
    // Kept so that the last page stays full.
    void SetTop(INT i);
    INT VisibleRows() const;
    bool HasScrollBar() const { return Count() > VisibleRows(); }
    void EnsureVisible(INT i);

    // Input ------------------------------------------------------------------------------
    Hit HitTest(POINT pt) const;
    // Acts on a press of a scroll bar part; true when the part was one.
    bool PressScrollPart(Part part, POINT pt);
    // While the thumb is dragged, the top follows the pointer.
    void DragThumb(POINT pt);
    void EndThumbDrag() { m_bDragging = false; }
    bool IsDraggingThumb() const { return m_bDragging; }
    // Where a navigation key (arrows, Page Up/Down, Home, End) moves the selection from
    // the selected item; nullopt for any other key.
    std::optional<INT> KeyTarget(UINT uVk) const;
    // Type-ahead: characters typed within a second of each other make a prefix that is
    // searched from the selected item; a repeated single character steps to the next
    // item with that initial. -1 when nothing matches.
    INT TypeAhead(char32_t ch, DWORD dwNow);

    // Draws the rows (the selected one in the highlight colours, the focus mark around it
    // when bFocus) on the background brush, and the scroll bar.
    void Paint(HDC hdc, HBRUSH hbrBack, COLORREF crText, bool bFocus, bool bEnabled) const;

private:
    struct Item {
        std::string text;
        LPARAM data = 0;
    };
    INT ListWidth() const;
    RECT ThumbRect() const;
    INT Track() const;
    void PaintScrollBar(HDC hdc) const;

    std::vector<Item> m_items;
    INT m_iSelected = -1;
    INT m_iTop = 0;
    INT m_cyItem = 16;
    SIZE m_size{0, 0};
    bool m_bDragging = false;
    INT m_iDragOffset = 0;
    std::string m_typed;
    DWORD m_dwLastTyped = 0;
};

// The height of a list row and of a combo box field in the font.
INT ListItemHeight(HFONT hFont);

} // namespace gyro::win
