/*
 * Computes where windows, their frames and client areas lie, which part of a window is visible,
 * and which window is under a point. A child's rcWindow is relative to its parent's client area,
 * so the origin functions climb the parent chain and add up offsets. They do so in two systems:
 * screen coordinates, and surface coordinates that start at the top-level window's corner. Window
 * handles are resolved through Sys(), and child lists run from front to back, which both clipping
 * and hit testing rely on.
 */
#include "Geometry.h"

#include "MenuBar.h"
#include "WindowSystem.h"
#include "platform/gfx/Rect.h"

#include <algorithm>
#include <limits>

namespace gyro::win {

namespace {

bool IsDecoratedTopLevel(const Window& window) {
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so a plain non-zero test would
    // also accept a window with just a border.
    return !window.IsChild() && (window.dwStyle & WS_CAPTION) == WS_CAPTION;
}

INT EdgeThickness(const Window& window) {
    INT iEdge = (window.dwExStyle & WS_EX_CLIENTEDGE) ? 2 : 0;
    return iEdge + ((window.dwExStyle & WS_EX_STATICEDGE) ? 1 : 0);
}

void SubtractSiblingsAbove(gfx::Region& region, const Window& window, const Window& parent) {
    POINT ptOrigin = ClientSurfaceOrigin(parent);
    for (HWND hSibling : parent.children) {
        // Siblings before the window in the list lie above it; the ones after it cover nothing of
        // it, so the walk stops here.
        if (hSibling == window.hWnd)
            return;
        const Window* pSibling = Sys().Find(hSibling);
        if (pSibling && pSibling->IsVisibleFlag())
            region.Subtract(OffsetCopy(pSibling->rcWindow, ptOrigin));
    }
}

void SubtractChildren(gfx::Region& region, const Window& window) {
    POINT ptOrigin = ClientSurfaceOrigin(window);
    for (HWND hChild : window.children) {
        const Window* pChild = Sys().Find(hChild);
        if (pChild && pChild->IsVisibleFlag())
            region.Subtract(OffsetCopy(pChild->rcWindow, ptOrigin));
    }
}

} // namespace

INT FrameThickness(const Window& window) {
    if (IsDecoratedTopLevel(window))
        return 0;
    // Tested before WS_BORDER, so a child with both bits gets 3 and not 1.
    if ((window.dwStyle & WS_DLGFRAME) || (window.dwExStyle & WS_EX_DLGMODALFRAME))
        return 3;
    return (window.dwStyle & WS_BORDER) ? 1 : 0;
}

// Negative sizes become 0. With positions held to 1048576 either way and sides to 32767, the
// largest edge is 1081343, so the sums cannot overflow.
RECT MakeWindowRect(INT x, INT y, INT cx, INT cy) {
    constexpr INT kMaxSide = 32767;
    constexpr INT kMaxPosition = 1 << 20;
    x = std::clamp(x, -kMaxPosition, kMaxPosition);
    y = std::clamp(y, -kMaxPosition, kMaxPosition);
    return RECT{x, y, x + std::clamp(cx, 0, kMaxSide), y + std::clamp(cy, 0, kMaxSide)};
}

// Adds in 64 bits and saturates: a point at the largest LONG moved by 10 stays there instead of
// wrapping to a negative position.
POINT MovedPoint(POINT pt, std::int64_t dx, std::int64_t dy) {
    auto move = [](LONG v, std::int64_t by) {
        return static_cast<LONG>(std::clamp<std::int64_t>(v + by, std::numeric_limits<LONG>::min(),
                                                          std::numeric_limits<LONG>::max()));
    };
    return POINT{move(pt.x, dx), move(pt.y, dy)};
}

RECT OffsetCopy(RECT rc, POINT by) {
    OffsetRect(&rc, by.x, by.y);
    return rc;
}

// The width taken on the four sides, not a rectangle in space. A child with WS_BORDER and
// WS_EX_CLIENTEDGE gets 1 + 2 = 3 per side; a menu bar adds to the top alone.
RECT NonClientInsets(const Window& window) {
    INT iSide = FrameThickness(window) + EdgeThickness(window);
    INT iMenu = (!window.IsChild() && window.hMenuBar) ? MenuBarHeight(window) : 0;
    return RECT{iSide, iSide + iMenu, iSide, iSide};
}

SIZE WindowSize(const Window& window) {
    return SIZE{window.rcWindow.right - window.rcWindow.left,
                window.rcWindow.bottom - window.rcWindow.top};
}

RECT ClientArea(const Window& window) {
    RECT rcInsets = NonClientInsets(window);
    SIZE size = WindowSize(window);
    RECT rc{rcInsets.left, rcInsets.top, size.cx - rcInsets.right, size.cy - rcInsets.bottom};
    // A window smaller than its frame gets an empty client area, not an inverted one: width 4 with
    // insets of 3 gives left 3 and right 1, and right is raised to 3.
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
    return rc;
}

SIZE ClientSize(const Window& window) {
    RECT rc = ClientArea(window);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

// Null for a window that is not a child, even if its hParent is set. This ends the loops and
// recursions that climb the tree.
Window* ParentOf(const Window& window) {
    return window.IsChild() ? Sys().Find(window.hParent) : nullptr;
}

Window& TopLevelOf(Window& window) {
    Window* pWindow = &window;
    while (Window* pParent = ParentOf(*pWindow))
        pWindow = pParent;
    return *pWindow;
}

// Recurses with ClientScreenOrigin, one level up per round. A child at 10,10 in a borderless
// parent without a menu at 100,50 has its origin at 110,60.
POINT WindowScreenOrigin(const Window& window) {
    const Window* pParent = ParentOf(window);
    POINT pt{window.rcWindow.left, window.rcWindow.top};
    if (pParent) {
        POINT ptParent = ClientScreenOrigin(*pParent);
        pt = POINT{pt.x + ptParent.x, pt.y + ptParent.y};
    }
    return pt;
}

POINT ClientScreenOrigin(const Window& window) {
    POINT pt = WindowScreenOrigin(window);
    RECT rcClient = ClientArea(window);
    return POINT{pt.x + rcClient.left, pt.y + rcClient.top};
}

POINT WindowSurfaceOrigin(const Window& window) {
    const Window* pParent = ParentOf(window);
    // The top-level window's own position is left out, so moving it on the screen changes no
    // surface coordinate.
    if (!pParent)
        return POINT{0, 0};
    POINT ptParent = ClientSurfaceOrigin(*pParent);
    return POINT{ptParent.x + window.rcWindow.left, ptParent.y + window.rcWindow.top};
}

POINT ClientSurfaceOrigin(const Window& window) {
    POINT pt = WindowSurfaceOrigin(window);
    RECT rcClient = ClientArea(window);
    return POINT{pt.x + rcClient.left, pt.y + rcClient.top};
}

// A visible flag alone is not enough: a hidden ancestor hides the window too.
bool IsShown(const Window& window) {
    for (const Window* p = &window; p; p = ParentOf(*p))
        if (!p->IsVisibleFlag())
            return false;
    return true;
}

bool IsEnabledInTree(const Window& window) {
    for (const Window* p = &window; p; p = ParentOf(*p))
        if (!p->IsEnabledFlag())
            return false;
    return true;
}

gfx::Region VisibleSurfaceRegion(const Window& window, bool bWholeWindow) {
    if (!IsShown(window))
        return gfx::Region();
    SIZE size = WindowSize(window);
    RECT rcSelf = bWholeWindow ? RECT{0, 0, size.cx, size.cy} : ClientArea(window);
    gfx::Region region(OffsetCopy(rcSelf, WindowSurfaceOrigin(window)));
    // Clips to the client area of every ancestor. Siblings are subtracted at each level whose
    // window has WS_CLIPSIBLINGS, because a window covering an ancestor also covers what lies
    // inside it.
    for (const Window* p = &window; const Window* pParent = ParentOf(*p); p = pParent) {
        region.Intersect(OffsetCopy(ClientArea(*pParent), WindowSurfaceOrigin(*pParent)));
        if (p->dwStyle & WS_CLIPSIBLINGS)
            SubtractSiblingsAbove(region, *p, *pParent);
    }
    if (window.dwStyle & WS_CLIPCHILDREN)
        SubtractChildren(region, window);
    return region;
}

// Looks at direct children only. Bit 1 of uSkipFlags passes over hidden children and bit 2 over
// disabled ones. The first match is the frontmost, and null means the point hits none of them.
Window* ChildAt(Window& parent, POINT ptScreen, UINT uSkipFlags) {
    POINT ptOrigin = ClientScreenOrigin(parent);
    POINT pt{ptScreen.x - ptOrigin.x, ptScreen.y - ptOrigin.y};
    for (HWND hChild : parent.children) {
        Window* pChild = Sys().Find(hChild);
        if (!pChild || !PtInRect(&pChild->rcWindow, pt))
            continue;
        if ((uSkipFlags & 1) && !pChild->IsVisibleFlag())
            continue;
        if ((uSkipFlags & 2) && !pChild->IsEnabledFlag())
            continue;
        return pChild;
    }
    return nullptr;
}

Window* WindowAtScreenPoint(POINT ptScreen) {
    Window* pHit = nullptr;
    for (HWND hTop : Sys().topLevels) {
        Window* pTop = Sys().Find(hTop);
        if (pTop && pTop->IsVisibleFlag() && PtInRect(&pTop->rcWindow, ptScreen)) {
            pHit = pTop;
            break;
        }
    }
    // Descends one level per round. A point on the frame or menu stops at the current window,
    // since children are looked for only inside the client area. The 3 skips hidden and disabled
    // children, so a point over a disabled button yields what lies behind it, or else the parent.
    while (pHit) {
        RECT rcClient = OffsetCopy(ClientArea(*pHit), WindowScreenOrigin(*pHit));
        Window* pChild = PtInRect(&rcClient, ptScreen) ? ChildAt(*pHit, ptScreen, 3) : nullptr;
        if (!pChild)
            return pHit;
        pHit = pChild;
    }
    return nullptr;
}

} // namespace gyro::win
