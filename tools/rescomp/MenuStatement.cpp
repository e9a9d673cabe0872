/*
 * Compiles a MENU statement into nested item lists, recursing for each popup. A list is a 16-bit
 * count followed by its items, each led by its kind: a command adds its text and id, a popup its
 * text and a list of its own, a separator nothing.
 */
#include "ByteWriter.h"
#include "ScriptCompiler.h"
#include "platform/module/ResourceFormat.h"

namespace rescomp {

using gyro::res::MenuKind;

void ScriptCompiler::Menu(std::uint32_t id) {
    ByteWriter out;
    MenuItems(out, 1);
    Add("MENU", id, out.Take());
}

void ScriptCompiler::MenuItems(ByteWriter& out, int iDepth) {
    if (iDepth > gyro::res::MAX_MENU_DEPTH)
        m_lexer.Fail("menus nest too deep");
    // Items collect in their own buffer because the count goes before them and is known only at
    // the closing brace.
    ByteWriter items;
    std::uint32_t nCount = 0;
    m_lexer.Expect("{");
    for (; !m_lexer.Accept("}"); ++nCount) {
        if (m_lexer.Accept("POPUP")) {
            items.U8(static_cast<std::uint32_t>(MenuKind::Popup));
            items.Text(Text());
            MenuItems(items, iDepth + 1);
        } else if (m_lexer.Accept("MENUITEM")) {
            if (m_lexer.Accept("SEPARATOR")) {
                items.U8(static_cast<std::uint32_t>(MenuKind::Separator));
                continue;
            }
            items.U8(static_cast<std::uint32_t>(MenuKind::Command));
            items.Text(Text());
            m_lexer.Expect(",");
            items.U32(Id());
        } else {
            m_lexer.Fail("expected POPUP or MENUITEM");
        }
    }
    if (nCount > 0xFFFF)
        m_lexer.Fail("too many menu items");
    out.U16(nCount);
    out.Bytes(items.Take());
}

} // namespace rescomp
