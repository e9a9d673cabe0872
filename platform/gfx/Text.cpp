// Fonts, text output, DrawText formatting and text measurement.
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Paint.h"
#include "platform/gfx/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

using namespace gyro::gfx;

namespace {

struct TextChar {
    char32_t ch;
    // Set for a character that followed a single '&'; DrawLine then underlines it even when the
    // font itself is not underlined.
    bool bUnderline;
};
using Line = std::vector<TextChar>;

// '&' marks the next character as the mnemonic; "&&" is a literal '&'.
Line ApplyPrefixes(const std::u32string& text, bool bPrefix) {
    Line out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (bPrefix && text[i] == U'&') {
            // The marker itself is dropped, so measuring and drawing never count it: "a&bc" gives
            // a, b underlined, c. A lone '&' at the end of the text vanishes.
            if (++i >= text.size())
                break;
            out.push_back(TextChar{text[i], text[i] != U'&'});
            continue;
        }
        out.push_back(TextChar{text[i], false});
    }
    return out;
}

// Realizes the selected font on first use and caches the result in the font object, so later calls
// skip the engine. Null when no font is selected or it could not be realized; callers must check.
RealFont* FontOf(DeviceContext& dc) {
    Font* font = dc.State().font.get();
    if (!font)
        return nullptr;
    if (!font->m_pReal)
        font->m_pReal = FontEngine::Instance().Realize(font->m_lf);
    return font->m_pReal;
}

INT Measure(RealFont& font, std::span<const TextChar> text) {
    INT width = 0;
    for (const TextChar& c : text)
        width += font.GetGlyph(c.ch).iAdvance;
    return width;
}

// Mixes text colour t over d with coverage a from 0 to 255, channel by channel. Adding 127 before
// dividing rounds to nearest: d = 0, t = 255, a = 128 gives 32767 / 255 = 128. The top byte comes
// out 0, as Pixel requires.
Pixel Blend(Pixel d, Pixel t, std::uint32_t a) {
    auto channel = [&](int shift) {
        std::uint32_t dc = (d >> shift) & 0xFF, tc = (t >> shift) & 0xFF;
        return ((tc * a + dc * (255 - a) + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// The glyph's image with its top-left at device (x, y); far positions draw nothing.
void DrawGlyph(DeviceContext& dc, const Glyph& glyph, std::int64_t x, std::int64_t y, Pixel text) {
    PixelTarget target = dc.Target();
    std::uint32_t mono = DeviceValue(target, text);
    RECT bounds = dc.Clip().Bounds();
    // Compared in 64 bits, before the casts below: a position far outside the INT range must be
    // rejected here, or narrowing could wrap it back into view.
    if (x >= bounds.right || y >= bounds.bottom || x + glyph.iWidth <= bounds.left ||
        y + glyph.iHeight <= bounds.top)
        return;
    INT left = static_cast<INT>(x), top = static_cast<INT>(y);
    RECT box{left, top, left + glyph.iWidth, top + glyph.iHeight};
    ForEachClipped(dc, box, [&](const RECT& part) {
        for (INT py = part.top; py < part.bottom; ++py) {
            // Coverage is one byte per pixel in rows of iWidth without padding, indexed from the
            // unclipped box, so a clipped part still picks up the right glyph pixels.
            const BYTE* cov = glyph.coverage.data() + std::ptrdiff_t{py - top} * glyph.iWidth;
            for (INT px = part.left; px < part.right; ++px) {
                std::uint32_t a = cov[px - left];
                if (a == 0)
                    continue;
                // One bit cannot hold a blend, so coverage of 128 or more sets the pixel to the
                // text value and anything lighter leaves it alone.
                if (target.bMono) {
                    if (a >= 128)
                        target.SetBit(px, py, mono != 0);
                } else {
                    Pixel* p = target.Row(py) + px;
                    *p = a == 255 ? text : Blend(*p, text, a);
                }
            }
        }
    });
}

// Draws one line with its cell's top-left at logical (x, y).
void DrawLine(DeviceContext& dc, RealFont& font, std::int64_t x, std::int64_t y,
              std::span<const TextChar> text) {
    const DcState& state = dc.State();
    const TEXTMETRICA& tm = font.Metrics();
    // The background of the whole cell row is filled before any glyph; filling per character would
    // cut off glyph parts that reach into a neighbour's cell.
    if (state.iBkMode == OPAQUE) {
        if (std::optional<std::uint32_t> bk = DeviceColor(dc, state.crBk))
            FillDevice(dc, dc.ToDevice(x, y, x + Measure(font, text), y + tm.tmHeight), *bk);
    }
    Pixel color = dc.Resolve(state.crText).value_or(0);
    std::uint32_t value = DeviceValue(dc.Target(), color);
    POINT o = dc.Origin();
    // From here on positions are device coordinates, kept in 64 bits because x plus the origin may
    // exceed an INT.
    std::int64_t pen = x + o.x;
    std::int64_t baseline = y + o.y + tm.tmAscent;
    std::int64_t underline = baseline + font.UnderlineOffset();
    for (const TextChar& c : text) {
        const Glyph& glyph = font.GetGlyph(c.ch);
        // A glyph without an image, such as a space may be, draws nothing here but still gets its
        // underline and moves the pen.
        if (!glyph.coverage.empty())
            DrawGlyph(dc, glyph, pen + glyph.iLeft, baseline - glyph.iTop, color);
        if (c.bUnderline || font.Underlined())
            FillDevice(dc,
                       RECT{CutToFar(pen), CutToFar(underline), CutToFar(pen + glyph.iAdvance),
                            CutToFar(underline + 1)},
                       value);
        pen += glyph.iAdvance;
    }
}

// CR, LF and the pair CR LF each count as one break. The result holds at least one line, even for
// empty text, and a final break adds an empty one: "a\n" gives "a" and "". In single-line mode
// break characters are removed and their neighbours join up.
std::vector<Line> SplitLines(const Line& text, bool bSingleLine) {
    std::vector<Line> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].ch;
        if (ch != U'\r' && ch != U'\n') {
            lines.back().push_back(text[i]);
            continue;
        }
        if (bSingleLine)
            continue;
        if (ch == U'\r' && i + 1 < text.size() && text[i + 1].ch == U'\n')
            ++i;
        lines.emplace_back();
    }
    return lines;
}

// Breaks a line at spaces so that each part fits the width; a word wider than the
// width keeps a line of its own.
std::vector<Line> WrapLine(RealFont& font, const Line& line, INT width) {
    std::vector<Line> out(1);
    std::size_t i = 0;
    while (i < line.size()) {
        // A word takes its trailing spaces with it, so end moves past i in each round and the loop
        // finishes even on a run of spaces.
        std::size_t end = i;
        while (end < line.size() && line[end].ch != U' ')
            ++end;
        while (end < line.size() && line[end].ch == U' ')
            ++end;
        Line word(line.begin() + i, line.begin() + end);
        Line candidate = out.back();
        candidate.insert(candidate.end(), word.begin(), word.end());
        // Trailing spaces don't count towards the fit. With 10-pixel characters and a width of 50,
        // "ab cd " is measured as "ab cd", exactly 50, and stays; adding "ef" makes 80 and starts
        // a new line.
        Line trimmed = candidate;
        while (!trimmed.empty() && trimmed.back().ch == U' ')
            trimmed.pop_back();
        if (!out.back().empty() && Measure(font, trimmed) > width) {
            // The finished line loses its trailing spaces, which would otherwise shift it when
            // DrawLines centres or right-aligns it.
            while (!out.back().empty() && out.back().back().ch == U' ')
                out.back().pop_back();
            out.push_back(word);
        } else {
            out.back() = std::move(candidate);
        }
        i = end;
    }
    return out;
}

// 64-bit layout arithmetic brought back to 32 bits, kept in range.
INT Clamp32(std::int64_t value) {
    return static_cast<INT>(std::clamp<std::int64_t>(value, std::numeric_limits<INT>::min(),
                                                     std::numeric_limits<INT>::max()));
}

// Subtracts in 64 bits because the sides can be further apart than an INT can hold; an inverted
// rectangle gives a negative width.
INT Width(const RECT& rc) {
    return Clamp32(std::int64_t{rc.right} - rc.left);
}

// The lines DrawText shows: split at line breaks unless single-line, each wrapped to
// the width with DT_WORDBREAK.
std::vector<Line> LayOut(RealFont& font, std::string_view text, UINT format, INT iWidth) {
    bool single = format & DT_SINGLELINE;
    std::vector<Line> lines;
    // Prefixes are resolved before splitting and wrapping, so the widths compared below are those
    // of the characters that get drawn.
    for (Line& line :
         SplitLines(ApplyPrefixes(DecodeUtf8(text), !(format & DT_NOPREFIX)), single)) {
        if (!(format & DT_WORDBREAK) || single) {
            lines.push_back(std::move(line));
            continue;
        }
        for (Line& part : WrapLine(font, line, iWidth))
            lines.push_back(std::move(part));
    }
    return lines;
}

// Answers DT_CALCRECT: left and top stay, right follows the widest line and bottom the line count.
// Three 16-pixel lines from top 10 give bottom 58 and return 48.
INT CalcRect(RealFont& font, const std::vector<Line>& lines, RECT* lprc) {
    INT width = 0;
    for (const Line& line : lines)
        width = std::max(width, Measure(font, line));
    std::int64_t height =
        std::int64_t{font.Metrics().tmHeight} * static_cast<std::int64_t>(lines.size());
    lprc->right = Clamp32(std::int64_t{lprc->left} + width);
    lprc->bottom = Clamp32(lprc->top + height);
    return Clamp32(height);
}

// Vertical placement applies to single-line text only, and DT_VCENTER wins over DT_BOTTOM. For top
// 10, bottom 40 and a 16-pixel line, centring gives 10 + 14 / 2 = 17 and bottom alignment 24. A
// line taller than the rectangle starts above its top.
std::int64_t FirstLineTop(const RECT& rc, UINT format, INT iLineHeight) {
    if (!(format & DT_SINGLELINE))
        return rc.top;
    if (format & DT_VCENTER)
        return rc.top + (std::int64_t{rc.bottom} - rc.top - iLineHeight) / 2;
    return (format & DT_BOTTOM) ? std::int64_t{rc.bottom} - iLineHeight : rc.top;
}

void DrawLines(DeviceContext& dc, RealFont& font, const std::vector<Line>& lines, const RECT& rc,
               UINT format, std::int64_t top) {
    INT lineHeight = font.Metrics().tmHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Negative when the line is wider than the rectangle: centred text then sticks out on both
        // sides and right-aligned text on the left. With room 40, centring shifts by 20 and right
        // alignment by 40.
        std::int64_t room = std::int64_t{rc.right} - rc.left - Measure(font, lines[i]);
        std::int64_t x = rc.left + ((format & DT_CENTER)  ? room / 2
                                    : (format & DT_RIGHT) ? room
                                                          : 0);
        DrawLine(dc, font, x, top + static_cast<std::int64_t>(i) * lineHeight, lines[i]);
    }
}

// A count of -1 means zero-terminated text; null is accepted only with count 0. The view points
// into the caller's memory, so it must not outlive the call.
bool ReadText(LPCSTR text, INT count, std::string_view* pOut) {
    if (count < -1 || (!text && count != 0))
        return false;
    *pOut = count == -1 ? std::string_view(text) : std::string_view(text ? text : "", count);
    return true;
}

} // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf)
        return nullptr;
    // Works on a copy so that the face name can be terminated without writing to the caller's
    // structure. No font is realized yet; FontOf does that on first use.
    LOGFONTA lf = *lplf;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return AddObject<HFONT>(std::make_shared<Font>(lf));
}

HFONT CreateFontA(INT cHeight, INT cWidth, INT cEscapement, INT cOrientation, INT cWeight,
                  DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                  DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                  LPCSTR pszFaceName) {
    LOGFONTA lf;
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfUnderline = bUnderline ? 1 : 0;
    lf.lfStrikeOut = bStrikeOut ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    // strncpy adds no terminator when the name fills the space; CreateFontIndirectA writes the
    // last byte as zero.
    if (pszFaceName)
        std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL TextOutA(HDC hdc, INT x, INT y, LPCSTR lpString, INT c) {
    DeviceContext* dc = GetDc(hdc);
    std::string_view text;
    // Refuses negative counts itself, because ReadText would take -1 as zero-terminated text.
    if (!dc || c < 0 || !ReadText(lpString, c, &text))
        return FALSE;
    RealFont* font = FontOf(*dc);
    if (!font)
        return FALSE;
    // Prefix handling is off, so '&' is drawn as it stands, and line breaks are not acted on.
    DrawLine(*dc, *font, x, y, ApplyPrefixes(DecodeUtf8(text), false));
    return TRUE;
}

// Decodes the text just as TextOutA does, so the size matches what that draws. Empty text has
// width 0 but still the full line height.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, INT c, SIZE* psizl) {
    DeviceContext* dc = GetDc(hdc);
    std::string_view text;
    if (!dc || !psizl || c < 0 || !ReadText(lpString, c, &text))
        return FALSE;
    RealFont* font = FontOf(*dc);
    if (!font)
        return FALSE;
    *psizl = SIZE{Measure(*font, ApplyPrefixes(DecodeUtf8(text), false)), font->Metrics().tmHeight};
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm) {
    DeviceContext* dc = GetDc(hdc);
    RealFont* font = dc ? FontOf(*dc) : nullptr;
    if (!font || !lptm)
        return FALSE;
    *lptm = font->Metrics();
    return TRUE;
}

INT DrawTextA(HDC hdc, LPCSTR lpchText, INT cchText, RECT* lprc, UINT format) {
    DeviceContext* dc = GetDc(hdc);
    std::string_view text;
    if (!dc || !lprc || !ReadText(lpchText, cchText, &text))
        return 0;
    RealFont* font = FontOf(*dc);
    if (!font)
        return 0;
    std::vector<Line> lines = LayOut(*font, text, format, Width(*lprc));
    // Measuring returns before the device context is saved or clipped, so it draws nothing.
    if (format & DT_CALCRECT)
        return CalcRect(*font, lines, lprc);
    std::int64_t top = FirstLineTop(*lprc, format, font->Metrics().tmHeight);
    // Save and Restore keep the clip change below local to this call; a return added between them
    // would leave the caller's clip narrowed.
    INT saved = dc->Save();
    if (!(format & DT_NOCLIP))
        IntersectClipRect(hdc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    DrawLines(*dc, *font, lines, *lprc, format, top);
    dc->Restore(saved);
    std::int64_t height =
        std::int64_t{font->Metrics().tmHeight} * static_cast<std::int64_t>(lines.size());
    // For a centred or bottom-aligned line the result is the distance from the rectangle's top to
    // the text's bottom: 17 + 16 - 10 = 23 in the example at FirstLineTop. Otherwise it is the
    // height of all lines.
    bool bPlaced = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    return Clamp32(bPlaced ? top + font->Metrics().tmHeight - lprc->top : height);
}
