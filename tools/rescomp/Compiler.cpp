/*
 * Turns a resource script into a list of typed byte blocks. CompileScript loads the text, gives it
 * to a Lexer and lets ScriptCompiler::Run consume statements to the end. Each statement is an id
 * and a type word followed by a body that a handler parses, ending in a call to Add; string tables
 * have no id of their own and add one resource per entry. The handlers share the lexer's position,
 * the line of the current statement and the output script. A fault throws, so a caller gets a
 * complete script or none.
 */
#include "Compiler.h"

#include "ByteWriter.h"
#include "ImageArt.h"
#include "ScriptCompiler.h"
#include "ScriptError.h"
#include "StyleNames.h"

#include <fstream>
#include <sstream>

namespace rescomp {

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings and the content of binary resources exactly as stored. An empty
// file succeeds with empty text; a file that cannot be opened gives false and leaves the output
// untouched.
bool ReadFile(const fs::path& path, std::string* pText) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    *pText = text.str();
    return !in.bad();
}

std::string Upper(std::string strText) {
    // The cast matters for bytes above 127: as a negative char they would be undefined input for
    // toupper.
    for (char& c : strText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return strText;
}

} // namespace

CompiledScript CompileScript(const std::string& strPath) {
    std::error_code ec;
    // The full path fixes the folder that included files are resolved against, while error
    // messages keep the path as the caller wrote it.
    const fs::path path = fs::absolute(strPath, ec).lexically_normal();
    std::string strSource;
    if (ec || !ReadFile(path, &strSource))
        throw ScriptError(strPath, 0, "cannot read the script");
    CompiledScript script;
    // The script has to be entered before Run, because ReadIncluded appends the other files behind
    // it.
    script.files.push_back(path.string());
    Lexer lexer(strPath, strSource);
    ScriptCompiler(lexer, path.parent_path(), &script).Run();
    return script;
}

void ScriptCompiler::Run() {
    while (m_lexer.Peek().kind != Token::Kind::End)
        Statement();
}

void ScriptCompiler::Statement() {
    // Kept for Add, which runs after the body has been read and must still report the line where
    // the statement began.
    m_iLine = m_lexer.Peek().line;
    if (m_lexer.Accept("STRINGTABLE"))
        return StringTable();
    const std::uint32_t id = Id();
    // Upper case makes the type word case-insensitive. A word with no branch of its own is not
    // rejected here: File accepts it as a type if a quoted file name follows.
    const std::string strType = Upper(m_lexer.ExpectName());
    if (strType == "MENU")
        Menu(id);
    else if (strType == "TOOLBAR")
        Toolbar(id);
    else if (strType == "DIALOG" || strType == "DIALOGEX")
        Dialog(id, strType == "DIALOGEX");
    else if (strType == "DATA")
        Data(id);
    else if (strType == "BITMAP" || strType == "CURSOR")
        Image(id, strType);
    else if (strType == "STRING")
        m_lexer.Fail("strings belong in a STRINGTABLE");
    else
        File(id, strType);
}

void ScriptCompiler::StringTable() {
    m_lexer.Expect("{");
    while (!m_lexer.Accept("}")) {
        // Moved on for each entry, so that a duplicate string is reported at its own line and not
        // at the start of the table.
        m_iLine = m_lexer.Peek().line;
        const std::uint32_t id = Id();
        m_lexer.Accept(",");
        // The text is stored as bare bytes, without a count or terminator; the size of the
        // resource is its length.
        Add("STRING", id, [&] {
            const std::string strText = Text();
            return std::vector<std::uint8_t>(strText.begin(), strText.end());
        }());
    }
}

// Writes width, height and button count as 16-bit fields, then a 32-bit id for each button, with 0
// for a separator. One button and one separator thus take 6 + 8 = 14 bytes.
void ScriptCompiler::Toolbar(std::uint32_t id) {
    ByteWriter out;
    const std::int16_t cx = Coordinate(true);
    m_lexer.Expect(",");
    const std::int16_t cy = Coordinate(true);
    if (cx == 0 || cy == 0)
        m_lexer.Fail("toolbar buttons need a size");
    std::vector<std::uint32_t> buttons;
    m_lexer.Expect("{");
    while (!m_lexer.Accept("}")) {
        if (m_lexer.Accept("SEPARATOR"))
            buttons.push_back(0);
        else if (m_lexer.Accept("BUTTON"))
            buttons.push_back(Id());
        else
            m_lexer.Fail("expected BUTTON or SEPARATOR");
    }
    // The count is stored in 16 bits, and a larger one would lose its high part without notice.
    if (buttons.size() > 0xFFFF)
        m_lexer.Fail("too many toolbar buttons");
    out.U16(static_cast<std::uint32_t>(cx));
    out.U16(static_cast<std::uint32_t>(cy));
    out.U16(static_cast<std::uint32_t>(buttons.size()));
    for (std::uint32_t button : buttons)
        out.U32(button);
    Add("TOOLBAR", id, out.Take());
}

// The word after DATA becomes the resource's type. Texts and numbers may be mixed and the commas
// are optional: \"AB\" 0, 255 gives the bytes 41 42 00 FF in hex.
void ScriptCompiler::Data(std::uint32_t id) {
    const std::string strType = Upper(m_lexer.ExpectName());
    std::vector<std::uint8_t> bytes;
    m_lexer.Expect("{");
    while (!m_lexer.Accept("}")) {
        if (m_lexer.Peek().kind == Token::Kind::Text) {
            const std::string strText = m_lexer.ExpectText();
            bytes.insert(bytes.end(), strText.begin(), strText.end());
        } else {
            const std::int64_t value = m_lexer.ExpectNumber();
            if (value < 0 || value > 255)
                m_lexer.Fail("a data byte lies between 0 and 255");
            bytes.push_back(static_cast<std::uint8_t>(value));
        }
        m_lexer.Accept(",");
    }
    Add(strType, id, std::move(bytes));
}

void ScriptCompiler::Image(std::uint32_t id, const std::string& strType) {
    std::string strPath;
    // The path is filled in before the art is compiled, so faults in the drawing name the
    // drawing's file and not the script.
    const std::string strText = ReadIncluded(m_lexer.ExpectText(), &strPath);
    Add(strType, id,
        strType == "CURSOR" ? CompileCursorArt(strPath, strText)
                            : CompileBitmapArt(strPath, strText));
}

void ScriptCompiler::File(std::uint32_t id, const std::string& strType) {
    // A misspelt statement word ends up here as well, which is why the message mentions both
    // readings.
    if (m_lexer.Peek().kind != Token::Kind::Text)
        m_lexer.Fail("unknown statement " + strType + " (a resource of this type takes a file)");
    std::string strPath;
    const std::string strText = ReadIncluded(m_lexer.ExpectText(), &strPath);
    Add(strType, id, std::vector<std::uint8_t>(strText.begin(), strText.end()));
}

// Names are relative to the script's folder; an absolute name replaces it. The file is recorded
// only after a successful read, and one used twice is listed twice.
std::string ScriptCompiler::ReadIncluded(const std::string& strName, std::string* pPath) {
    const fs::path path = (m_folder / strName).lexically_normal();
    std::string strText;
    if (!ReadFile(path, &strText))
        m_lexer.Fail("cannot read '" + path.string() + "'");
    *pPath = path.string();
    m_pOut->files.push_back(*pPath);
    return strText;
}

// A minimum of -1, as DialogControl passes, lets -1 through as 0xFFFFFFFF, and that caller casts
// it back to a signed value.
std::uint32_t ScriptCompiler::Id(std::int64_t iMin) {
    const std::int64_t value = m_lexer.ExpectNumber();
    if (value < iMin || value > 0xFFFF)
        m_lexer.Fail("an id lies between " + std::to_string(iMin) + " and 65535");
    return static_cast<std::uint32_t>(value);
}

// Both ranges fit 16 signed bits, so the cast loses nothing, and a size is never negative when a
// caller widens it to unsigned.
std::int16_t ScriptCompiler::Coordinate(bool bSize) {
    const std::int64_t value = m_lexer.ExpectNumber();
    if (value < (bSize ? 0 : -32768) || value > 32767)
        m_lexer.Fail(bSize ? "a size lies between 0 and 32767"
                           : "a position lies between -32768 and 32767");
    return static_cast<std::int16_t>(value);
}

// Terms are only ever added: 0x10 | 0x03 gives 0x13, and no term can clear a bit set by another.
std::uint32_t ScriptCompiler::Style() {
    std::uint32_t bits = StyleTerm();
    while (m_lexer.Accept("|"))
        bits |= StyleTerm();
    return bits;
}

std::uint32_t ScriptCompiler::StyleTerm() {
    if (m_lexer.Peek().kind == Token::Kind::Number)
        return static_cast<std::uint32_t>(m_lexer.ExpectNumber());
    // The token is only peeked at until its value is known, so the error can still quote it; Next
    // consumes it afterwards.
    const std::string strName = m_lexer.Peek().kind == Token::Kind::Name ? m_lexer.Peek().text : "";
    const std::optional<std::uint32_t> bits = StyleValue(strName);
    if (!bits)
        m_lexer.Fail("expected style bits, found '" + m_lexer.Peek().text + "'");
    m_lexer.Next();
    return *bits;
}

std::string ScriptCompiler::Text() {
    std::string strText = m_lexer.ExpectText();
    // This is the largest length that the 16-bit count in ByteWriter::Text can hold.
    if (strText.size() > 0xFFFF)
        m_lexer.Fail("text longer than 65535 bytes");
    return strText;
}

void ScriptCompiler::Add(const std::string& strType, std::uint32_t id,
                         std::vector<std::uint8_t> bytes) {
    // Type and id together form the key: MENU 5 and DIALOG 5 can exist side by side, but a second
    // MENU 5 throws.
    for (const Resource& resource : m_pOut->resources) {
        if (resource.type == strType && resource.id == id)
            throw ScriptError(m_lexer.File(), m_iLine,
                              strType + " " + std::to_string(id) + " is defined twice");
    }
    m_pOut->resources.push_back(Resource{strType, id, std::move(bytes)});
}

} // namespace rescomp
