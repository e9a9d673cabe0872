// The statements of a resource script, each compiled into one resource (the string
// table into one per string).
//
//   STRINGTABLE { id "text" ... }
//   id MENU { POPUP "text" { MENUITEM "text", id  MENUITEM SEPARATOR ... } }
//   id TOOLBAR cx, cy { BUTTON id  SEPARATOR ... }
//   id BITMAP "file"            id CURSOR "file"          (text art, see ImageArt.h)
//   id DIALOG x, y, cx, cy      (or DIALOGEX, which also names weight, italic, charset)
//       STYLE bits  EXSTYLE bits  CAPTION "text"  FONT size, "name"[, weight, italic, charset]
//       { CONTROL "text", id, "class", style, x, y, cx, cy[, extended style] ... }
//   id DATA type { byte or "text", ... }   raw bytes of any type, e.g. for test modules
//   id type "file"                          a file included verbatim (REGISTRY, TYPELIB)
//
// BEGIN and END may stand for the braces; style bits are numbers and names joined by '|';
// file names are relative to the script's folder.
#pragma once

#include "Compiler.h"
#include "Lexer.h"

#include <array>
#include <filesystem>
#include <set>

namespace rescomp {

class ByteWriter;
struct DialogHeader;
using Frame = std::array<std::int16_t, 4>; // x, y, cx, cy

class ScriptCompiler {
public:
    ScriptCompiler(Lexer& lexer, std::filesystem::path folder, CompiledScript* pOut)
        : m_lexer(lexer), m_folder(std::move(folder)), m_pOut(pOut) {}

    void Run();

private:
    void Statement();
    void StringTable();
    void Menu(std::uint32_t id);
    void MenuItems(ByteWriter& out, int iDepth);
    void Toolbar(std::uint32_t id);
    void Dialog(std::uint32_t id, bool bExtended);
    void DialogOption(DialogHeader* pHeader);
    void DialogFont(DialogHeader* pHeader);
    void DialogControls(ByteWriter& out);
    void DialogControl(ByteWriter& out, std::set<std::int64_t>* pIds);
    Frame ReadFrame(bool bFirstComma);
    void Data(std::uint32_t id);
    void Image(std::uint32_t id, const std::string& strType);
    void File(std::uint32_t id, const std::string& strType);

    std::uint32_t Id(std::int64_t iMin = 1);
    std::int16_t Coordinate(bool bSize);
    std::uint32_t Style();
    std::uint32_t StyleTerm();
    std::string Text();
    std::string ReadIncluded(const std::string& strName, std::string* pPath);
    void Add(const std::string& strType, std::uint32_t id, std::vector<std::uint8_t> bytes);

    Lexer& m_lexer;
    std::filesystem::path m_folder;
    CompiledScript* m_pOut;
    int m_iLine = 0; // where the statement being compiled starts
};

} // namespace rescomp
