/*
 * Checks key creation, opening, enumeration and deletion against a new database for each test,
 * which the fixture selects in its set-up. A test builds keys with CreateKey, then looks at them
 * through another handle or path: OpenKey gives the status, ReadString a value and SubKeys the
 * list of children. ReadString turns a failure into text, so an expected "error 2" is
 * ERROR_FILE_NOT_FOUND. SubKeys counts up from index 0 and itself expects the walk to end in
 * ERROR_NO_MORE_ITEMS. Handles may stay open at the end of a test, because the tear-down selects
 * the database again and that closes them.
 */
#include "RegistryTestSupport.h"

namespace gyro::test {
namespace {

using RegistryKeys = RegistryTest;
using Names = std::vector<std::string>;

TEST_F(RegistryKeys, CreateReportsDispositionAndMakesParents) {
    HKEY key{};
    DWORD disposition = 0;
    // The hive starts empty, so this one call makes Software, Quorvex and Lumora.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quorvex\\Lumora", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_NE(key.value, 0u);
    HKEY again{};
    // The variable still holds REG_CREATED_NEW_KEY, so the check below passes only if this call
    // writes it again.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quorvex\\Lumora", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_NE(again, key) << "each open is its own handle";
    HKEY parent{};
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quorvex", &parent), ERROR_SUCCESS);
    // The exact list also shows that the second create added no twin.
    EXPECT_EQ(SubKeys(parent), Names{"Lumora"});
    HKEY missing{};
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Nothing", &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(RegistryKeys, NamesIgnoreCaseAndKeepTheirCreatedCase) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\MyApp");
    ASSERT_EQ(SetString(key, "v", "one"), ERROR_SUCCESS);
    HKEY other{};
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\myapp", &other), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(other, "v"), "one");
    // A create in another casing must find the existing keys. If it added or renamed one, the two
    // lists below would show a second entry or the new spelling.
    CreateKey(HKEY_CURRENT_USER, "software\\MYAPP");
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), Names{"Software"});
    HKEY software{};
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "software", &software), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(software), Names{"MyApp"});
}

TEST_F(RegistryKeys, RunsOfBackslashesAreOneSeparator) {
    // Once the C++ escapes are resolved, the path has two backslashes in front, three after
    // Software, two after 6.0 and one at the end, yet it must name the same five levels as the
    // plain path opened below.
    HKEY key =
        CreateKey(HKEY_CURRENT_USER, "\\\\Software\\\\\\Quorvex\\Lumora\\6.0\\\\Gyrospect\\");
    ASSERT_EQ(SetString(key, "v", "here"), ERROR_SUCCESS);
    HKEY same{};
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quorvex\\Lumora\\6.0\\Gyrospect", &same),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadString(same, "v"), "here");
    HKEY level{};
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quorvex\\Lumora\\6.0", &level), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(level), Names{"Gyrospect"}) << "no empty-named keys in between";
    HKEY self{};
    ASSERT_EQ(OpenKey(same, "\\", &self), ERROR_SUCCESS) << "an empty path is the key itself";
    EXPECT_EQ(ReadString(self, "v"), "here");
}

TEST_F(RegistryKeys, NoNameReachesAnotherKey) {
    // These names hold characters with a meaning in SQL LIKE patterns, globs, relative paths or
    // SQL strings, and each must be treated as plain text. No two are equal when case is ignored;
    // otherwise a later write would replace the "who" value of an earlier key.
    const std::vector<const char*> names = {"a%", "a_", "ab", "aB%", "%",
                                            "_",  ".",  "..", "a.b", "x'); DELETE FROM keys; --",
                                            "*",  "[a]"};
    for (const char* name : names)
        ASSERT_EQ(SetString(CreateKey(HKEY_CURRENT_USER, name), "who", name), ERROR_SUCCESS);
    // Reading starts only after all the keys exist, so a lookup that matched by pattern could
    // return another key's value here.
    for (const char* name : names) {
        HKEY key{};
        ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, name, &key), ERROR_SUCCESS) << name;
        EXPECT_EQ(ReadString(key, "who"), name);
        EXPECT_TRUE(SubKeys(key).empty()) << name;
    }
    HKEY key{};
    // Neither key was made: "a" is only the start of other names, and "%%" as a LIKE pattern would
    // match any name.
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "a", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "%%", &key), ERROR_FILE_NOT_FOUND);

    // As a pattern this would also take "a_", "ab", "aB%" and "a.b". As a name it takes one key,
    // so 12 become 11.
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "a%"), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER).size(), names.size() - 1);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "ab", &key), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, PathsStayInsideTheirHive) {
    HKEY user = CreateKey(HKEY_CURRENT_USER, "Software");
    ASSERT_EQ(SetString(user, "hive", "user"), ERROR_SUCCESS);
    HKEY key{};
    EXPECT_EQ(OpenKey(HKEY_CLASSES_ROOT, "Software", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenKey(HKEY_CLASSES_ROOT, "..\\HKEY_CURRENT_USER\\Software", &key),
              ERROR_FILE_NOT_FOUND);
    // The handle is one level below its hive, so two steps up would leave the hive if ".." meant
    // the parent.
    EXPECT_EQ(OpenKey(user, "..\\..\\HKEY_CLASSES_ROOT", &key), ERROR_FILE_NOT_FOUND);
    HKEY dotted = CreateKey(user, "..\\x");
    EXPECT_EQ(SubKeys(user), Names{".."}) << "'..' is an ordinary name";
    RegCloseKey(dotted);
    EXPECT_TRUE(SubKeys(HKEY_CLASSES_ROOT).empty());
}

TEST_F(RegistryKeys, NameLengthLimit) {
    const std::string longest(255, 'k');
    // The limit counts one level and not the path: "a", the backslash and 255 characters make 257,
    // and that is accepted.
    HKEY key = CreateKey(HKEY_CURRENT_USER, ("a\\" + longest).c_str());
    EXPECT_NE(key.value, 0u);
    const std::string tooLong(256, 'k');
    HKEY refused{};
    // The level "b" is valid by itself, but it must not stay behind when the level after it is
    // refused.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, ("b\\" + tooLong).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &refused, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, tooLong.c_str(), &refused), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), Names{"a"}) << "nothing of the refused path was made";
}

TEST_F(RegistryKeys, TreeDeletionRemovesEverythingBelowAndNothingBeside) {
    ASSERT_EQ(SetString(CreateKey(HKEY_CURRENT_USER, "A\\B\\C"), "v", "c"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(CreateKey(HKEY_CURRENT_USER, "A\\D"), "v", "d"), ERROR_SUCCESS);
    HKEY a = CreateKey(HKEY_CURRENT_USER, "A");
    ASSERT_EQ(SetString(a, "v", "a"), ERROR_SUCCESS);
    // A2 begins with the same letter as A, so a deletion that compared only the start of the path
    // would take it along.
    ASSERT_EQ(SetString(CreateKey(HKEY_CURRENT_USER, "A2\\B"), "v", "a2"), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A"), ERROR_ACCESS_DENIED) << "has subkeys";
    // A null subkey empties the key but keeps it, so its handle still works in the checks that
    // follow.
    ASSERT_EQ(RegDeleteTreeA(a, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(a).empty());
    EXPECT_EQ(ReadString(a, "v"), "error 2") << "values of the emptied key go too";
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), (Names{"A", "A2"}));

    // With a subkey named, that key goes too, and the lower-case name finds "A".
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "a"), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), Names{"A2"});
    HKEY b{};
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "A2\\B", &b), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(b, "v"), "a2");
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "A"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "A2\\B"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED) << "a hive stays";
}

TEST_F(RegistryKeys, EmptyingAHiveKeepsItUsable) {
    ASSERT_EQ(SetString(CreateKey(HKEY_CLASSES_ROOT, "CLSID\\x"), "v", "1"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CLASSES_ROOT, "top", "1"), ERROR_SUCCESS);
    CreateKey(HKEY_CURRENT_USER, "Software");
    ASSERT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(HKEY_CLASSES_ROOT).empty());
    EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, "top"), "error 2");
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), Names{"Software"});
    CreateKey(HKEY_CLASSES_ROOT, "CLSID");
    EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT), Names{"CLSID"});
}

TEST_F(RegistryKeys, HandleOfADeletedKeyNeverReachesAnotherKey) {
    HKEY b = CreateKey(HKEY_CURRENT_USER, "A\\B");
    ASSERT_EQ(SetString(b, "v", "old"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "A"), ERROR_SUCCESS);
    // The new key has the same path as the deleted one, so a handle that looked its key up by path
    // would now reach it.
    HKEY reborn = CreateKey(HKEY_CURRENT_USER, "A\\B");

    EXPECT_EQ(SetString(b, "v", "through stale handle"), ERROR_KEY_DELETED);
    EXPECT_EQ(ReadString(b, "v"), "error 1018");
    HKEY child{};
    EXPECT_EQ(RegCreateKeyExA(b, "C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_KEY_DELETED);
    // Followed by path, this call would empty the new key.
    EXPECT_EQ(RegDeleteTreeA(b, nullptr), ERROR_KEY_DELETED);
    char name[16];
    DWORD cch = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(b, 0, name, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);

    EXPECT_EQ(ReadString(reborn, "v"), "error 2");
    EXPECT_TRUE(SubKeys(reborn).empty());
    // The handle itself is still open although its key is gone, so closing it succeeds.
    EXPECT_EQ(RegCloseKey(b), ERROR_SUCCESS);
}

TEST_F(RegistryKeys, UnknownAndClosedHandlesAreInvalid) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, "K");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    const HKEY localMachine{0x80000002u};
    // A closed handle, a null one, a number that no open returned and a predefined key other than
    // the two hives used here must all be refused alike.
    for (HKEY bad : {key, HKEY{}, HKEY{12345u}, localMachine}) {
        EXPECT_EQ(SetString(bad, "v", "x"), ERROR_INVALID_HANDLE) << bad.value;
        EXPECT_EQ(ReadString(bad, "v"), "error 6");
        HKEY out{};
        EXPECT_EQ(OpenKey(bad, "K", &out), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), Names{"K"}) << "hive handles stay valid";

    HKEY open = CreateKey(HKEY_CURRENT_USER, "K");
    // The path is the one already in use, and selecting it again still ends every open handle.
    RegSetDatabasePath(DbPath().c_str());
    EXPECT_EQ(SetString(open, "v", "x"), ERROR_INVALID_HANDLE) << "switching databases closes";
}

TEST_F(RegistryKeys, EnumerationIsOrderedByFoldedName) {
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"})
        RegCloseKey(CreateKey(HKEY_CURRENT_USER, name));
    // Plain byte order would put "ALPHA2" before "Alpha", because a capital L sorts below a small
    // one.
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), (Names{"Alpha", "ALPHA2", "beta", "gamma"}));
    char name[5] = "xxxx";
    DWORD cch = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(HKEY_CURRENT_USER, 1, name, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    // Index 1 is "ALPHA2": six characters and a terminator need 7, and only 5 were offered. On
    // success the count leaves the terminator out, as SubKeys relies on.
    EXPECT_EQ(cch, 7u);
    EXPECT_STREQ(name, "xxxx");
}

} // namespace
} // namespace gyro::test
