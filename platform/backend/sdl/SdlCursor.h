// Cursors of the window system as SDL cursors.
#pragma once

#include "platform/win/Backend.h"

#include <SDL2/SDL_mouse.h>

#include <vector>

namespace gyro {

// SDL's data and mask bits for a monochrome shape: transparent, black, white and
// inverting pixels keep their meaning. False when the masks do not fit the size, the
// width is not a multiple of 8 or the hot spot lies outside.
bool SdlCursorBits(const CursorShape& shape, std::vector<Uint8>& rgData,
                   std::vector<Uint8>& rgMask);

// Null when the shape is unusable or SDL refuses it.
SDL_Cursor* CreateSdlCursor(const CursorShape& shape);

} // namespace gyro
