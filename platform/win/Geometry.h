// Window geometry inside the window system: non-client insets, origins in screen and
// surface coordinates, visible regions and hit testing.
#pragma once

#include "WindowObject.h"

#include <cstdint>

namespace gyro::win {

// The border or dialog frame on each side (the edges and the menu bar lie inside it).
INT FrameThickness(const Window& window);
// Thickness of the non-client area on each side (left, top, right, bottom).
RECT NonClientInsets(const Window& window);
// The client area in window coordinates.
RECT ClientArea(const Window& window);
SIZE WindowSize(const Window& window);
SIZE ClientSize(const Window& window);

Window& TopLevelOf(Window& window);
Window* ParentOf(const Window& window);
// The window's top-left corner, and its client area's, in screen coordinates.
POINT WindowScreenOrigin(const Window& window);
POINT ClientScreenOrigin(const Window& window);
// The same within the surface of the window's top-level window.
POINT WindowSurfaceOrigin(const Window& window);
POINT ClientSurfaceOrigin(const Window& window);

// The window and all its ancestors are visible.
bool IsShown(const Window& window);
// The top-level window and its ancestors are all enabled.
bool IsEnabledInTree(const Window& window);

// The pixels of the window's surface the window may draw on: its client area (or its
// whole window) cut to every ancestor's client area, without the siblings above it when
// it has WS_CLIPSIBLINGS and without its children when it has WS_CLIPCHILDREN.
gfx::Region VisibleSurfaceRegion(const Window& window, bool bWholeWindow);

// The deepest shown window under the screen point; disabled children let the point
// through.
Window* WindowAtScreenPoint(POINT ptScreen);
Window* ChildAt(Window& parent, POINT ptScreen, UINT uSkipFlags);

RECT OffsetCopy(RECT rc, POINT by);
// The point moved by (dx, dy); a coordinate that would leave the 32-bit range stops at
// its end.
POINT MovedPoint(POINT pt, std::int64_t dx, std::int64_t dy);
// A window rectangle from a position and a size, both cut to what the window system can
// hold (sizes up to 32767, positions within a million pixels), so no sum overflows.
RECT MakeWindowRect(INT x, INT y, INT cx, INT cy);

} // namespace gyro::win
