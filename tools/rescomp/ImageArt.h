// Images drawn as text, so that they can be reviewed in a diff.
//
// A cursor: a line "HOTSPOT x y" and 32 rows of up to 32 characters ('#' black,
// '.' white, ' ' transparent, '^' the screen inverted; short rows are padded with
// transparent pixels). A bitmap: a line "BITS n" (1, 4, 8, 24 or 32), one line
// "COLOR c RRGGBB" per colour of the palette (c any visible character), a line
// "PIXELS", then the rows, all of one width, each character naming a colour. Lines
// starting with "//" are comments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// Both throw ScriptError naming strFile and the faulty line.
std::vector<std::uint8_t> CompileCursorArt(const std::string& strFile, const std::string& strText);
std::vector<std::uint8_t> CompileBitmapArt(const std::string& strFile, const std::string& strText);

} // namespace rescomp
