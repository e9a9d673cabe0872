/*
 * Parses a registration script by recursive descent into a tree of root keys, keys and values.
 * ParseBody and ParseKey call each other for nested blocks, while names and value texts go through
 * Expand, which puts in the replacements. A method that fails records its message through Fail and
 * returns false, and callers pass that false straight up. The tree holds its own strings, so it
 * does not depend on the script text afterwards.
 */
#include "ScriptParser.h"

#include "ScriptLexer.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cstdint>

namespace gyro::registrar {

std::string FoldName(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return folded;
}

namespace {

bool IsKeyword(const ScriptToken& token, std::string_view keyword) {
    // The keyword must be passed in lower case. Quoted tokens never match, so a key whose name is
    // a keyword, such as 'Delete' or 'val', can be written in quotes.
    return token.kind == TokenKind::Word && FoldName(token.raw) == keyword;
}

bool HiveOf(const ScriptToken& token, HKEY* phHive) {
    // These two hives are the only ones a script can touch; other root names are refused.
    if (IsKeyword(token, "hkcr") || IsKeyword(token, "hkey_classes_root"))
        *phHive = HKEY_CLASSES_ROOT;
    else if (IsKeyword(token, "hkcu") || IsKeyword(token, "hkey_current_user"))
        *phHive = HKEY_CURRENT_USER;
    else
        return false;
    return true;
}

bool FlagOf(const ScriptToken& token, KeyFlag* pFlag) {
    if (IsKeyword(token, "noremove"))
        *pFlag = KeyFlag::NoRemove;
    else if (IsKeyword(token, "forceremove"))
        *pFlag = KeyFlag::ForceRemove;
    else if (IsKeyword(token, "delete"))
        *pFlag = KeyFlag::Delete;
    else
        return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decimal, or hexadecimal after "0x"; no sign, nothing above 0xFFFFFFFF.
bool ParseDword(std::string_view text, DWORD* pValue) {
    int base = 10;
    // Needs at least one digit after the prefix. A bare "0x" stays decimal and then fails on the
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        // HexDigit also accepts letters, so the comparison with the base is what refuses "1f" as a
        // decimal number.
        if (digit < 0 || digit >= base)
            return false;
        value = value * base + digit;
        // Checked after every digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit sum cannot overflow. "0x1F" gives 1, then 1 * 16 + 15 = 31.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    *pValue = static_cast<DWORD>(value);
    return true;
}

// Pairs of hex digits, with white space allowed between the bytes.
bool ParseBytes(std::string_view text, std::vector<BYTE>* pBytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsScriptSpace(text[i])) {
            ++i;
            continue;
        }
        // Both digits must be adjacent: "01 fF" gives the bytes 1 and 255, while "0 1" and "012"
        // fail. Empty text is valid and gives no bytes.
        if (i + 1 >= text.size() || HexDigit(text[i]) < 0 || HexDigit(text[i + 1]) < 0)
            return false;
        pBytes->push_back(static_cast<BYTE>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
        i += 2;
    }
    return true;
}

// A key name must name a key below its parent, never the parent itself.
bool NamesAKey(std::string_view name) {
    // Refuses both an empty name and one made of backslashes alone. The test must see the expanded
    // name, because a replacement with empty text can leave nothing of a name that was written
    // out.
    return name.find_first_not_of('\\') != std::string_view::npos;
}

class CScriptParser {
public:
    CScriptParser(std::string_view text, const Replacements& replacements)
        : m_lexer(text), m_replacements(replacements) {}

    bool Parse(Script* pScript);
    const std::string& Error() const { return m_strError; }

private:
    bool Fail(const ScriptToken& token, std::string_view message);
    bool ParseRoot(const ScriptToken& token, Script* pScript);
    bool ParseBody(ScriptBody* pBody, int iDepth);
    bool ParseKey(ScriptToken token, ScriptBody* pBody, int iDepth);
    bool ParseNamedValue(ScriptBody* pBody);
    bool ParseName(const ScriptToken& token, std::string* pName);
    bool ParseValue(ScriptValue* pValue);
    bool FillValue(const ScriptToken& token, std::string_view text, ScriptValue* pValue);
    bool Expand(const ScriptToken& token, std::string* pText);
    bool ExpandParameter(const ScriptToken& token, std::string_view raw, std::size_t* pPos,
                         std::string* pText);

    CScriptLexer m_lexer;
    const Replacements& m_replacements;
    // Running total of expanded text over the whole script, not just the current token.
    std::size_t m_expanded = 0;
    std::string m_strError;
};

bool CScriptParser::Fail(const ScriptToken& token, std::string_view message) {
    m_strError = "line " + std::to_string(token.iLine) + ": " + std::string(message);
    return false;
}

bool CScriptParser::Parse(Script* pScript) {
    for (ScriptToken token = m_lexer.Next(); token.kind != TokenKind::End; token = m_lexer.Next()) {
        if (!ParseRoot(token, pScript))
            return false;
    }
    return true;
}

bool CScriptParser::ParseRoot(const ScriptToken& token, Script* pScript) {
    // For an Error token, raw holds the lexer's message instead of script text.
    if (token.kind == TokenKind::Error)
        return Fail(token, token.raw);
    ScriptRoot root;
    if (!HiveOf(token, &root.hHive))
        return Fail(token, "expected a root key (HKCR or HKCU)");
    ScriptToken open = m_lexer.Next();
    if (open.kind != TokenKind::Open)
        return Fail(open, "expected '{' after the root key");
    if (!ParseBody(&root.body, 1))
        return false;
    // A root joins the script only once its whole block has parsed.
    pScript->push_back(std::move(root));
    return true;
}

bool CScriptParser::ParseBody(ScriptBody* pBody, int iDepth) {
    for (;;) {
        ScriptToken token = m_lexer.Next();
        if (token.kind == TokenKind::Close)
            return true;
        if (token.kind == TokenKind::End)
            return Fail(token, "missing '}'");
        // Error tokens and stray symbols also go to ParseKey, where ParseName reports them.
        bool ok = IsKeyword(token, "val") ? ParseNamedValue(pBody) : ParseKey(token, pBody, iDepth);
        if (!ok)
            return false;
    }
}

bool CScriptParser::ParseKey(ScriptToken token, ScriptBody* pBody, int iDepth) {
    // Keys directly under a root have depth 1. The limit bounds the recursion here and also in the
    // code that later walks the tree.
    if (iDepth > kMaxDepth)
        return Fail(token, "keys nested too deeply");
    ScriptKey key;
    if (FlagOf(token, &key.flag)) {
        token = m_lexer.Next();
        KeyFlag second;
        // Only detects a second flag, which is refused; its value is not used. A key that is named
        // like a flag must be quoted here as well.
        if (FlagOf(token, &second))
            return Fail(token, "a key takes one flag");
    }
    if (!ParseName(token, &key.strName))
        return false;
    if (!NamesAKey(key.strName))
        return Fail(token, "empty key name");
    // The default value and the block are both optional, so the parser peeks: any other token
    // belongs to the enclosing body and must not be consumed. The value has to come before the
    // block.
    if (m_lexer.Peek().kind == TokenKind::Equals) {
        m_lexer.Next();
        if (!ParseValue(&key.defaultValue.emplace()))
            return false;
    }
    if (m_lexer.Peek().kind == TokenKind::Open) {
        m_lexer.Next();
        if (!ParseBody(&key.body, iDepth + 1))
            return false;
    }
    pBody->children.push_back(std::move(key));
    return true;
}

bool CScriptParser::ParseNamedValue(ScriptBody* pBody) {
    ScriptNamedValue named;
    if (!ParseName(m_lexer.Next(), &named.strName))
        return false;
    ScriptToken equals = m_lexer.Next();
    if (equals.kind != TokenKind::Equals)
        return Fail(equals, "expected '=' after the value name");
    if (!ParseValue(&named.value))
        return false;
    pBody->values.push_back(std::move(named));
    return true;
}

bool CScriptParser::ParseName(const ScriptToken& token, std::string* pName) {
    if (token.kind == TokenKind::Error)
        return Fail(token, token.raw);
    // Symbols such as '=' or a brace, and the end of the text, cannot serve as a name.
    if (token.kind != TokenKind::Word && token.kind != TokenKind::Quoted)
        return Fail(token, "expected a name");
    return Expand(token, pName);
}

bool CScriptParser::ParseValue(ScriptValue* pValue) {
    ScriptToken type = m_lexer.Next();
    if (IsKeyword(type, "s"))
        pValue->dwType = REG_SZ;
    else if (IsKeyword(type, "d"))
        pValue->dwType = REG_DWORD;
    else if (IsKeyword(type, "b"))
        pValue->dwType = REG_BINARY;
    else
        return Fail(type, "expected a value type (s, d or b)");
    // The data is quoted for numbers and bytes too, as in d '42', so a bare word is an error.
    ScriptToken text = m_lexer.Next();
    if (text.kind == TokenKind::Error)
        return Fail(text, text.raw);
    if (text.kind != TokenKind::Quoted)
        return Fail(text, "expected a quoted value");
    std::string expanded;
    if (!Expand(text, &expanded))
        return false;
    return FillValue(text, expanded, pValue);
}

bool CScriptParser::FillValue(const ScriptToken& token, std::string_view text,
                              ScriptValue* pValue) {
    if (pValue->dwType == REG_SZ) {
        pValue->data.assign(text.begin(), text.end());
        // The stored size counts the terminating zero, which string data in the registry is
        // expected to include.
        pValue->data.push_back(0);
        return true;
    }
    if (pValue->dwType == REG_BINARY)
        return ParseBytes(text, &pValue->data) || Fail(token, "not hex bytes");
    DWORD number = 0;
    if (!ParseDword(text, &number))
        return Fail(token, "not a 32-bit number");
    // Lowest byte first, as REG_DWORD is stored: 258 (0x102) becomes 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        pValue->data.push_back(static_cast<BYTE>(number >> (8 * i)));
    return true;
}

// Replacements are made inside a token, so their text is always data, never syntax.
bool CScriptParser::Expand(const ScriptToken& token, std::string* pText) {
    std::string_view raw = token.raw;
    bool quoted = token.kind == TokenKind::Quoted;
    pText->clear();
    for (std::size_t pos = 0; pos < raw.size(); ++pos) {
        char c = raw[pos];
        if (c == '%') {
            if (!ExpandParameter(token, raw, &pos, pText))
                return false;
            continue;
        }
        // The lexer kept both characters of a doubled quote; one is written and the other skipped,
        // so it''s becomes it's.
        if (quoted && c == '\'')
            ++pos;
        pText->push_back(c);
    }
    m_expanded += pText->size();
    // Many small tokens could each pass the limit in ExpandParameter, so the sum is tested as
    // well.
    return m_expanded <= kMaxExpandedSize || Fail(token, "replacements make the script too large");
}

bool CScriptParser::ExpandParameter(const ScriptToken& token, std::string_view raw,
                                    std::size_t* pPos, std::string* pText) {
    // On entry the position is at the opening percent sign. It is left on the closing one, and the
    // loop in Expand then steps past it.
    std::size_t end = raw.find('%', *pPos + 1);
    if (end == std::string_view::npos)
        return Fail(token, "unterminated replacement parameter");
    std::string_view name = raw.substr(*pPos + 1, end - *pPos - 1);
    *pPos = end;
    // Two percent signs in a row stand for one, so 100%% gives 100%.
    if (name.empty()) {
        pText->push_back('%');
        return true;
    }
    auto it = m_replacements.find(FoldName(name));
    if (it == m_replacements.end())
        return Fail(token, "unknown replacement parameter %" + std::string(name) + "%");
    // Tested before appending, so a token that repeats a long replacement stops before the text is
    // built.
    if (pText->size() + it->second.size() > kMaxExpandedSize)
        return Fail(token, "replacements make the script too large");
    // The inserted text is not scanned again, so a percent sign within a replacement stays as it
    // is and replacements cannot nest.
    pText->append(it->second);
    return true;
}

} // namespace

bool ParseScript(std::string_view text, const Replacements& replacements, Script* pScript,
                 std::string* pError) {
    // Both outputs are reset first: an error text from an earlier run does not linger, and the
    // script is left empty on every failure.
    pScript->clear();
    pError->clear();
    if (text.size() > kMaxScriptSize) {
        *pError = "script larger than 1 MiB";
        return false;
    }
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first word and hide
    // the root key.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Names are later handed to the registry as C strings, which a NUL would cut short.
    if (text.find('\0') != std::string_view::npos) {
        *pError = "NUL character in the script";
        return false;
    }
    CScriptParser parser(text, replacements);
    if (parser.Parse(pScript))
        return true;
    *pError = parser.Error();
    // Drops the roots that had parsed before the error, so that a partial script cannot be
    // applied.
    pScript->clear();
    return false;
}

} // namespace gyro::registrar
