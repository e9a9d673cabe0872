/*
 * A description is read line by line, one statement to a line: the line is split into tokens, a
 * cursor walks them, and the statement's keyword picks the handler that adds to the library being
 * built. Type blocks stay open across lines until their end statement, and members go to the open
 * block. References between types are checked only after the last line, since a parameter or field
 * may name a type declared further down. Any error is thrown and becomes a message, with the line
 * number where there is one.
 */
#include "TypeLibParser.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>
#include <vector>

namespace gyro::automation {
namespace {

// Errors unwind to ParseTypeLibDescription, which turns them into its result.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked as not returning, so functions such as QuotedString may end in a call to it without a
// return value.
[[noreturn]] void Fail(const std::string& what) {
    throw ParseError(what);
}

enum class TokenKind { Word, Guid, String, Punct };

// The text of a String is without quotes and with escapes resolved; a Guid keeps its braces; a
// Punct is one character.
struct Token {
    TokenKind kind;
    std::string text;
};

// The dot belongs to a word so that a version such as "1.0" arrives as a single token.
// IsIdentifier rules it out again for names.
bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

bool IsIdentifier(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return IsWordChar(c) && c != '.'; });
}

// Works on a view, so the line must outlive the lexer; the tokens own their text and may be kept
// longer.
class Lexer {
public:
    explicit Lexer(std::string_view line) : m_line(line) {}

    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        while (SkipBlanks())
            tokens.push_back(Next());
        return tokens;
    }

private:
    bool SkipBlanks() {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t'))
            ++m_pos;
        // A '#' where a token could start ends the line as a comment. Inside a quoted string it is
        // ordinary text, because QuotedString consumes it.
        return m_pos < m_line.size() && m_line[m_pos] != '#';
    }

    // Expects the position on a non-blank character, which SkipBlanks has just ensured.
    Token Next() {
        char c = m_line[m_pos];
        if (c == '"')
            return {TokenKind::String, QuotedString()};
        if (c == '{')
            return {TokenKind::Guid, Braced()};
        if (std::string_view("()[],:*").find(c) != std::string_view::npos) {
            ++m_pos;
            return {TokenKind::Punct, std::string(1, c)};
        }
        if (!IsWordChar(c))
            Fail("unexpected character");
        std::size_t start = m_pos;
        while (m_pos < m_line.size() && IsWordChar(m_line[m_pos]))
            ++m_pos;
        return {TokenKind::Word, std::string(m_line.substr(start, m_pos - start))};
    }

    std::string QuotedString() {
        std::string text;
        // Starts behind the opening quote and leaves the position behind the closing one. The
        // input "a\"b" with its outer quotes gives the four characters a"b without the backslash,
        // that is, three.
        for (++m_pos; m_pos < m_line.size(); ++m_pos) {
            char c = m_line[m_pos];
            if (c == '"') {
                ++m_pos;
                return text;
            }
            if (c == '\\') {
                // Steps onto the escaped character first and tests for the end before reading it,
                // so a backslash at the end of the line fails cleanly.
                if (++m_pos == m_line.size() || (m_line[m_pos] != '"' && m_line[m_pos] != '\\'))
                    Fail("unknown escape in string");
                c = m_line[m_pos];
            }
            text += c;
        }
        Fail("unterminated string");
    }

    // Takes everything up to the closing brace unchecked; Cursor::Guid finds out whether it is a
    // valid id.
    std::string Braced() {
        std::size_t end = m_line.find('}', m_pos);
        if (end == std::string_view::npos)
            Fail("unterminated id");
        std::string text(m_line.substr(m_pos, end + 1 - m_pos));
        m_pos = end + 1;
        return text;
    }

    std::string_view m_line;
    std::size_t m_pos = 0;
};

// Reads one statement's tokens in order.
class Cursor {
public:
    explicit Cursor(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    bool AtEnd() const { return m_pos == m_tokens.size(); }
    bool PeekPunct(char c) const {
        return !AtEnd() && m_tokens[m_pos].kind == TokenKind::Punct && m_tokens[m_pos].text[0] == c;
    }
    bool PeekWord() const { return !AtEnd() && m_tokens[m_pos].kind == TokenKind::Word; }

    // Moves on only when the kind matches; the description of what was expected goes into the
    // message.
    std::string Take(TokenKind kind, const char* what) {
        if (AtEnd() || m_tokens[m_pos].kind != kind)
            Fail(std::string("expected ") + what);
        return m_tokens[m_pos++].text;
    }
    std::string Identifier(const char* what) {
        std::string word = Take(TokenKind::Word, what);
        if (!IsIdentifier(word))
            Fail(std::string("expected ") + what);
        return word;
    }
    GUID Guid() {
        auto guid = ParseGuid(Take(TokenKind::Guid, "an id in braces"));
        if (!guid)
            Fail("malformed id");
        return *guid;
    }
    void Punct(char c) {
        if (!PeekPunct(c))
            Fail(std::string("expected '") + c + "'");
        ++m_pos;
    }
    // Statement calls this after every handler, so handlers need not look for leftover tokens
    // themselves.
    void End() {
        if (!AtEnd())
            Fail("unexpected text after the statement");
    }

private:
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

// Names usable without a declaration. Open also refuses them as names of new types, so a lookup
// can never be ambiguous.
const std::set<std::string, std::less<>> kBaseTypes = {
    "void",   "char",    "short", "int",    "long", "hyper",   "float",
    "double", "HRESULT", "LPSTR", "LPCSTR", "BSTR", "IUnknown"};
const std::set<std::string, std::less<>> kUnsignedTypes = {"char", "short", "int", "long", "hyper"};

std::string TypeText(const std::vector<std::string>& words, int stars) {
    // Two words are allowed only as "unsigned" plus one of the integer types. A lone "unsigned"
    // passes here but is refused later by ResolveType, as no type can have that name.
    bool unsignedType =
        words.size() == 2 && words[0] == "unsigned" && kUnsignedTypes.contains(words[1]);
    if (words.empty() || words.size() > 2 || (words.size() == 2 && !unsignedType))
        Fail("malformed type");
    std::string type = words.size() == 2 ? words[0] + " " + words[1] : words[0];
    return type + std::string(static_cast<std::size_t>(stars), '*');
}

// A declaration "TYPE NAME" (the name last); checks the type's shape, not whether
// a named type exists.
std::pair<std::string, std::string> TypedName(Cursor& in, char terminator) {
    std::vector<std::string> typeWords;
    std::vector<std::string> afterStars;
    int stars = 0;
    // Stops at a comma as well, so parameters can follow one another. Field passes a null
    // character, which matches no token, and a comma left over there is caught by End.
    while (!in.AtEnd() && !in.PeekPunct(terminator) && !in.PeekPunct(',')) {
        if (in.PeekPunct('*')) {
            in.Punct('*');
            // A star must follow a type and precede the name, which refuses both "* p" and "long*
            // p*".
            if (typeWords.empty() || !afterStars.empty())
                Fail("misplaced '*'");
            ++stars;
        } else {
            (stars > 0 ? afterStars : typeWords).push_back(in.Identifier("a type or a name"));
        }
    }
    // Without a star nothing separates type from name, so the last word is the name: "unsigned
    // long n" splits into "unsigned long" and "n". With "unsigned long* p" the star has already
    // put "p" in the second list.
    if (stars == 0 && !typeWords.empty()) {
        afterStars.push_back(typeWords.back());
        typeWords.pop_back();
    }
    // Exactly one name must remain; "long*" leaves none and "long* a b" leaves two.
    if (afterStars.size() != 1)
        Fail("expected a type and a name");
    return {TypeText(typeWords, stars), afterStars[0]};
}

void Attribute(const std::string& attr, ParamDesc* p) {
    if (attr == "in")
        p->bIn = true;
    else if (attr == "out")
        p->bOut = true;
    else if (attr == "retval")
        p->bRetval = true;
    else
        Fail("unknown parameter attribute " + attr);
}

ParamDesc Param(Cursor& in) {
    ParamDesc p;
    if (in.PeekPunct('[')) {
        in.Punct('[');
        Attribute(in.Identifier("a parameter attribute"), &p);
        while (in.PeekPunct(',')) {
            in.Punct(',');
            Attribute(in.Identifier("a parameter attribute"), &p);
        }
        in.Punct(']');
    }
    // A parameter without attributes is an input. One marked only "retval" becomes an input too
    // and then fails the check below.
    if (!p.bOut)
        p.bIn = true;
    std::tie(p.type, p.name) = TypedName(in, ')');
    // The callee writes through an out parameter, so its type must end in a star; LPSTR is
    // accepted by name because its star is hidden.
    if (p.bOut && p.type.back() != '*' && p.type != "LPSTR")
        Fail("out parameter " + p.name + " is not a pointer");
    if (p.bRetval && !p.bOut)
        Fail("retval parameter " + p.name + " is not out");
    return p;
}

// Reduces a type to the word to look up: "unsigned long*" loses its star, then the 9 characters of
// "unsigned ", and leaves "long".
std::string WordOf(const std::string& type) {
    std::string word = type.substr(0, type.find('*'));
    return word.starts_with("unsigned ") ? word.substr(9) : word;
}

// Good for a single Parse, which moves the finished library out.
class Parser {
public:
    LibraryDesc Parse(std::string_view text) {
        std::size_t pos = 0;
        while (pos <= text.size()) {
            // A last line without a line break ends at the text's end. For "a\nb", of size 3, the
            // lines start at 0 and 2, and the next position, 4, ends the loop. An empty text
            // counts as one empty line.
            std::size_t end = std::min(text.find('\n', pos), text.size());
            ++m_iLine;
            Statement(text.substr(pos, end - pos));
            pos = end + 1;
        }
        // Errors from here on concern the whole description, and 0 tells ParseTypeLibDescription
        // to give no line number.
        m_iLine = 0;
        if (!m_bHaveLibrary)
            Fail("no library statement");
        if (m_pOpen)
            Fail("block " + m_pOpen->name + " is not closed");
        Validate();
        // A member is not moved implicitly on return, so without the explicit move the whole
        // library would be copied.
        return std::move(m_lib);
    }

    int Line() const { return m_iLine; }

private:
    void Statement(std::string_view line) {
        // Accepts files with CR LF line ends.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Checked on the raw line because a null inside a quoted string or a comment would get
        // past the lexer.
        if (line.find('\0') != std::string_view::npos)
            Fail("unexpected character");
        Cursor in(Lexer(line).Tokens());
        if (in.AtEnd())
            return;
        std::string keyword = in.Identifier("a statement");
        if (!m_bHaveLibrary && keyword != "library")
            Fail("the first statement must be library");
        Dispatch(keyword, in);
        in.End();
    }

    void Dispatch(const std::string& keyword, Cursor& in) {
        if (keyword == "library")
            Library(in);
        else if (keyword == "helpstring")
            HelpString(in);
        else if (keyword == "interface" || keyword == "record" || keyword == "coclass")
            Open(keyword, in);
        else if (keyword == "end")
            Close();
        else if (keyword == "method")
            Method(in);
        else if (keyword == "field")
            Field(in);
        else if (keyword == "implements")
            Implements(in);
        else
            Fail("unknown statement " + keyword);
    }

    void Library(Cursor& in) {
        if (m_bHaveLibrary)
            Fail("a second library statement");
        m_bHaveLibrary = true;
        m_lib.name = in.Identifier("the library name");
        m_lib.guid = in.Guid();
        Version(in.Take(TokenKind::Word, "a version"));
    }

    void Version(const std::string& text) {
        std::size_t dot = text.find('.');
        auto number = [&](std::string_view s, WORD* out) {
            // The whole part must be decimal digits that fit a WORD: "1.10" gives 1 and 10, while
            // "1.", "1.2.3" and "65536.0" are refused.
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
            return !s.empty() && ec == std::errc() && end == s.data() + s.size();
        };
        std::string_view all(text);
        if (dot == std::string::npos || !number(all.substr(0, dot), &m_lib.wMajorVerNum) ||
            !number(all.substr(dot + 1), &m_lib.wMinorVerNum))
            Fail("malformed version " + text);
    }

    void HelpString(Cursor& in) {
        // Between blocks the text belongs to the library, even after types have been declared.
        std::string& target = m_pOpen ? m_pOpen->helpString : m_lib.helpString;
        if (!target.empty())
            Fail("a second helpstring");
        target = in.Take(TokenKind::String, "a quoted string");
        // An empty target means "not set yet" in the check above, so an empty text cannot be
        // allowed.
        if (target.empty())
            Fail("empty helpstring");
    }

    void Open(const std::string& keyword, Cursor& in) {
        if (m_pOpen)
            Fail("block " + m_pOpen->name + " is not closed");
        TypeDesc type;
        type.kind = keyword == "interface" ? TypeKind::Interface
                    : keyword == "record"  ? TypeKind::Record
                                           : TypeKind::Coclass;
        type.name = in.Identifier("a type name");
        if (m_lib.Find(type.name) || kBaseTypes.contains(type.name) || type.name == "unsigned")
            Fail("type " + type.name + " is declared twice");
        // Only a record may leave out its id; for the other kinds a missing one is an error.
        if (type.kind != TypeKind::Record || !in.AtEnd())
            type.guid = in.Guid();
        if (type.kind == TypeKind::Interface) {
            in.Punct(':');
            type.base = in.Identifier("a base interface");
        }
        m_lib.types.push_back(std::move(type));
        // Points into the vector, which would move its elements when it grows. That cannot happen
        // while the pointer is in use, because a new type is refused until the open block is
        // closed.
        m_pOpen = &m_lib.types.back();
    }

    void Close() {
        if (!m_pOpen)
            Fail("end without a block");
        m_pOpen = nullptr;
    }

    // Gives the open block if it has the kind the statement belongs in, and fails both outside any
    // block and in one of another kind.
    TypeDesc& Inside(TypeKind kind, const char* statement) {
        if (!m_pOpen || m_pOpen->kind != kind)
            Fail(std::string(statement) + " outside its block");
        return *m_pOpen;
    }

    void Method(Cursor& in) {
        TypeDesc& owner = Inside(TypeKind::Interface, "method");
        MethodDesc method;
        method.name = in.Identifier("a method name");
        in.Punct('(');
        while (!in.PeekPunct(')')) {
            // At the end of the line this call always fails, giving the message about the missing
            // ')'.
            if (in.AtEnd())
                in.Punct(')');
            // A comma is needed before every parameter but the first. After a trailing comma Param
            // finds no declaration and fails.
            if (!method.params.empty())
                in.Punct(',');
            method.params.push_back(Param(in));
        }
        in.Punct(')');
        CheckMethod(owner, method);
        owner.methods.push_back(std::move(method));
    }

    static void CheckMethod(const TypeDesc& owner, const MethodDesc& method) {
        for (const MethodDesc& m : owner.methods)
            if (m.name == method.name)
                Fail("method " + method.name + " is declared twice");
        std::set<std::string> names;
        for (std::size_t i = 0; i < method.params.size(); ++i) {
            if (!names.insert(method.params[i].name).second)
                Fail("parameter " + method.params[i].name + " is declared twice");
            // Requiring the last place also limits a method to one retval parameter.
            if (method.params[i].bRetval && i + 1 != method.params.size())
                Fail("retval parameter is not the last");
        }
    }

    void Field(Cursor& in) {
        TypeDesc& owner = Inside(TypeKind::Record, "field");
        FieldDesc field;
        std::tie(field.type, field.name) = TypedName(in, '\0');
        for (const FieldDesc& f : owner.fields)
            if (f.name == field.name)
                Fail("field " + field.name + " is declared twice");
        owner.fields.push_back(std::move(field));
    }

    void Implements(Cursor& in) {
        TypeDesc& owner = Inside(TypeKind::Coclass, "implements");
        ImplementedDesc item;
        item.name = in.Identifier("an interface name");
        // A second word is optional but can only be "default"; a coclass may mark one interface
        // that way.
        if (in.PeekWord()) {
            if (in.Identifier("default") != "default")
                Fail("expected default");
            item.bDefault = true;
        }
        for (const ImplementedDesc& i : owner.interfaces)
            if (i.name == item.name || (i.bDefault && item.bDefault))
                Fail("interface " + item.name + " is listed twice or a second default");
        owner.interfaces.push_back(std::move(item));
    }

    // Cross-references, checked once everything is declared.
    void Validate() {
        std::set<std::string> guids;
        for (std::size_t i = 0; i < m_lib.types.size(); ++i) {
            const TypeDesc& t = m_lib.types[i];
            // Types without an id are skipped, so several records may leave theirs out.
            if (t.guid != GUID_NULL && !guids.insert(GuidToString(t.guid)).second)
                Fail("id of " + t.name + " is used twice");
            ValidateType(t, i);
        }
    }

    void ValidateType(const TypeDesc& t, std::size_t index) {
        if (t.kind == TypeKind::Interface) {
            const TypeDesc* base = m_lib.Find(t.base);
            // Both pointers lie in the same vector, so a lower address means an earlier
            // declaration. This rules out an interface deriving from itself and any cycle of
            // bases.
            bool declaredBefore = base && base < &m_lib.types[index];
            if (t.base != "IUnknown" && !(declaredBefore && base->kind == TypeKind::Interface))
                Fail("base " + t.base + " of " + t.name + " is not an interface declared before");
        }
        for (const MethodDesc& m : t.methods)
            for (const ParamDesc& p : m.params)
                ResolveType(p.type, t.name);
        for (const FieldDesc& f : t.fields)
            ResolveType(f.type, t.name);
        if (t.kind == TypeKind::Coclass)
            ValidateCoclass(t);
    }

    void ResolveType(const std::string& type, const std::string& where) {
        std::string word = WordOf(type);
        if (kBaseTypes.contains(word))
            return;
        const TypeDesc* named = m_lib.Find(word);
        // Records and interfaces count wherever they are declared; a coclass cannot be the type of
        // a parameter or field.
        if (!named || named->kind == TypeKind::Coclass)
            Fail("unknown type " + word + " in " + where);
    }

    void ValidateCoclass(const TypeDesc& t) {
        if (t.interfaces.empty())
            Fail("coclass " + t.name + " lists no interface");
        for (const ImplementedDesc& i : t.interfaces) {
            const TypeDesc* named = m_lib.Find(i.name);
            if (!named || named->kind != TypeKind::Interface)
                Fail("coclass " + t.name + " lists " + i.name + ", which is not an interface");
        }
    }

    LibraryDesc m_lib;
    // The block that member statements and helpstrings go to; null between blocks.
    TypeDesc* m_pOpen = nullptr;
    bool m_bHaveLibrary = false;
    // Counts from 1 while lines are read; 0 before and after.
    int m_iLine = 0;
};

} // namespace

ParseResult ParseTypeLibDescription(std::string_view text) {
    Parser parser;
    try {
        return {parser.Parse(text), {}};
    } catch (const ParseError& e) {
        std::string where =
            parser.Line() > 0 ? "line " + std::to_string(parser.Line()) + ": " : std::string();
        return {std::nullopt, where + e.what()};
    }
}

} // namespace gyro::automation
