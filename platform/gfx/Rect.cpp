/*
 * Implements rectangle arithmetic on half-open edges. Functions that write a result return FALSE
 * on a null pointer without writing. The combining functions also return FALSE when the result is
 * empty, after storing a zero rectangle, so FALSE alone does not tell the two cases apart.
 */
#include "platform/gfx/Rect.h"

#include <algorithm>

namespace {

bool Empty(const RECT& rc) {
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

} // namespace

BOOL SetRect(RECT* lprc, INT xLeft, INT yTop, INT xRight, INT yBottom) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc)
        return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc) {
    // A null pointer counts as empty, so TRUE does not mean that lprc can be read.
    return !lprc || Empty(*lprc);
}

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
    return lprc1 && lprc2 && *lprc1 == *lprc2;
}

// With left 0 and right 10, x = 9 is inside and x = 10 is not, so adjoining rectangles never both
// claim a point.
BOOL PtInRect(const RECT* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top &&
           pt.y < lprc->bottom;
}

BOOL InflateRect(RECT* lprc, INT dx, INT dy) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{lprc->left - dx, lprc->top - dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

BOOL OffsetRect(RECT* lprc, INT dx, INT dy) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{lprc->left + dx, lprc->top + dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

BOOL IntersectRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    // Built in a local, so lprcDst may be one of the sources.
    RECT rc{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
            std::min(lprcSrc1->right, lprcSrc2->right),
            std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (Empty(rc)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = rc;
    return TRUE;
}

BOOL UnionRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    // An empty source must be left out before the min and max below, or its coordinates would
    // stretch the result.
    if (Empty(*lprcSrc1) || Empty(*lprcSrc2)) {
        *lprcDst = Empty(*lprcSrc1) ? (Empty(*lprcSrc2) ? RECT{} : *lprcSrc2) : *lprcSrc1;
        return !Empty(*lprcDst);
    }
    *lprcDst = RECT{
        std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
        std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

BOOL SubtractRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    // Working on a copy lets lprcDst alias a source; cut is last read before the result is stored.
    RECT rc = *lprcSrc1;
    const RECT& cut = *lprcSrc2;
    // Just a cut that spans one whole dimension can leave a single rectangle behind.
    bool spansX = cut.left <= rc.left && cut.right >= rc.right;
    bool spansY = cut.top <= rc.top && cut.bottom >= rc.bottom;
    // Cutting 0..4 off the top of a full-width 0..10 moves top to 4. The min stops at the far
    // edge, so a cut covering everything leaves an empty rectangle. A cut through the middle
    // matches no branch and rc stays whole.
    if (spansX && cut.top <= rc.top && cut.bottom > rc.top)
        rc.top = std::min(cut.bottom, rc.bottom);
    else if (spansX && cut.bottom >= rc.bottom && cut.top < rc.bottom)
        rc.bottom = std::max(cut.top, rc.top);
    else if (spansY && cut.left <= rc.left && cut.right > rc.left)
        rc.left = std::min(cut.right, rc.right);
    else if (spansY && cut.right >= rc.right && cut.left < rc.right)
        rc.right = std::max(cut.left, rc.left);
    if (Empty(rc)) {
        *lprcDst = RECT{};
        return FALSE;
    }
    *lprcDst = rc;
    return TRUE;
}
