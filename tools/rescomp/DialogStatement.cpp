/*
 * Compiles a DIALOG or DIALOGEX statement into one record: header fields, a control count, then
 * the controls. Dialog reads the frame, collects the options in whatever order they come, and
 * writes the header only when all are known, because FONT also changes the style. The controls go
 * to a buffer of their own, since their count precedes them in the output.
 */
#include "ByteWriter.h"
#include "ScriptCompiler.h"
#include "ScriptError.h"
#include "platform/module/ResourceFormat.h"

namespace rescomp {

// Holds the options until the header is written. Those the script leaves out keep these defaults
// and are written all the same, so the record has the same fields with or without a font.
struct DialogHeader {
    bool bExtended = false;
    bool bFont = false;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string caption;
    std::string fontName;
    std::uint32_t pointSize = 0;
    std::uint32_t weight = 0;
    std::uint32_t italic = 0;
    std::uint32_t charSet = 1;
};

namespace {

void WriteHeader(ByteWriter& out, const DialogHeader& header, const Frame& frame) {
    out.U8(header.bExtended ? 1 : 0);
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
}

} // namespace

void ScriptCompiler::Dialog(std::uint32_t id, bool bExtended) {
    const Frame frame = ReadFrame(false);
    DialogHeader header;
    header.bExtended = bExtended;
    // Options begin with a name, so the first other token ends the loop; DialogControls then
    // insists that it is the opening brace.
    while (m_lexer.Peek().kind == Token::Kind::Name)
        DialogOption(&header);
    // The style bit and the font must agree. This waits until all options are read, because a
    // STYLE after the FONT would overwrite a bit set earlier.
    if (header.bFont)
        header.style |= gyro::res::DS_SETFONT;
    else if (header.style & gyro::res::DS_SETFONT)
        throw ScriptError(m_lexer.File(), m_iLine, "DS_SETFONT without a FONT");
    ByteWriter out;
    WriteHeader(out, header, frame);
    DialogControls(out);
    Add("DIALOG", id, out.Take());
}

// A repeated STYLE, EXSTYLE or CAPTION replaces the earlier value; styles from two lines are not
// combined.
void ScriptCompiler::DialogOption(DialogHeader* pHeader) {
    if (m_lexer.Accept("STYLE"))
        pHeader->style = Style();
    else if (m_lexer.Accept("EXSTYLE"))
        pHeader->exStyle = Style();
    else if (m_lexer.Accept("CAPTION"))
        pHeader->caption = Text();
    else if (m_lexer.Accept("FONT"))
        DialogFont(pHeader);
    else
        m_lexer.Fail("expected STYLE, EXSTYLE, CAPTION, FONT or '{'");
}

void ScriptCompiler::DialogFont(DialogHeader* pHeader) {
    pHeader->bFont = true;
    pHeader->pointSize = static_cast<std::uint32_t>(Coordinate(true));
    m_lexer.Expect(",");
    pHeader->fontName = Text();
    if (pHeader->fontName.empty() || pHeader->pointSize == 0)
        m_lexer.Fail("a font needs a name and a point size");
    // Weight, italic and character set come as a group: after this comma all three are required. A
    // plain DIALOG leaves the comma unread, and it then fails where the brace is expected.
    if (!pHeader->bExtended || !m_lexer.Accept(","))
        return;
    pHeader->weight = static_cast<std::uint32_t>(Coordinate(true));
    m_lexer.Expect(",");
    pHeader->italic = static_cast<std::uint32_t>(Coordinate(true));
    m_lexer.Expect(",");
    pHeader->charSet = static_cast<std::uint32_t>(Coordinate(true));
    if (pHeader->italic > 1 || pHeader->charSet > 255)
        m_lexer.Fail("italic is 0 or 1, the character set at most 255");
}

void ScriptCompiler::DialogControls(ByteWriter& out) {
    ByteWriter items;
    std::set<std::int64_t> ids;
    std::uint32_t nCount = 0;
    m_lexer.Expect("{");
    for (; !m_lexer.Accept("}"); ++nCount)
        DialogControl(items, &ids);
    if (nCount > 0xFFFF)
        m_lexer.Fail("too many controls");
    out.U16(nCount);
    out.Bytes(items.Take());
}

void ScriptCompiler::DialogControl(ByteWriter& out, std::set<std::int64_t>* pIds) {
    const int iLine = m_lexer.Peek().line;
    m_lexer.Expect("CONTROL");
    const std::string strText = Text();
    m_lexer.Expect(",");
    // Id hands back -1 as 0xFFFFFFFF; the cast to 32 signed bits restores -1 before it is widened.
    const std::int64_t id = static_cast<std::int32_t>(Id(-1));
    if (id == 0)
        m_lexer.Fail("a control id is -1 (none) or positive");
    // Several controls may share -1, since it means no id; other ids must be unique within the
    // dialog.
    if (id != -1 && !pIds->insert(id).second)
        throw ScriptError(m_lexer.File(), iLine,
                          "control id " + std::to_string(id) + " is used twice");
    m_lexer.Expect(",");
    const std::string strClass = Text();
    if (strClass.empty())
        m_lexer.Fail("a control needs a class name");
    m_lexer.Expect(",");
    const std::uint32_t style = Style();
    const Frame frame = ReadFrame(true);
    // The stored order differs from the script's: class comes before text here, and the frame,
    // read before the optional extended style, is written after it.
    out.Text(strClass);
    out.Text(strText);
    out.I32(static_cast<std::int32_t>(id));
    out.U32(style);
    out.U32(m_lexer.Accept(",") ? Style() : 0);
    for (std::int16_t value : frame)
        out.I16(value);
}

Frame ScriptCompiler::ReadFrame(bool bFirstComma) {
    Frame frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i > 0 || bFirstComma)
            m_lexer.Expect(",");
        // The first two values are a position and may be negative; the last two are a size and may
        // not.
        frame[i] = Coordinate(i >= 2);
    }
    return frame;
}

} // namespace rescomp
