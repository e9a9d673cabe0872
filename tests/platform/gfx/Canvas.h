// A small surface with a device context for pixel tests, and a check that compares
// its pixels with a picture drawn in characters.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace gyro::gfx::test {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);

// Ties a surface to a DC that draws on it, so that GDI calls through Dc() can be checked through
// Pixels() or At().
class Canvas {
public:
    Canvas(INT iWidth, INT iHeight, COLORREF crFill = kWhite)
        : m_surface(iWidth, iHeight),
          m_hdc(CreateSurfaceDC(&m_surface, POINT{0, 0}, m_surface.Bounds())) {
        m_surface.Fill(ToPixel(crFill));
    }
    ~Canvas() { ReleaseSurfaceDC(m_hdc); }
    // A copy would hold the same DC handle and release it a second time, and that DC would still
    // refer to the first object's surface.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_hdc; }
    Surface& Pixels() { return m_surface; }
    COLORREF At(INT x, INT y) const { return ToColorRef(m_surface.GetPixel(x, y)); }

private:
    // The surface is declared before the DC because members are initialised in this order, and
    // creating the DC needs the surface's address and bounds. The destructor releases the DC while
    // the surface still exists.
    Surface m_surface;
    HDC m_hdc;
};

// The picture's rows must cover the surface; each character names a colour.
inline ::testing::AssertionResult MatchesPicture(const Surface& surface,
                                                 const std::vector<std::string>& rows,
                                                 const std::map<char, COLORREF>& colors) {
    // The row count is checked first because rows[y] is indexed below for every row of the
    // surface.
    if (static_cast<INT>(rows.size()) != surface.Height())
        return ::testing::AssertionFailure() << "picture has " << rows.size() << " rows";
    std::string diff;
    bool same = true;
    for (INT y = 0; y < surface.Height(); ++y) {
        std::string line;
        for (INT x = 0; x < surface.Width(); ++x) {
            COLORREF actual = ToColorRef(surface.GetPixel(x, y));
            // A colour missing from the map stays '?' in the output. If two characters share a
            // colour, the later one in key order names it.
            char name = '?';
            for (const auto& [c, color] : colors) {
                if (color == actual)
                    name = c;
            }
            // The length test comes first, so a picture row that is too short counts as a mismatch
            // and isn't read past its end.
            if (x >= static_cast<INT>(rows[y].size()) || name != rows[y][x])
                same = false;
            line += name;
        }
        // The loop goes on after a mismatch, so that a failure can print the whole surface in the
        // picture's own characters.
        diff += line + "\n";
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixels are:\n" << diff;
}

} // namespace gyro::gfx::test
