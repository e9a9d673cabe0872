#include "ByteWriter.h"
#include "ScriptCompiler.h"
#include "ScriptError.h"
#include "platform/module/ResourceFormat.h"

#include <set>

namespace rescomp {

namespace {

struct DialogHeader {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string caption;
    std::string fontName;
    std::uint32_t pointSize = 0;
    std::uint32_t weight = 0;
    std::uint32_t italic = 0;
    std::uint32_t charSet = 1;
};

} // namespace

void ScriptCompiler::Dialog(std::uint32_t id, bool bExtended) {
    ByteWriter out;
    out.U8(bExtended ? 1 : 0);
    std::int16_t frame[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            m_lexer.Expect(",");
        frame[i] = Coordinate(i >= 2);
    }
    DialogHeader header;
    bool bFont = false;
    while (m_lexer.Peek().kind == Token::Kind::Name) {
        if (m_lexer.Accept("STYLE")) {
            header.style = Style();
        } else if (m_lexer.Accept("EXSTYLE")) {
            header.exStyle = Style();
        } else if (m_lexer.Accept("CAPTION")) {
            header.caption = Text();
        } else if (m_lexer.Accept("FONT")) {
            bFont = true;
            header.pointSize = static_cast<std::uint32_t>(Coordinate(true));
            m_lexer.Expect(",");
            header.fontName = Text();
            if (bExtended && m_lexer.Accept(",")) {
                header.weight = static_cast<std::uint32_t>(Coordinate(true));
                m_lexer.Expect(",");
                header.italic = static_cast<std::uint32_t>(Coordinate(true));
                m_lexer.Expect(",");
                header.charSet = static_cast<std::uint32_t>(Coordinate(true));
                if (header.italic > 1 || header.charSet > 255)
                    m_lexer.Fail("italic is 0 or 1, the character set at most 255");
            }
            if (header.fontName.empty() || header.pointSize == 0)
                m_lexer.Fail("a font needs a name and a point size");
        } else {
            m_lexer.Fail("expected STYLE, EXSTYLE, CAPTION, FONT or '{'");
        }
    }
    if (bFont)
        header.style |= gyro::res::DS_SETFONT;
    else if (header.style & gyro::res::DS_SETFONT)
        throw ScriptError(m_lexer.File(), m_iLine, "DS_SETFONT without a FONT");
    out.U32(header.style);
    out.U32(header.exStyle);
    for (std::int16_t value : frame)
        out.I16(value);
    out.Text(header.caption);
    out.Text(header.fontName);
    out.U16(header.pointSize);
    out.U16(header.weight);
    out.U8(header.italic);
    out.U8(header.charSet);
    DialogControls(out);
    Add("DIALOG", id, out.Take());
}

void ScriptCompiler::DialogControls(ByteWriter& out) {
    ByteWriter items;
    std::uint32_t nCount = 0;
    std::set<std::int64_t> ids;
    m_lexer.Expect("{");
    for (; !m_lexer.Accept("}"); ++nCount) {
        const int iLine = m_lexer.Peek().line;
        m_lexer.Expect("CONTROL");
        const std::string strText = Text();
        m_lexer.Expect(",");
        const std::int64_t id = static_cast<std::int32_t>(Id(-1));
        if (id == 0)
            m_lexer.Fail("a control id is -1 (none) or positive");
        if (id != -1 && !ids.insert(id).second)
            throw ScriptError(m_lexer.File(), iLine,
                              "control id " + std::to_string(id) + " is used twice");
        m_lexer.Expect(",");
        const std::string strClass = Text();
        if (strClass.empty())
            m_lexer.Fail("a control needs a class name");
        m_lexer.Expect(",");
        const std::uint32_t style = Style();
        items.Text(strClass);
        items.Text(strText);
        items.I32(static_cast<std::int32_t>(id));
        items.U32(style);
        std::int16_t frame[4];
        for (int i = 0; i < 4; ++i) {
            m_lexer.Expect(",");
            frame[i] = Coordinate(i >= 2);
        }
        items.U32(m_lexer.Accept(",") ? Style() : 0);
        for (std::int16_t value : frame)
            items.I16(value);
    }
    if (nCount > 0xFFFF)
        m_lexer.Fail("too many controls");
    out.U16(nCount);
    out.Bytes(items.Take());
}

} // namespace rescomp
