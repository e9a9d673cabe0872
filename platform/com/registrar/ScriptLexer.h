// Splits a registration script into tokens. Words run up to white space, "=", a quote
// or a closing brace that closes nothing inside the word, so "{GUID}" is one word; a
// brace standing alone opens or closes a block.
#pragma once

#include <string>
#include <string_view>

namespace gyro::registrar {

enum class TokenKind { End, Open, Close, Equals, Word, Quoted, Error };

struct ScriptToken {
    TokenKind kind = TokenKind::End;
    // As written: a word, or the inside of a quoted string (doubled quotes kept).
    std::string_view raw;
    int iLine = 1;
};

class CScriptLexer {
public:
    explicit CScriptLexer(std::string_view text) : m_text(text) {}

    ScriptToken Next();
    const ScriptToken& Peek();

private:
    ScriptToken Scan();
    ScriptToken ScanQuoted();
    ScriptToken ScanWord();
    void SkipSpace();
    bool AtDelimiter(std::size_t pos) const;
    ScriptToken Make(TokenKind kind, std::size_t begin, std::size_t end) const;

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_iLine = 1;
    bool m_bPeeked = false;
    ScriptToken m_peeked;
};

bool IsScriptSpace(char c);

} // namespace gyro::registrar
