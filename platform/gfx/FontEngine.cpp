/*
 * Turns a LOGFONTA into a font with metrics and rendered glyphs: fontconfig picks the file,
 * FreeType opens and rasterises it. Realize() first looks up the request; on a miss Open() finds
 * the file and looks again by file, face index, pixel size and style, so different requests can
 * share one RealFont. m_fonts owns the fonts and m_requests only points into it, so nothing may be
 * erased from m_fonts while those pointers are in use. Glyphs are rendered on first use and kept
 * with their font.
 */
#include "platform/gfx/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace gyro::gfx {

struct FontEngine::Library {
    FT_Library ft = nullptr;
    FcConfig* fc = nullptr; // our own configuration, released with the engine
};

// Owns one FreeType face. It must be destroyed before the FT_Library it came from, which the
// engine's destructor ensures.
struct RealFont::Face {
    FT_Face ft = nullptr;
    ~Face() {
        if (ft)
            FT_Done_Face(ft);
    }
};

namespace {

constexpr const char* kStandIn = "DejaVu Sans";
constexpr INT kDefaultEmPixels = 11;

bool IsStandInName(const char* name) {
    static const char* const kNames[] = {"", "MS Sans Serif", "System", "Helv"};
    for (const char* n : kNames) {
        if (strcasecmp(name, n) == 0)
            return true;
    }
    return false;
}

std::string FaceName(const LOGFONTA& lf) {
    // The length is bounded because a name may fill the whole array without a terminator.
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    return IsStandInName(name.c_str()) ? kStandIn : name;
}

// Font units to pixels, rounded to nearest: 1901 units at 2048 per em and 11 pixels are 10.21, so
// 10. upem must not be zero.
INT Scale(FT_Long units, FT_UShort upem, INT em) {
    return static_cast<INT>(std::lround(static_cast<double>(units) * em / upem));
}

// Asks fontconfig for the best file of a family; false when it offers another family.
bool Match(FcConfig* fc, const std::string& family, const LOGFONTA& lf, std::string* pFile,
           INT* piIndex) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Only two weights are requested: 600 and above asks for bold, anything lower for regular.
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        lf.lfWeight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // fontconfig needs both substitutions done before FcFontMatch().
    FcConfigSubstitute(fc, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fc, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
        // Both strings belong to the match pattern, so they are compared and copied before it is
        // destroyed. The file is stored even when the family differs, which FindFile() relies on
        // for its last resort.
        found = strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0;
        *pFile = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        *piIndex = index;
    }
    if (match)
        FcPatternDestroy(match);
    return found;
}

// A negative height is the em size itself; a positive one is the cell height and is scaled down to
// an em. With ascender 1901, descender -483 and 2048 units per em, height 16 gives 16 * 2048 /
// 2384 = 13.7, so 14. Results stay within 1 to 2048.
INT EmPixels(FT_Face face, LONG lfHeight) {
    if (lfHeight < 0)
        return lfHeight < -2048 ? 2048 : -lfHeight;
    if (lfHeight == 0)
        return kDefaultEmPixels;
    FT_Long cell = face->ascender - face->descender;
    if (cell <= 0)
        return std::min<INT>(lfHeight, 2048);
    double em = static_cast<double>(lfHeight) * face->units_per_EM / cell;
    return std::clamp<INT>(static_cast<INT>(std::lround(em)), 1, 2048);
}

} // namespace

FontEngine& FontEngine::Instance() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() : m_library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&m_library->ft) != 0)
        m_library->ft = nullptr;
    m_library->fc = FcInitLoadConfigAndFonts();
}

FontEngine::~FontEngine() {
    // The fonts go first: FT_Done_FreeType() also frees the library's remaining faces, and ~Face()
    // would then release them a second time.
    m_fonts.clear();
    if (m_library->ft)
        FT_Done_FreeType(m_library->ft);
    if (m_library->fc)
        FcConfigDestroy(m_library->fc);
}

std::string FontEngine::FindFile(const LOGFONTA& lf, INT* piIndex) {
    std::string file;
    FcConfig* fc = m_library->fc;
    if (Match(fc, FaceName(lf), lf, &file, piIndex) || Match(fc, kStandIn, lf, &file, piIndex))
        return file;
    return file; // fontconfig's own choice, when even the stand-in is missing
}

RealFont* FontEngine::Realize(const LOGFONTA& lf) {
    if (!m_library->ft || !m_library->fc)
        return nullptr;
    // The key holds each LOGFONTA field that affects the result; a further field that comes to
    // matter must be added here and to the key in Open(). Replaced names share an entry, because
    // FaceName() runs first.
    std::string request = FaceName(lf) + '#' + std::to_string(lf.lfHeight) + '#' +
                          std::to_string(lf.lfWeight) + (lf.lfUnderline ? "u" : "") +
                          (lf.lfItalic ? "i" : "");
    auto known = m_requests.find(request);
    if (known != m_requests.end())
        return known->second;
    RealFont* real = Open(lf);
    // Failures are not remembered, so the same request is tried again next time.
    if (real)
        m_requests.emplace(std::move(request), real);
    return real;
}

RealFont* FontEngine::Open(const LOGFONTA& lf) {
    INT index = 0;
    std::string file = FindFile(lf, &index);
    if (file.empty())
        return nullptr;
    auto face = std::make_unique<RealFont::Face>();
    if (FT_New_Face(m_library->ft, file.c_str(), index, &face->ft) != 0) {
        face->ft = nullptr;
        return nullptr;
    }
    // The em size depends on the face's own metrics, so the second lookup has to wait until the
    // file is open. With the metrics in the example above, heights -14 and 16 both arrive at 14
    // and share a font; the newly opened face is then released on return.
    INT em = EmPixels(face->ft, lf.lfHeight);
    std::string key = file + '#' + std::to_string(index) + '#' + std::to_string(em) + '#' +
                      std::to_string(lf.lfWeight) + (lf.lfUnderline ? "u" : "") +
                      (lf.lfItalic ? "i" : "");
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it->second.get();
    // The size must be set before the RealFont is built, as its constructor may already render a
    // glyph.
    if (FT_Set_Pixel_Sizes(face->ft, 0, static_cast<FT_UInt>(em)) != 0)
        return nullptr;
    auto font = std::make_unique<RealFont>(std::move(face), lf, em);
    RealFont* real = font.get();
    m_fonts.emplace(std::move(key), std::move(font));
    return real;
}

RealFont::RealFont(std::unique_ptr<Face> face, const LOGFONTA& lf, INT iEmPixels)
    : m_face(std::move(face)), m_iEmPixels(iEmPixels), m_bUnderline(lf.lfUnderline != 0) {
    ComputeMetrics(lf);
}

RealFont::~RealFont() = default;

void RealFont::ComputeMetrics(const LOGFONTA& lf) {
    FT_Face f = m_face->ft;
    // Faces without scalable outlines can report zero units per em, which would make Scale()
    // divide by zero.
    FT_UShort upem = f->units_per_EM ? f->units_per_EM : 2048;
    TEXTMETRICA& tm = m_metrics;
    tm.tmAscent = Scale(f->ascender, upem, m_iEmPixels);
    // FreeType's descender is normally negative, hence the sign change. At 14 pixels, 1901 and
    // -483 give ascent 13 and descent 3, so height 16 and internal leading 2.
    tm.tmDescent = Scale(-f->descender, upem, m_iEmPixels);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - m_iEmPixels);
    tm.tmMaxCharWidth = Scale(f->max_advance_width, upem, m_iEmPixels);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // Without an OS/2 table or a usable average in it, the advance of 'x' stands in.
    tm.tmAveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, upem, m_iEmPixels)
                                                      : GetGlyph('x').iAdvance;
    tm.tmWeight = (f->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_bUnderline ? 1 : 0;
    tm.tmPitchAndFamily = 0x06; // variable pitch, TrueType outlines
    // Keeps the underline below the baseline and, where the descent allows, above the cell's last
    // row: a descent of 3 permits 1 to 2. The inner maximum keeps the upper limit from falling
    // below the lower one, which std::clamp requires.
    if (f->underline_position < 0)
        m_iUnderlineOffset = std::clamp(Scale(-f->underline_position, upem, m_iEmPixels), 1,
                                        std::max<INT>(1, tm.tmDescent - 1));
}

const Glyph& RealFont::GetGlyph(char32_t ch) {
    auto it = m_glyphs.find(ch);
    if (it != m_glyphs.end())
        return it->second;
    // Inserted before loading, so a character that fails to load is cached as an empty glyph with
    // no advance and not tried again. References returned earlier stay valid, because
    // unordered_map does not move its elements when it grows.
    Glyph& glyph = m_glyphs[ch];
    FT_Face f = m_face->ft;
    if (FT_Load_Char(f, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return glyph;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is in 64ths of a pixel; adding 32 rounds it, so 480 (7.5 pixels) becomes 8.
    glyph.iAdvance = static_cast<INT>((slot->advance.x + 32) >> 6);
    glyph.iLeft = slot->bitmap_left;
    glyph.iTop = slot->bitmap_top;
    // A blank character such as a space leaves here with its advance but no image.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0)
        return glyph;
    glyph.iWidth = static_cast<INT>(bm.width);
    glyph.iHeight = static_cast<INT>(bm.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.iWidth) * glyph.iHeight);
    for (INT y = 0; y < glyph.iHeight; ++y) {
        // Source rows may be padded, so they advance by pitch while the copy is packed at iWidth.
        // The copy is needed because the next load overwrites the face's glyph slot.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::copy_n(row, glyph.iWidth, glyph.coverage.begin() + std::ptrdiff_t{y} * glyph.iWidth);
    }
    return glyph;
}

} // namespace gyro::gfx
