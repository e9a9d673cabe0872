// Update regions inside the window system.
#pragma once

#include "WindowObject.h"

namespace gyro::win {

// Which children an invalidation reaches: by default those the window's painting
// covers (all of them under the region unless it has WS_CLIPCHILDREN).
enum class ChildScope : BYTE { Covered, All, None };

// Adds a client-coordinate region (null: the whole client area) to the update region.
void InvalidateClient(Window& window, const gfx::Region* pRegion, bool bErase, ChildScope scope);
void ValidateClient(Window& window, const gfx::Region* pRegion, bool bChildren);
// The whole window, non-client area and every shown descendant included.
void InvalidateWholeTree(Window& window);
// Every window of the top-level window whose pixels lie in the surface region.
void InvalidateSurfaceArea(Window& topLevel, const gfx::Region& surfaceRegion);
// Called when a window has been hidden, moved or destroyed: what it covered in the
// parent (a region of the parent's surface) is painted again.
void InvalidateUncovered(Window& window, const gfx::Region& oldSurfaceRegion);
void MarkSurfaceDirty(Window& topLevel, const RECT& rcSurface);
// Draws the border, edges and menu bar of a window whose non-client area is stale.
void DrawNonClient(Window& window);
// Device contexts handed out for a window (and, for a top-level window, on its surface)
// go with it.
void ReleaseWindowDCs(Window& window);

} // namespace gyro::win
