// The window system's virtual keys for SDL key codes.
#pragma once

#include "platform/com/Types.h"

#include <SDL2/SDL_keycode.h>

#include <string>

namespace gyro {

// 0 for a key the window system has no virtual key for.
UINT VirtualKeyFromSdl(SDL_Keycode iKey);

// The characters of SDL's UTF-8 text; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(const char* pszUtf8);

} // namespace gyro
