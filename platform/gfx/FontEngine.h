// Fonts realised at a pixel size through fontconfig and FreeType, with a glyph cache
// per realised font.
#pragma once

#include "platform/gfx/GdiTypes.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gyro::gfx {

struct Glyph {
    INT iAdvance = 0;
    INT iLeft = 0; // from the pen position to the image's left column
    INT iTop = 0;  // from the baseline up to the image's top row
    INT iWidth = 0;
    INT iHeight = 0;
    std::vector<BYTE> coverage; // iWidth × iHeight, 0 (none) to 255 (full)
};

class RealFont {
public:
    struct Face;

    RealFont(std::unique_ptr<Face> face, const LOGFONTA& lf, INT iEmPixels);
    ~RealFont();
    RealFont(const RealFont&) = delete;
    RealFont& operator=(const RealFont&) = delete;

    const Glyph& GetGlyph(char32_t ch);
    const TEXTMETRICA& Metrics() const { return m_metrics; }
    bool Underlined() const { return m_bUnderline; }
    // Rows below the baseline where the underline is drawn.
    INT UnderlineOffset() const { return m_iUnderlineOffset; }

private:
    void ComputeMetrics(const LOGFONTA& lf);

    std::unique_ptr<Face> m_face;
    INT m_iEmPixels;
    bool m_bUnderline;
    INT m_iUnderlineOffset = 1;
    TEXTMETRICA m_metrics;
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

class FontEngine {
public:
    static FontEngine& Instance();
    ~FontEngine();

    // Null when no font file can be found or opened.
    RealFont* Realize(const LOGFONTA& lf);

private:
    FontEngine();
    std::string FindFile(const LOGFONTA& lf, INT* piIndex);
    RealFont* Open(const LOGFONTA& lf);

    struct Library;
    std::unique_ptr<Library> m_library;
    std::unordered_map<std::string, std::unique_ptr<RealFont>> m_fonts; // by file and size
    std::unordered_map<std::string, RealFont*> m_requests;              // by request
};

} // namespace gyro::gfx
