/*
 * Pins down the script language that CRegistrar accepts. Valid scripts are run and the resulting
 * hives compared line by line, while MalformedScript feeds in one broken script per case and
 * expects E_FAIL with an untouched registry. Replacements, the Delete and NoRemove flags, the
 * nesting limit and the error text have tests of their own. The fixture gives each test a fresh
 * database and the MODULE and PRODUCT replacements.
 */
#include "RegistrarFixture.h"

#include <cctype>

namespace gyro::test {
namespace {

using Lines = std::set<std::string>;
using ScriptSyntax = RegistrarTest;

TEST_F(ScriptSyntax, ValueKindsNamesAndKeywords) {
    // Root names, flags and type letters are written in mixed case because case does not matter
    // for them. A doubled quote inside quotes stands for one quote, an empty value name means the
    // default value, and braces may be part of an unquoted name.
    const char* script = R"(
        hkey_current_user {
            noremove Software {
                'It''s quoted' = S 'say ''hi'''
                Numbers {
                    VAL Decimal = d '4294967295'
                    val Hex = D '0x1F'
                    val Bytes = b '01 ab FF'
                    val '' = s 'default through an empty name'
                }
                {Brace}Name{Inner} = s 'one word'
            }
        }
        HKEY_CLASSES_ROOT { Top }
    )";
    ASSERT_EQ(m_registrar.StringRegister(script), S_OK) << m_registrar.LastErrorText();
    // 4294967295 is the largest number a DWORD holds, and 0x1F is listed as 31. The spaces between
    // the binary bytes do not count.
    EXPECT_EQ(Everything(), (Lines{
                                "HKCU:Software",
                                "HKCU:Software\\It's quoted",
                                "HKCU:Software\\It's quoted|@=s'say 'hi''",
                                "HKCU:Software\\Numbers",
                                "HKCU:Software\\Numbers|Decimal=d'4294967295'",
                                "HKCU:Software\\Numbers|Hex=d'31'",
                                "HKCU:Software\\Numbers|Bytes=b'01abff'",
                                "HKCU:Software\\Numbers|@=s'default through an empty name'",
                                "HKCU:Software\\{Brace}Name{Inner}",
                                "HKCU:Software\\{Brace}Name{Inner}|@=s'one word'",
                                "Top",
                            }));
}

TEST_F(ScriptSyntax, ReplacementsAreDataWhereverTheyStand) {
    // This text holds a quote, braces and a root name. Inserted before the script is split into
    // tokens, it would close the block and open another, but here it must end up as one key name.
    ASSERT_EQ(m_registrar.AddReplacement(u"Odd", u"a' } HKCU { b"), S_OK);
    ASSERT_EQ(m_registrar.AddReplacement(u"Wide", u"Produkt \u00C4 \U0001F600"), S_OK);
    ASSERT_EQ(m_registrar.AddReplacement(u"Nested", u"Outer\\Inner"), S_OK);
    // Replacement names ignore case, as %odd% and %ODD% both find "Odd". A doubled percent sign
    // gives a single one, and the backslash in Nested still separates two keys.
    const char* script = R"(
        HKCU {
            %odd% = s '%ODD%'
            'Name %Wide%' = s '100%% of %MODULE%'
            %NESTED%
        }
    )";
    ASSERT_EQ(m_registrar.StringRegister(script), S_OK) << m_registrar.LastErrorText();
    EXPECT_EQ(Everything(), (Lines{
                                "HKCU:a' } HKCU { b",
                                "HKCU:a' } HKCU { b|@=s'a' } HKCU { b'",
                                "HKCU:Name Produkt \xC3\x84 \xF0\x9F\x98\x80",
                                "HKCU:Name Produkt \xC3\x84 \xF0\x9F\x98\x80|@=s'100% of " +
                                    std::string(kModulePath) + "'",
                                "HKCU:Outer",
                                "HKCU:Outer\\Inner",
                            }));

    // After clearing, even the fixture's MODULE is unknown, and an unknown name fails the script.
    ASSERT_EQ(m_registrar.ClearReplacements(), S_OK);
    EXPECT_EQ(m_registrar.StringRegister("HKCU { '%MODULE%' }"), E_FAIL);
    EXPECT_EQ(m_registrar.AddReplacement(nullptr, u"x"), E_INVALIDARG);
    EXPECT_EQ(m_registrar.AddReplacement(u"", u"x"), E_INVALIDARG);
    EXPECT_EQ(m_registrar.AddReplacement(u"X", nullptr), E_INVALIDARG);
}

TEST_F(ScriptSyntax, DeleteRemovesAtRegistrationAndNothingAtUnregistration) {
    ASSERT_EQ(m_registrar.StringRegister("HKCU { Old { Child = s 'x' } Kept }"), S_OK);
    // The block after Old is parsed but creates nothing, and deleting the absent key Missing is no
    // error.
    const char* script = "HKCU { Delete Old { Ignored } Delete Missing NoRemove Kept }";
    ASSERT_EQ(m_registrar.StringRegister(script), S_OK) << m_registrar.LastErrorText();
    EXPECT_EQ(Everything(), Lines{"HKCU:Kept"});
    // Old is put back so that the unregistration has something it could wrongly delete. Delete
    // acts at registration alone, so the key survives.
    ASSERT_EQ(m_registrar.StringRegister("HKCU { Old }"), S_OK);
    ASSERT_EQ(m_registrar.StringUnregister(script), S_OK);
    EXPECT_EQ(Everything(), (Lines{"HKCU:Kept", "HKCU:Old"}));
}

TEST_F(ScriptSyntax, NoRemoveKeepsTheKeyButRemovesItsListedValues) {
    ASSERT_EQ(m_registrar.StringRegister("HKCU { Shared { val Own = s 'x' val Other = s 'y' } }"),
              S_OK);
    // NoRemove protects the key but not the values the script lists under it. Own goes, and Other
    // stays because this script does not mention it.
    ASSERT_EQ(m_registrar.StringUnregister("HKCU { NoRemove Shared { val Own = s 'x' } }"), S_OK);
    EXPECT_EQ(Everything(), (Lines{"HKCU:Shared", "HKCU:Shared|Other=s'y'"}));
}

// The what text names the case and becomes part of the test name. The script is a std::string
// because one case contains a null byte.
struct Malformed {
    const char* what;
    std::string script;
};

class MalformedScript : public RegistrarTest, public ::testing::WithParamInterface<Malformed> {};

// Each script starts with valid entries, so a half-applied run would show.
TEST_P(MalformedScript, FailsAndWritesNothing) {
    const std::string script = "HKCU { Good = s 'x' { Child } }\n" + GetParam().script;
    // E_FAIL is the answer to a syntax error, as opposed to the Win32 codes for errors while
    // applying. The empty listing at the end shows that the leading valid block was not applied
    // either.
    EXPECT_EQ(m_registrar.StringRegister(script), E_FAIL);
    EXPECT_FALSE(m_registrar.LastErrorText().empty());
    EXPECT_EQ(m_registrar.StringUnregister(script), E_FAIL);
    EXPECT_TRUE(Everything().empty());
}

// Builds a chain of keys named k, each inside the one before. Depth 2 gives "HKCU { k { k {}}}",
// where the extra closing brace belongs to the root.
std::string Nested(int depth) {
    std::string script = "HKCU {";
    for (int i = 0; i < depth; ++i)
        script += " k {";
    return script + std::string(depth + 1, '}');
}

// Some cases sit just past a limit: 4294967296 is one more than a DWORD holds, and 65 levels are
// one too many. The null byte case passes its length, 13, because the text would otherwise end at
// the null. The oversized script is well formed apart from its megabyte of trailing blanks, so its
// size alone must cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScript,
    ::testing::Values(
        Malformed{"root without block", "HKCR"}, Malformed{"unterminated block", "HKCR { Key"},
        Malformed{"extra close", "HKCR { Key } }"}, Malformed{"unknown root", "HKLM { Key }"},
        Malformed{"bare text at top", "Key = s 'x'"},
        Malformed{"unterminated string", "HKCR { Key = s 'open }"},
        Malformed{"unknown value type", "HKCR { Key = x 'y' }"},
        Malformed{"missing value", "HKCR { Key = s }"},
        Malformed{"unquoted value", "HKCR { Key = s text }"},
        Malformed{"missing equals", "HKCR { val Name s 'x' }"},
        Malformed{"val without name", "HKCR { val = s 'x' }"},
        Malformed{"not a number", "HKCR { val N = d 'twelve' }"},
        Malformed{"number too large", "HKCR { val N = d '4294967296' }"},
        Malformed{"negative number", "HKCR { val N = d '-1' }"},
        Malformed{"empty number", "HKCR { val N = d '' }"},
        Malformed{"bad hex digit", "HKCR { val B = b '0G' }"},
        Malformed{"odd hex digits", "HKCR { val B = b 'ABC' }"},
        Malformed{"unknown parameter", "HKCR { %UNKNOWN% }"},
        Malformed{"unterminated parameter", "HKCR { 'Key%' }"},
        Malformed{"two flags", "HKCR { NoRemove ForceRemove Key }"},
        Malformed{"flag without name", "HKCR { NoRemove }"},
        Malformed{"empty key name", "HKCR { '' }"},
        Malformed{"separator-only key name", "HKCR { '\\\\' }"},
        Malformed{"stray equals", "HKCR { = }"}, Malformed{"stray open", "HKCR { { } }"},
        Malformed{"too deep", Nested(65)}, Malformed{"NUL byte", std::string("HKCR { Ke\0y }", 13)},
        Malformed{"too large", "HKCR { Key }" + std::string(1 << 20, ' ')}),
    [](const ::testing::TestParamInfo<Malformed>& info) {
        // Test names may hold just letters, digits and underscores and must be unique within the
        // suite. "odd hex digits" becomes "odd_hex_digits", so two descriptions must not differ in
        // punctuation alone.
        std::string name = info.param.what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(ScriptSyntax, NestingUpToTheLimitIsAccepted) {
    // Together with the 65 level case this fixes the limit at exactly 64. The listing has one line
    // per level, as the root itself is not listed.
    ASSERT_EQ(m_registrar.StringRegister(Nested(64)), S_OK) << m_registrar.LastErrorText();
    EXPECT_EQ(Everything().size(), 64u);
}

TEST_F(ScriptSyntax, ParseErrorsTellTheLine) {
    // The faulty val without a name is on the third line, counted from 1.
    EXPECT_EQ(m_registrar.StringRegister("HKCU {\n  Key = s 'x'\n  val = s 'y'\n}"), E_FAIL);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(m_registrar.LastErrorText().rfind("line 3:", 0), 0u) << m_registrar.LastErrorText();
    EXPECT_EQ(m_registrar.StringRegister(""), S_OK) << "an empty script does nothing";
    // A successful run also clears the text left by the failure before it.
    EXPECT_TRUE(m_registrar.LastErrorText().empty());
}

} // namespace
} // namespace gyro::test
