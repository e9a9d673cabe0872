// The byte layout of each typed resource, shared by the resource compiler that writes
// it and the loaders that read it. Little-endian; a text is a 16-bit byte count and
// that many UTF-8 bytes.
//
//   MENU     u16 count, then count items. Item: u8 kind; a command: text, u32 id;
//            a separator: nothing; a pop-up: text, u16 count, then its items.
//   TOOLBAR  u16 cx, u16 cy, u16 count, count × u32 command id (0 a separator).
//   BITMAP   u16 width, u16 height, u16 bits per pixel, u16 palette count,
//            palette count × u32 COLORREF, then height rows of stride bytes.
//   CURSOR   u16 width, u16 height (both 32), u16 hot x, u16 hot y, the AND mask,
//            the XOR mask (128 bytes each).
//   DIALOG   u8 extended, u32 style, u32 extended style, i16 x, y, cx, cy, caption,
//            font name, u16 point size, u16 weight, u8 italic, u8 character set,
//            u16 count, then count items. Item: class name, text, i32 id, u32 style,
//            u32 extended style, i16 x, y, cx, cy.
//   STRING   the UTF-8 bytes of the text, without a terminator.
#pragma once

#include <cstdint>

namespace gyro::res {

enum class MenuKind : std::uint8_t { Command = 0, Separator = 1, Popup = 2 };

// Deeper menus are refused, so a crafted resource cannot exhaust the stack.
inline constexpr int MAX_MENU_DEPTH = 16;
// Larger bitmaps are refused, which bounds what one resource can make the loader allocate.
inline constexpr int MAX_BITMAP_SIDE = 4096;
inline constexpr int CURSOR_SIDE = 32;
inline constexpr int CURSOR_MASK_BYTES = CURSOR_SIDE * CURSOR_SIDE / 8;
inline constexpr std::uint32_t DS_SETFONT = 0x40;

} // namespace gyro::res
