// Rectangle and point helpers of the platform. A RECT covers left <= x < right and
// top <= y < bottom; a rectangle with right <= left or bottom <= top is empty.
#pragma once

#include "platform/com/Types.h"

BOOL SetRect(RECT* lprc, INT xLeft, INT yTop, INT xRight, INT yBottom);
BOOL SetRectEmpty(RECT* lprc);
BOOL CopyRect(RECT* lprcDst, const RECT* lprcSrc);
BOOL IsRectEmpty(const RECT* lprc);
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
BOOL PtInRect(const RECT* lprc, POINT pt);
// Grows the rectangle by dx on the left and right and dy on the top and bottom
// (negative values shrink it).
BOOL InflateRect(RECT* lprc, INT dx, INT dy);
BOOL OffsetRect(RECT* lprc, INT dx, INT dy);
// The overlap of the two; FALSE, with an empty result, when they do not overlap.
BOOL IntersectRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The smallest rectangle holding both; an empty rectangle contributes nothing.
BOOL UnionRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The part of rectangle 1 outside rectangle 2 when that is a rectangle, else rectangle 1.
BOOL SubtractRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
