/*
 * Keeps the update region of each window and turns it into WM_PAINT, device contexts and presented
 * pixels. Invalidation gathers regions in client coordinates; NextWindowToPaint finds a window
 * that has one, DispatchPaint sends the message, and BeginPaint takes the region over as the clip.
 * Windows draw into the surface of their top-level window, and giving a device context back adds
 * its clip bounds to that surface's dirty rectangle. PresentDirtySurfaces later hands these
 * rectangles to the backend. Handlers may destroy windows, so code that runs after one looks the
 * window up again by handle.
 */
#include "Geometry.h"
#include "Invalidate.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Pump.h"
#include "Window.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Surface.h"

#include <unordered_map>

using namespace gyro::win;

namespace {

// Holds handles, not pointers, so a top-level window that has gone is simply not found when the
// context comes back.
struct HandedOutDC {
    HWND hWnd;
    HWND hTopLevel;
    RECT rcBounds; // surface coordinates
};

std::unordered_map<std::uint32_t, HandedOutDC>& HandedOut() {
    static std::unordered_map<std::uint32_t, HandedOutDC> table;
    return table;
}

// The child's rcWindow is in the parent's client coordinates, its client area relative to its own
// corner. With the child at (10,20) and its client area starting at (2,2), the parent's point
// (15,30) becomes (3,8).
gfx::Region ToChildClient(const gfx::Region& parentClient, const Window& child) {
    gfx::Region region = parentClient;
    RECT rcClient = ClientArea(child);
    region.Offset(-child.rcWindow.left - rcClient.left, -child.rcWindow.top - rcClient.top);
    return region;
}

// Takes the client area out of the window rectangle and tests whether the ring that is left meets
// the region.
bool TouchesNonClient(const gfx::Region& parentClient, const Window& child) {
    gfx::Region frame(child.rcWindow);
    RECT rcClient = OffsetCopy(ClientArea(child), POINT{child.rcWindow.left, child.rcWindow.top});
    frame.Subtract(rcClient);
    frame.Intersect(parentClient);
    return !frame.IsEmpty();
}

void InvalidateChildren(Window& window, const gfx::Region& region, bool bErase, ChildScope scope) {
    for (HWND hChild : window.children) {
        Window* pChild = Sys().Find(hChild);
        if (!pChild || !pChild->IsVisibleFlag() || !region.Intersects(pChild->rcWindow))
            continue;
        if (TouchesNonClient(region, *pChild))
            pChild->bNonClientDirty = true;
        gfx::Region childRegion = ToChildClient(region, *pChild);
        // ChildScope::None never gets here. With Covered, each child decides by its own
        // WS_CLIPCHILDREN whether its children follow.
        InvalidateClient(*pChild, &childRegion, bErase,
                         scope == ChildScope::All ? ChildScope::All : ChildScope::Covered);
    }
}

// The clip is in surface coordinates, so a limit given in client coordinates is moved by the
// origin first. A null limit means no further clipping, an empty one leaves nothing to draw on.
HDC HandOut(Window& window, bool bWholeWindow, const gfx::Region* pClientLimit) {
    Window& top = TopLevelOf(window);
    gfx::Region clip = VisibleSurfaceRegion(window, bWholeWindow);
    POINT ptOrigin = bWholeWindow ? WindowSurfaceOrigin(window) : ClientSurfaceOrigin(window);
    if (pClientLimit) {
        gfx::Region limit = *pClientLimit;
        limit.Offset(ptOrigin.x, ptOrigin.y);
        clip.Intersect(limit);
    }
    HDC hdc = gyro::gfx::CreateSurfaceDC(&top.surface, ptOrigin, clip);
    // Drawing cannot leave the clip, so its bounds cover whatever the holder changes.
    if (hdc)
        HandedOut()[hdc.value] = HandedOutDC{window.hWnd, top.hWnd, clip.Bounds()};
    return hdc;
}

// Returns 0 for a handle that is not in the table, which lets ReleaseDC try the screen's context
// next. The whole clip bounds count as dirty, whatever was drawn.
INT GiveBack(HDC hdc) {
    auto it = HandedOut().find(hdc.value);
    if (it == HandedOut().end())
        return 0;
    if (Window* pTop = Sys().Find(it->second.hTopLevel))
        MarkSurfaceDirty(*pTop, it->second.rcBounds);
    HandedOut().erase(it);
    gyro::gfx::ReleaseSurfaceDC(hdc);
    return 1;
}

bool NeedsPaint(const Window& window) {
    return !window.updateRegion.IsEmpty() || window.bInternalPaint;
}

// Goes depth first, a window before its children, and draws pending non-client areas on the way. A
// hidden window ends its branch, so its children are not reached.
Window* FirstToPaint(Window& window) {
    if (!window.IsVisibleFlag())
        return nullptr;
    if (window.bNonClientDirty)
        DrawNonClient(window);
    if (NeedsPaint(window))
        return &window;
    std::vector<HWND> children(window.children.rbegin(), window.children.rend());
    for (HWND hChild : children) {
        Window* pChild = Sys().Find(hChild);
        if (Window* pFound = pChild ? FirstToPaint(*pChild) : nullptr)
            return pFound;
    }
    return nullptr;
}

// A region handle wins over a rectangle. Null stands for the whole client area, while an unknown
// handle gives the empty storage, so nothing is affected. The result may point into storage, which
// must outlive it.
const gfx::Region* RegionArgument(const RECT* pRect, HRGN hRgn, gfx::Region& storage) {
    if (hRgn) {
        const gfx::Region* pRegion = gyro::gfx::GetRegionData(hRgn);
        return pRegion ? pRegion : &storage;
    }
    if (!pRect)
        return nullptr;
    storage = gfx::Region(*pRect);
    return &storage;
}

} // namespace

namespace gyro::win {

// A window that is not shown gathers nothing. The region is cut to the client area, and children
// are reached only if something is left.
void InvalidateClient(Window& window, const gfx::Region* pRegion, bool bErase, ChildScope scope) {
    if (!IsShown(window))
        return;
    SIZE size = ClientSize(window);
    gfx::Region region(RECT{0, 0, size.cx, size.cy});
    if (pRegion)
        region.Intersect(*pRegion);
    if (region.IsEmpty())
        return;
    window.updateRegion.Unite(region);
    // A pending erase is not withdrawn by a later invalidation without one.
    window.bEraseNeeded = window.bEraseNeeded || bErase;
    bool bCovers = scope == ChildScope::All ||
                   (scope == ChildScope::Covered && !(window.dwStyle & WS_CLIPCHILDREN));
    if (bCovers)
        InvalidateChildren(window, region, bErase, scope);
}

void ValidateClient(Window& window, const gfx::Region* pRegion, bool bChildren) {
    if (pRegion)
        window.updateRegion.Subtract(*pRegion);
    else
        window.updateRegion.SetEmpty();
    // An erase stays pending as long as part of the region is left to paint.
    if (window.updateRegion.IsEmpty())
        window.bEraseNeeded = false;
    // The conditional yields a temporary vector, so the loop walks a copy of the children or
    // nothing at all.
    for (HWND hChild : bChildren ? window.children : std::vector<HWND>{}) {
        Window* pChild = Sys().Find(hChild);
        if (!pChild)
            continue;
        gfx::Region childRegion = pRegion ? ToChildClient(*pRegion, *pChild) : gfx::Region();
        ValidateClient(*pChild, pRegion ? &childRegion : nullptr, true);
    }
}

void InvalidateWholeTree(Window& window) {
    window.bNonClientDirty = true;
    InvalidateClient(window, nullptr, true, ChildScope::All);
}

// Passes the same surface region down and converts it afresh for each window. The scope is None
// because the loop below visits the children itself, whatever the parent's WS_CLIPCHILDREN says.
void InvalidateSurfaceArea(Window& window, const gfx::Region& surfaceRegion) {
    POINT ptClient = ClientSurfaceOrigin(window);
    gfx::Region client = surfaceRegion;
    client.Offset(-ptClient.x, -ptClient.y);
    InvalidateClient(window, &client, true, ChildScope::None);
    for (HWND hChild : std::vector<HWND>(window.children)) {
        Window* pChild = Sys().Find(hChild);
        if (pChild && pChild->IsVisibleFlag() && client.Intersects(pChild->rcWindow)) {
            if (TouchesNonClient(client, *pChild))
                pChild->bNonClientDirty = true;
            InvalidateSurfaceArea(*pChild, surfaceRegion);
        }
    }
}

// A child shares its surface with the parent and siblings that lay beneath it, so they must
// repaint the old place. A top-level window has its own surface and needs nothing here.
void InvalidateUncovered(Window& window, const gfx::Region& oldSurfaceRegion) {
    if (window.IsChild())
        InvalidateSurfaceArea(TopLevelOf(window), oldSurfaceRegion);
}

void MarkSurfaceDirty(Window& topLevel, const RECT& rcSurface) {
    UnionRect(&topLevel.rcSurfaceDirty, &topLevel.rcSurfaceDirty, &rcSurface);
}

// The contexts draw into the top-level window's surface, so those of its children go with it.
// Handles are collected first, as erasing from the map inside the loop would invalidate its
// iterator.
void ReleaseWindowDCs(Window& window) {
    std::vector<std::uint32_t> handles;
    for (const auto& [value, dc] : HandedOut())
        if (dc.hWnd == window.hWnd || dc.hTopLevel == window.hWnd)
            handles.push_back(value);
    for (std::uint32_t value : handles) {
        HandedOut().erase(value);
        gyro::gfx::ReleaseSurfaceDC(HDC(value));
    }
}

Window* NextWindowToPaint(HWND hFilter) {
    if (hFilter) {
        Window* pWindow = Sys().Find(hFilter);
        // FirstToPaint checks only the window's own visible flag, so the starting window has to
        // pass IsShown first.
        return pWindow && IsShown(*pWindow) ? FirstToPaint(*pWindow) : nullptr;
    }
    for (HWND hTop : std::vector<HWND>(Sys().topLevels)) {
        Window* pTop = Sys().Find(hTop);
        if (Window* pFound = pTop ? FirstToPaint(*pTop) : nullptr)
            return pFound;
    }
    return nullptr;
}

LRESULT DispatchPaint(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return 0;
    gfx::Region before = pWindow->updateRegion;
    LRESULT result = Send(*pWindow, WM_PAINT, 0, 0);
    if ((pWindow = Sys().Find(hWnd))) {
        // A handler that left the region as it was would be found again at once and PaintTreeNow
        // would never end, so the region is dropped. A region that has changed stays for the next
        // round.
        if (!pWindow->updateRegion.IsEmpty() && pWindow->updateRegion == before)
            ValidateClient(*pWindow, nullptr, false);
        pWindow->bInternalPaint = false;
    }
    return result;
}

void PaintTreeNow(HWND hWnd) {
    while (Window* pWindow = NextWindowToPaint(hWnd))
        DispatchPaint(pWindow->hWnd);
}

void PresentDirtySurfaces() {
    IBackend* pBackend = Sys().Backend();
    for (HWND hTop : Sys().topLevels) {
        Window* pTop = Sys().Find(hTop);
        if (!pTop || IsRectEmpty(&pTop->rcSurfaceDirty))
            continue;
        RECT rcDirty = pTop->rcSurfaceDirty;
        // Reset even when nothing can be presented, so the damage of a hidden window is not kept.
        pTop->rcSurfaceDirty = RECT{};
        gfx::Surface& surface = pTop->surface;
        if (pBackend && pTop->IsVisibleFlag())
            pBackend->Present(
                hTop,
                PixelView{surface.Pixels(), surface.Width(), surface.Height(), surface.Stride()},
                rcDirty);
    }
}

} // namespace gyro::win

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    return RedrawWindow(hWnd, lpRect, HRGN(), RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

// The children keep their own update regions.
BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
    return RedrawWindow(hWnd, lpRect, HRGN(), RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL bErase) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return FALSE;
    if (lpRect)
        *lpRect = pWindow->updateRegion.IsEmpty() ? RECT{} : pWindow->updateRegion.Bounds();
    return pWindow->updateRegion.IsEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    if (!Sys().Lookup(hWnd))
        return FALSE;
    PaintTreeNow(hWnd);
    return TRUE;
}

// The steps run in a fixed order: with both flags, validation takes its part out of what was just
// invalidated, and painting comes last to see the final state. The window may be gone after
// PaintTreeNow, so it is not touched again.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return FALSE;
    gfx::Region storage;
    const gfx::Region* pRegion = RegionArgument(lprcUpdate, hrgnUpdate, storage);
    // RDW_ALLCHILDREN wins when both child flags are given.
    ChildScope scope = (flags & RDW_ALLCHILDREN)  ? ChildScope::All
                       : (flags & RDW_NOCHILDREN) ? ChildScope::None
                                                  : ChildScope::Covered;
    if (flags & RDW_INVALIDATE)
        InvalidateClient(*pWindow, pRegion, (flags & RDW_ERASE) && !(flags & RDW_NOERASE), scope);
    if (flags & RDW_FRAME)
        pWindow->bNonClientDirty = true;
    if (flags & RDW_INTERNALPAINT)
        pWindow->bInternalPaint = true;
    if (flags & RDW_VALIDATE)
        ValidateClient(*pWindow, pRegion, (flags & RDW_ALLCHILDREN) != 0);
    if (flags & RDW_UPDATENOW)
        PaintTreeNow(hWnd);
    return TRUE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !lpPaint)
        return HDC();
    if (pWindow->bNonClientDirty)
        DrawNonClient(*pWindow);
    // The region and flags are taken before WM_ERASEBKGND is sent, so what its handler invalidates
    // stays pending for the next WM_PAINT.
    gfx::Region update = std::move(pWindow->updateRegion);
    bool bErase = pWindow->bEraseNeeded;
    pWindow->updateRegion.SetEmpty();
    pWindow->bEraseNeeded = false;
    pWindow->bInternalPaint = false;
    HDC hdc = HandOut(*pWindow, false, &update);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = update.IsEmpty() ? RECT{} : update.Bounds();
    if (bErase)
        lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, hdc.value, 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint)
        return FALSE;
    GiveBack(lpPaint->hdc);
    return TRUE;
}

HDC GetDC(HWND hWnd) {
    if (!hWnd) {
        // The empty clip lets nothing be drawn. This context is not entered in the table, hence
        // the second attempt in ReleaseDC.
        static gfx::Surface screen(1, 1);
        return gyro::gfx::CreateSurfaceDC(&screen, POINT{}, gfx::Region());
    }
    Window* pWindow = Sys().Lookup(hWnd);
    return pWindow ? HandOut(*pWindow, false, nullptr) : HDC();
}

HDC GetWindowDC(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    return pWindow ? HandOut(*pWindow, true, nullptr) : HDC();
}

INT ReleaseDC(HWND hWnd, HDC hDC) {
    if (GiveBack(hDC))
        return 1;
    return gyro::gfx::ReleaseSurfaceDC(hDC) ? 1 : 0;
}
