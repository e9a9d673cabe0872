// Fonts, text output, DrawText formatting and text measurement.
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Paint.h"

#include <cstring>
#include <span>
#include <string_view>

using namespace gyro::gfx;

namespace {

struct TextChar {
    char32_t ch;
    bool bUnderline;
};
using Line = std::vector<TextChar>;

// UTF-8, with each byte that does not start a valid sequence taken as Latin-1.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
        char32_t cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : (b & 0x1F);
        bool valid = extra > 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        bool overlong =
            (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF));
        if (valid && !overlong && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(cp);
            i += extra + 1;
        } else {
            out.push_back(b);
            ++i;
        }
    }
    return out;
}

// '&' marks the next character as the mnemonic; "&&" is a literal '&'.
Line ApplyPrefixes(const std::u32string& text, bool bPrefix) {
    Line out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (bPrefix && text[i] == U'&') {
            if (++i >= text.size())
                break;
            out.push_back(TextChar{text[i], text[i] != U'&'});
            continue;
        }
        out.push_back(TextChar{text[i], false});
    }
    return out;
}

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

Pixel Blend(Pixel d, Pixel t, std::uint32_t a) {
    auto channel = [&](int shift) {
        std::uint32_t dc = (d >> shift) & 0xFF, tc = (t >> shift) & 0xFF;
        return ((tc * a + dc * (255 - a) + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

void DrawGlyph(DeviceContext& dc, const Glyph& glyph, INT x, INT y, Pixel text) {
    PixelTarget target = dc.Target();
    std::uint32_t mono = DeviceValue(target, text);
    RECT box{x, y, x + glyph.iWidth, y + glyph.iHeight};
    ForEachClipped(dc, box, [&](const RECT& part) {
        for (INT py = part.top; py < part.bottom; ++py) {
            const BYTE* cov = glyph.coverage.data() + std::ptrdiff_t{py - y} * glyph.iWidth - x;
            for (INT px = part.left; px < part.right; ++px) {
                std::uint32_t a = cov[px];
                if (a == 0)
                    continue;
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
void DrawLine(DeviceContext& dc, RealFont& font, INT x, INT y, std::span<const TextChar> text) {
    const DcState& state = dc.State();
    const TEXTMETRICA& tm = font.Metrics();
    if (state.iBkMode == OPAQUE) {
        if (std::optional<std::uint32_t> bk = DeviceColor(dc, state.crBk))
            FillDevice(dc, dc.ToDevice(RECT{x, y, x + Measure(font, text), y + tm.tmHeight}), *bk);
    }
    Pixel color = dc.Resolve(state.crText).value_or(0);
    std::uint32_t value = DeviceValue(dc.Target(), color);
    POINT o = dc.Origin();
    INT pen = x + o.x;
    INT baseline = y + o.y + tm.tmAscent;
    INT underline = baseline + font.UnderlineOffset();
    for (const TextChar& c : text) {
        const Glyph& glyph = font.GetGlyph(c.ch);
        if (!glyph.coverage.empty())
            DrawGlyph(dc, glyph, pen + glyph.iLeft, baseline - glyph.iTop, color);
        if (c.bUnderline || font.Underlined())
            FillDevice(dc, RECT{pen, underline, pen + glyph.iAdvance, underline + 1}, value);
        pen += glyph.iAdvance;
    }
}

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
        std::size_t end = i;
        while (end < line.size() && line[end].ch != U' ')
            ++end;
        while (end < line.size() && line[end].ch == U' ')
            ++end;
        Line word(line.begin() + i, line.begin() + end);
        Line candidate = out.back();
        candidate.insert(candidate.end(), word.begin(), word.end());
        Line trimmed = candidate;
        while (!trimmed.empty() && trimmed.back().ch == U' ')
            trimmed.pop_back();
        if (!out.back().empty() && Measure(font, trimmed) > width) {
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
    if (pszFaceName)
        std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL TextOutA(HDC hdc, INT x, INT y, LPCSTR lpString, INT c) {
    DeviceContext* dc = GetDc(hdc);
    std::string_view text;
    if (!dc || c < 0 || !ReadText(lpString, c, &text))
        return FALSE;
    RealFont* font = FontOf(*dc);
    if (!font)
        return FALSE;
    DrawLine(*dc, *font, x, y, ApplyPrefixes(Decode(text), false));
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, INT c, SIZE* psizl) {
    DeviceContext* dc = GetDc(hdc);
    std::string_view text;
    if (!dc || !psizl || c < 0 || !ReadText(lpString, c, &text))
        return FALSE;
    RealFont* font = FontOf(*dc);
    if (!font)
        return FALSE;
    *psizl = SIZE{Measure(*font, ApplyPrefixes(Decode(text), false)), font->Metrics().tmHeight};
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
    bool single = format & DT_SINGLELINE;
    std::vector<Line> lines;
    for (Line& line : SplitLines(ApplyPrefixes(Decode(text), !(format & DT_NOPREFIX)), single)) {
        if (!(format & DT_WORDBREAK) || single) {
            lines.push_back(std::move(line));
            continue;
        }
        for (Line& part : WrapLine(*font, line, lprc->right - lprc->left))
            lines.push_back(std::move(part));
    }
    INT lineHeight = font->Metrics().tmHeight;
    INT height = lineHeight * static_cast<INT>(lines.size());
    if (format & DT_CALCRECT) {
        INT width = 0;
        for (const Line& line : lines)
            width = std::max(width, Measure(*font, line));
        lprc->right = lprc->left + width;
        lprc->bottom = lprc->top + height;
        return height;
    }
    INT top = lprc->top;
    if (single && (format & DT_VCENTER))
        top += (lprc->bottom - lprc->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = lprc->bottom - lineHeight;
    INT saved = dc->Save();
    if (!(format & DT_NOCLIP))
        IntersectClipRect(hdc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        INT room = lprc->right - lprc->left - Measure(*font, lines[i]);
        INT x = lprc->left + ((format & DT_CENTER) ? room / 2 : (format & DT_RIGHT) ? room : 0);
        DrawLine(*dc, *font, x, top + static_cast<INT>(i) * lineHeight, lines[i]);
    }
    dc->Restore(saved);
    return single && (format & (DT_VCENTER | DT_BOTTOM)) ? top + lineHeight - lprc->top : height;
}
