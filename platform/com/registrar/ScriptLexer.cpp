/*
 * Turns script text into tokens on demand, with one token of lookahead. Tokens are views into the
 * text, not copies, so the text must outlive them. The line counter moves only while white space
 * or quoted strings are passed, the two places where a line break can occur.
 */
#include "ScriptLexer.h"

namespace gyro::registrar {

bool IsScriptSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

ScriptToken CScriptLexer::Next() {
    if (m_bPeeked) {
        m_bPeeked = false;
        return m_peeked;
    }
    return Scan();
}

const ScriptToken& CScriptLexer::Peek() {
    // Scans once and keeps the token; repeated peeks return the same one until Next takes it.
    if (!m_bPeeked) {
        m_peeked = Scan();
        m_bPeeked = true;
    }
    return m_peeked;
}

void CScriptLexer::SkipSpace() {
    while (m_pos < m_text.size() && IsScriptSpace(m_text[m_pos])) {
        if (m_text[m_pos] == '\n')
            ++m_iLine;
        ++m_pos;
    }
}

bool CScriptLexer::AtDelimiter(std::size_t pos) const {
    // The end of the text counts as a delimiter, so a brace as the last character is still a block
    // brace.
    if (pos >= m_text.size())
        return true;
    char c = m_text[pos];
    return IsScriptSpace(c) || c == '{' || c == '}' || c == '\'' || c == '=';
}

ScriptToken CScriptLexer::Make(TokenKind kind, std::size_t begin, std::size_t end) const {
    return ScriptToken{kind, m_text.substr(begin, end - begin), m_iLine};
}

ScriptToken CScriptLexer::Scan() {
    SkipSpace();
    if (m_pos >= m_text.size())
        return Make(TokenKind::End, m_pos, m_pos);
    std::size_t begin = m_pos;
    switch (m_text[m_pos]) {
    case '{':
        // The next character decides: "{ " opens a block, "{12" starts a word. In "{{12}}" the
        // first brace opens a block, "{12}" is a word and the last brace closes the block.
        if (!AtDelimiter(m_pos + 1))
            return ScanWord();
        ++m_pos;
        return Make(TokenKind::Open, begin, m_pos);
    case '}':
        ++m_pos;
        return Make(TokenKind::Close, begin, m_pos);
    case '=':
        ++m_pos;
        return Make(TokenKind::Equals, begin, m_pos);
    case '\'':
        return ScanQuoted();
    default:
        return ScanWord();
    }
}

ScriptToken CScriptLexer::ScanQuoted() {
    // The string may span lines, so the token reports the line where it began.
    int line = m_iLine;
    std::size_t begin = ++m_pos;
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        // A doubled quote is text, not the end; both characters stay in the token for the parser
        // to reduce.
        if (c == '\'' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
            m_pos += 2;
            continue;
        }
        if (c == '\'') {
            ScriptToken token{TokenKind::Quoted, m_text.substr(begin, m_pos - begin), line};
            ++m_pos;
            return token;
        }
        if (c == '\n')
            ++m_iLine;
        ++m_pos;
    }
    return ScriptToken{TokenKind::Error, "unterminated quoted string", line};
}

ScriptToken CScriptLexer::ScanWord() {
    std::size_t begin = m_pos;
    int depth = 0;
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        // Depth counts the braces opened inside the word, so in "{12}}" the second closing brace
        // is left for the next token.
        if (IsScriptSpace(c) || c == '=' || c == '\'' || (c == '}' && depth == 0))
            break;
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        ++m_pos;
    }
    return Make(TokenKind::Word, begin, m_pos);
}

} // namespace gyro::registrar
