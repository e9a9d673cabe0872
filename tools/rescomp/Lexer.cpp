/*
 * Turns the whole script into tokens when a Lexer is built, then hands them out one at a time. The
 * scanner walks the source once, counting lines, and closes its list with an End token that the
 * read position does not move beyond, so peeking stays valid. Parsing works by looking at the next
 * token and consuming it if it fits. Scanning errors surface in the constructor and syntax errors
 * later, both as ScriptError.
 */
#include "Lexer.h"

#include "ScriptError.h"

#include <cctype>

namespace rescomp {

namespace {

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Keeps references to the file name and the source, so both must outlive Run. m_pos is the next
// unread character and m_line its line, counted from 1.
class Scanner {
public:
    Scanner(const std::string& strFile, const std::string& strSource)
        : m_strFile(strFile), m_src(strSource) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        // Blanks are skipped before the size test, so trailing spaces or comments never reach
        // Scan, which needs a character to look at.
        for (SkipBlanks(); m_pos < m_src.size(); SkipBlanks())
            tokens.push_back(Scan());
        tokens.push_back(Token{Token::Kind::End, "end of file", 0, m_line});
        return tokens;
    }

private:
    // Gives '\0' past the end, so callers can look ahead without a bounds check; loops that wait
    // for a closing character must still test m_pos.
    char At(std::size_t offset = 0) const {
        return m_pos + offset < m_src.size() ? m_src[m_pos + offset] : '\0';
    }

    void SkipBlanks() {
        while (m_pos < m_src.size()) {
            if (At() == '\n') {
                ++m_line;
                ++m_pos;
            } else if (std::isspace(static_cast<unsigned char>(At()))) {
                ++m_pos;
            } else if (At() == '/' && At(1) == '/') {
                while (m_pos < m_src.size() && At() != '\n')
                    ++m_pos;
            } else if (At() == '/' && At(1) == '*') {
                SkipBlockComment();
            } else {
                return;
            }
        }
    }

    // Comments do not nest. An unclosed one is reported at the line where it opened, not at the
    // end of the file.
    void SkipBlockComment() {
        const int iStart = m_line;
        for (m_pos += 2; !(At() == '*' && At(1) == '/'); ++m_pos) {
            if (m_pos >= m_src.size())
                throw ScriptError(m_strFile, iStart, "unterminated comment");
            if (At() == '\n')
                ++m_line;
        }
        m_pos += 2;
    }

    Token Scan() {
        const char c = At();
        if (c == '"')
            return ScanText();
        if (std::isdigit(static_cast<unsigned char>(c)))
            return ScanNumber();
        if (IsNameStart(c))
            return ScanName();
        if (std::string(",|{}-()").find(c) != std::string::npos) {
            ++m_pos;
            return Token{Token::Kind::Punct, std::string(1, c), 0, m_line};
        }
        throw ScriptError(m_strFile, m_line, std::string("unexpected character '") + c + "'");
    }

    Token ScanName() {
        const std::size_t start = m_pos;
        while (IsNameChar(At()))
            ++m_pos;
        std::string strName = m_src.substr(start, m_pos - start);
        // BEGIN and END match in any case. In quotes they stay ordinary text, because ScanText
        // reads those.
        if (SameName(strName, "BEGIN"))
            return Token{Token::Kind::Punct, "{", 0, m_line};
        if (SameName(strName, "END"))
            return Token{Token::Kind::Punct, "}", 0, m_line};
        return Token{Token::Kind::Name, strName, 0, m_line};
    }

    // Builds the value digit by digit: 0x1F gives 1 * 16 + 15 = 31. A leading zero does not mean
    // octal, so 010 is ten.
    Token ScanNumber() {
        const std::size_t start = m_pos;
        const bool bHex = At() == '0' && (At(1) == 'x' || At(1) == 'X');
        if (bHex)
            m_pos += 2;
        std::uint64_t value = 0;
        const std::size_t digits = m_pos;
        for (; std::isxdigit(static_cast<unsigned char>(At())); ++m_pos) {
            const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(At())));
            // A hex letter ends a decimal number; in 12ab the check after the loop then rejects
            // the a.
            if (!bHex && !std::isdigit(static_cast<unsigned char>(d)))
                break;
            value = value * (bHex ? 16 : 10) +
                    (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10);
            // Tested after each digit, so the value stays within 32 bits and the next
            // multiplication cannot overflow 64.
            if (value > 0xFFFFFFFFull)
                throw ScriptError(m_strFile, m_line, "number too large");
        }
        // Refuses 0x without digits and a number that runs straight into a name, such as 12px.
        if (m_pos == digits || IsNameChar(At()))
            throw ScriptError(m_strFile, m_line,
                              "malformed number '" + m_src.substr(start, m_pos - start + 1) + "'");
        return Token{Token::Kind::Number, m_src.substr(start, m_pos - start),
                     static_cast<std::int64_t>(value), m_line};
    }

    Token ScanText() {
        const int iStart = m_line;
        std::string strText;
        for (++m_pos; At() != '"'; ++m_pos) {
            if (m_pos >= m_src.size() || At() == '\n')
                throw ScriptError(m_strFile, iStart, "unterminated text");
            if (At() != '\\') {
                strText += At();
                continue;
            }
            ++m_pos;
            switch (At()) {
            case 'n':
                strText += '\n';
                break;
            case 't':
                strText += '\t';
                break;
            case '\\':
                strText += '\\';
                break;
            case '"':
                strText += '"';
                break;
            default:
                throw ScriptError(m_strFile, m_line,
                                  std::string("unknown escape '\\") + At() + "'");
            }
        }
        ++m_pos;
        return Token{Token::Kind::Text, strText, 0, iStart};
    }

    const std::string& m_strFile;
    const std::string& m_src;
    std::size_t m_pos = 0;
    int m_line = 1;
};

std::string Describe(const Token& token) {
    switch (token.kind) {
    case Token::Kind::Text:
        return "text \"" + token.text + "\"";
    case Token::Kind::End:
        return "end of file";
    default:
        return "'" + token.text + "'";
    }
}

} // namespace

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

Lexer::Lexer(std::string strFile, const std::string& strSource) : m_strFile(std::move(strFile)) {
    m_tokens = Scanner(m_strFile, strSource).Run();
}

// Stays on End once there, so further calls return End again and Peek remains in range.
Token Lexer::Next() {
    Token token = m_tokens[m_next];
    if (token.kind != Token::Kind::End)
        ++m_next;
    return token;
}

// Reports the line of the next unread token, so a caller that wants the offending token's line
// must fail before consuming it.
void Lexer::Fail(const std::string& strMessage) const {
    throw ScriptError(m_strFile, Peek().line, strMessage);
}

bool Lexer::Accept(const std::string& strPunctOrName) {
    const Token& token = Peek();
    // Punctuation must match exactly, names in any case. A quoted text does not match, so "POPUP"
    // in quotes is no keyword.
    const bool bMatch = (token.kind == Token::Kind::Punct && token.text == strPunctOrName) ||
                        (token.kind == Token::Kind::Name && SameName(token.text, strPunctOrName));
    if (bMatch)
        Next();
    return bMatch;
}

void Lexer::Expect(const std::string& strPunct) {
    if (!Accept(strPunct))
        Fail("expected '" + strPunct + "', found " + Describe(Peek()));
}

std::string Lexer::ExpectName() {
    if (Peek().kind != Token::Kind::Name)
        Fail("expected a name, found " + Describe(Peek()));
    return Next().text;
}

std::int64_t Lexer::ExpectNumber() {
    // The scanner delivers -5 as two tokens, joined here. Results range from -4294967295 to
    // 4294967295, hence the 64-bit type.
    const bool bNegative = Accept("-");
    if (Peek().kind != Token::Kind::Number)
        Fail("expected a number, found " + Describe(Peek()));
    const std::int64_t value = Next().value;
    return bNegative ? -value : value;
}

std::string Lexer::ExpectText() {
    if (Peek().kind != Token::Kind::Text)
        Fail("expected a quoted text, found " + Describe(Peek()));
    return Next().text;
}

} // namespace rescomp
