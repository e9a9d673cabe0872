// Splits a resource script into tokens: names, numbers, quoted texts and punctuation,
// skipping blanks and comments. BEGIN and END read as braces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct Token {
    enum class Kind { Name, Number, Text, Punct, End };

    Kind kind = Kind::End;
    std::string text;       // the name, the unescaped text, or the punctuation character
    std::int64_t value = 0; // a number's value
    int line = 0;
};

class Lexer {
public:
    Lexer(std::string strFile, const std::string& strSource);

    const Token& Peek() const { return m_tokens[m_next]; }
    Token Next();
    const std::string& File() const { return m_strFile; }

    // Fail unless the next token is this punctuation or (case-insensitively) this name.
    void Expect(const std::string& strPunct);
    bool Accept(const std::string& strPunctOrName);
    std::string ExpectName();
    std::int64_t ExpectNumber();
    std::string ExpectText();
    [[noreturn]] void Fail(const std::string& strMessage) const;

private:
    void Tokenize(const std::string& strSource);

    std::string m_strFile;
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
};

bool SameName(const std::string& a, const std::string& b);

} // namespace rescomp
