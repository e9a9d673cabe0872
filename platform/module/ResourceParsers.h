// The parsers behind the typed loaders, on the bytes of one resource: each checks the
// whole of the data and fills the record only when it is well formed.
#pragma once

#include "platform/module/Resources.h"

#include <span>

namespace gyro::res {

bool ParseMenuTemplate(std::span<const BYTE> data, MenuTemplate* pMenu);
bool ParseToolbarTemplate(std::span<const BYTE> data, ToolbarTemplate* pToolbar);
bool ParseBitmapResource(std::span<const BYTE> data, BitmapResource* pBitmap);
bool ParseCursorImage(std::span<const BYTE> data, CursorImage* pImage);
bool ParseDialogTemplate(std::span<const BYTE> data, DialogTemplate* pDialog);

} // namespace gyro::res
