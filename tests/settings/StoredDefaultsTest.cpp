/*
 * Checks that settings saved as defaults by one object are loaded by the next, first with an
 * in-memory store and then with the registry. Loading happens at construction, so a test plants
 * its value, and sets any root in the environment, before Create. Saving happens in the
 * preferences command, and needs both an active object and the save flag. StoredBlock gives the
 * tests a known value to plant, and the line width serves as the usual sign of whether it was
 * accepted: 2 is the default, other numbers come from the store.
 */
#include "GyrospectFixture.h"
#include "TempDir.h"
#include "platform/registry/Registry.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstdlib>
#include <optional>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* szName, const char* szValue) : m_strName(szName) {
        // The old value is copied into a string before the variable changes, because setenv and
        // unsetenv may invalidate the pointer that getenv returned.
        if (const char* szOld = std::getenv(szName))
            m_old = szOld;
        if (szValue)
            setenv(szName, szValue, 1);
        else
            unsetenv(szName);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    // Empty when the variable did not exist, which is different from existing with an empty value:
    // the destructor unsets the first and sets the second back.
    std::optional<std::string> m_old;
};

// The stored value the object writes for its settings, built by hand.
std::vector<BYTE> StoredBlock(DWORD dwVersion, DWORD dwLineWidth) {
    // Sixteen 32-bit words make 64 bytes, and a word's byte offset is four times its index. The
    // version is word 2 at byte 8, the line width word 9 at byte 36, the seek percentage word 12
    // at byte 48 and the up vector word 15 at byte 60. Later checks on single bytes rely on these
    // offsets.
    std::vector<DWORD> words{0,
                             56,
                             dwVersion,
                             1,
                             std::bit_cast<DWORD>(1.25f),
                             std::bit_cast<DWORD>(3.0f),
                             0,
                             1,
                             0x000000FFu,
                             dwLineWidth,
                             1,
                             1,
                             std::bit_cast<DWORD>(0.75f),
                             1,
                             0,
                             5};
    std::vector<BYTE> bytes;
    // Writes each word low byte first whatever the byte order of the machine, so 56 becomes 38 00
    // 00 00 in hex.
    for (DWORD w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(w >> (8 * i)));
    return bytes;
}

class StoredDefaultsTest : public GyrospectTest {
protected:
    // Keeps a root set in the user's environment from moving the key. A ScopedEnv inside a test
    // body ends before this member does, so the values are restored in the right order.
    ScopedEnv noRoot{"OKU_REG_ROOT", nullptr};

    INT LineWidth() {
        INT width = -1;
        settings->GetCrosshairLineWidth(&width);
        return width;
    }
    // The preferences command, with "Set as default" ticked when asked.
    void RunPreferences(bool bSaveAsDefault) {
        // An inactive object stores nothing, so the command has to find the object active for the
        // flag to matter.
        site->SetActiveStatus(1);
        settings->SetSaveAsDefault(bSaveAsDefault ? 1 : 0);
        commands->UICommandHandler(ID_PREFERENCES);
    }
};

TEST_F(StoredDefaultsTest, AStoredBlockIsLoadedAtConstruction) {
    store.values[kDefaultsKey] = {REG_BINARY, StoredBlock(2, 7)};
    Create();
    EXPECT_EQ(LineWidth(), 7);
    FLOAT f = 0;
    settings->GetSeekPercentage(&f);
    EXPECT_EQ(f, 0.75f);
    INT axis = 0;
    settings->GetUpVector(&axis);
    EXPECT_EQ(axis, 5);
    // FindLast takes the latest such call, the one that decides which width the engine is left
    // with.
    EXPECT_EQ(host.Log().FindLast("engine.SetCrosshairLineWidth")->Int(0), 7)
        << "the loaded settings reach the engine";
}

TEST_F(StoredDefaultsTest, UnusableValuesLeaveTheDefaults) {
    struct Case {
        const char* name;
        MemoryUserStore::Value value;
    };
    std::vector<BYTE> tooLong = StoredBlock(2, 7);
    // One byte over the limit. The first 64 bytes are still a good block, so the length alone must
    // cause the refusal.
    tooLong.resize(129);
    std::vector<BYTE> cutShort = StoredBlock(2, 7);
    // Forty bytes end just after the line width at bytes 36 to 39, so an object that read a
    // partial block would show 7 here.
    cutShort.resize(40);
    const Case cases[] = {
        {"another type", {REG_DWORD, {7, 0, 0, 0}}},
        {"binary of the right content but typed as a string", {REG_SZ, StoredBlock(2, 7)}},
        {"longer than 128 bytes", {REG_BINARY, tooLong}},
        {"version 1", {REG_BINARY, StoredBlock(1, 7)}},
        {"cut short", {REG_BINARY, cutShort}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.values[kDefaultsKey] = c.value;
        Create();
        EXPECT_EQ(LineWidth(), 2);
        ReleaseObject();
    }
}

TEST_F(StoredDefaultsTest, PreferencesWithSetAsDefaultStoreTheSettingsForNewObjects) {
    Create();
    settings->SetCrosshairLineWidth(9);
    // A NaN with payload bits, which comes back unchanged only if the value is stored as raw bits.
    settings->SetCameraTransitionTime(std::bit_cast<FLOAT>(0x7FC00ABCu));
    RunPreferences(true);
    ASSERT_EQ(store.values.count(kDefaultsKey), 1u);
    const MemoryUserStore::Value& value = store.values[kDefaultsKey];
    EXPECT_EQ(value.dwType, REG_BINARY);
    ASSERT_EQ(value.data.size(), 64u);
    // The first three words, low byte first: 0, 56 (0x38) and version 2. The size check above
    // keeps begin() + 12 inside the data.
    EXPECT_THAT(std::vector<BYTE>(value.data.begin(), value.data.begin() + 12),
                ElementsAre(0, 0, 0, 0, 0x38, 0, 0, 0, 2, 0, 0, 0));
    LONG flag = 1;
    settings->GetSaveAsDefault(&flag);
    EXPECT_EQ(flag, 0) << "the command clears the flag";
    // The first object is gone before the next is made, so the values read below can have come
    // only from the store.
    ReleaseObject();

    Create();
    EXPECT_EQ(LineWidth(), 9);
    FLOAT f = 0;
    settings->GetCameraTransitionTime(&f);
    EXPECT_EQ(std::bit_cast<DWORD>(f), 0x7FC00ABCu);
    settings->GetSaveAsDefault(&flag);
    EXPECT_EQ(flag, 0);
}

TEST_F(StoredDefaultsTest, PreferencesWithoutTheFlagOrAnInactiveObjectStoreNothing) {
    Attach();
    RunPreferences(false);
    // The first command ran on an active object without the flag, this one runs with the flag on
    // an inactive object, so each condition is shown to block saving by itself.
    site->SetActiveStatus(0);
    settings->SetSaveAsDefault(1);
    commands->UICommandHandler(ID_PREFERENCES);
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(host.Log().FindLast("manager.UICommandForView")->ToString(),
              "manager.UICommandForView(32794, 7)");
}

TEST_F(StoredDefaultsTest, TheRootComesFromTheEnvironmentUnchanged) {
    ScopedEnv root("OKU_REG_ROOT", "Software\\Test\\Root");
    const MemoryUserStore::Key key{"Software\\Test\\Root\\Gyrospect", "Gyrospect"};
    store.values[key] = {REG_BINARY, StoredBlock(2, 4)};
    Create();
    EXPECT_EQ(LineWidth(), 4);
    settings->SetCrosshairLineWidth(6);
    RunPreferences(true);
    // One entry means the save went back to the planted key. This is checked before the operator[]
    // below, which would add an entry for a missing key.
    EXPECT_EQ(store.values.size(), 1u);
    // Byte 36 is the low byte of the line width.
    EXPECT_EQ(store.values[key].data[36], 6);
}

TEST_F(StoredDefaultsTest, ARootTooLongForTheKeyBufferDisablesTheStore) {
    const std::size_t kSuffix = std::string("\\Gyrospect").size();
    // The suffix has 10 characters, so this root has 1013 and the full key 1023, or 1024 with its
    // terminator. The root below is one character longer and must be refused for both loading and
    // saving.
    std::string fits(1023 - kSuffix, 'r');
    std::string tooLong(1024 - kSuffix, 'r');
    {
        ScopedEnv root("OKU_REG_ROOT", tooLong.c_str());
        store.values[{tooLong + "\\Gyrospect", "Gyrospect"}] = {REG_BINARY, StoredBlock(2, 4)};
        Create();
        EXPECT_EQ(LineWidth(), 2);
        RunPreferences(true);
        EXPECT_EQ(store.writes, 0);
        ReleaseObject();
    }
    ScopedEnv root("OKU_REG_ROOT", fits.c_str());
    Create();
    RunPreferences(true);
    EXPECT_EQ(store.values.count({fits + "\\Gyrospect", "Gyrospect"}), 1u);
}

// The same through the registry itself, in a database of the test's own.
class RegistryDefaultsTest : public StoredDefaultsTest {
protected:
    RegistryDefaultsTest() { RegSetDatabasePath(m_dir.File("registry.db").c_str()); }
    // This body runs before m_dir is destroyed, so the registry has been pointed away from
    // registry.db by the time the folder is removed.
    ~RegistryDefaultsTest() override { RegSetDatabasePath(m_dir.File("closed.db").c_str()); }

    LONG WriteValue(DWORD dwType, const std::vector<BYTE>& data) {
        HKEY hKey;
        LONG lResult = RegCreateKeyExA(HKEY_CURRENT_USER, kDefaultsKey.first.c_str(), 0, nullptr, 0,
                                       KEY_ALL_ACCESS, nullptr, &hKey, nullptr);
        if (lResult != ERROR_SUCCESS)
            return lResult;
        lResult = RegSetValueExA(hKey, "Gyrospect", 0, dwType, data.data(),
                                 static_cast<DWORD>(data.size()));
        RegCloseKey(hKey);
        return lResult;
    }

    TempDir m_dir;
    // With null in place of the in-memory store, the object's defaults go to the registry, where
    // these tests read and write them directly.
    ScopedUserStore registry{nullptr};
};

TEST_F(RegistryDefaultsTest, SavedDefaultsLandUnderTheProductKeyBitForBit) {
    Create();
    // A signaling NaN. An arithmetic step or conversion on the way could quiet it to 0xFFC00001,
    // which the last check would catch.
    settings->SetAccelMultiplier(std::bit_cast<FLOAT>(0xFF800001u));
    settings->SetUpVector(3);
    RunPreferences(true);
    ReleaseObject();

    HKEY hKey;
    // The path is spelled out rather than taken from kDefaultsKey, so a change to that constant
    // cannot move the expected place along with it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvex\\Lumora\\6.0\\Gyrospect", 0,
                            KEY_READ, &hKey),
              ERROR_SUCCESS);
    BYTE data[128] = {};
    DWORD dwType = 0;
    DWORD cbData = sizeof data;
    EXPECT_EQ(RegQueryValueExA(hKey, "Gyrospect", nullptr, &dwType, data, &cbData), ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_EQ(dwType, REG_BINARY);
    EXPECT_EQ(cbData, 64u);
    // Byte 60 is the low byte of the last word, the up vector.
    EXPECT_EQ(data[60], 3);

    Create();
    FLOAT f = 0;
    settings->GetAccelMultiplier(&f);
    EXPECT_EQ(std::bit_cast<DWORD>(f), 0xFF800001u);
}

TEST_F(RegistryDefaultsTest, ValuesOfAnotherTypeOrSizeAreIgnored) {
    std::vector<BYTE> tooLong = StoredBlock(2, 7);
    tooLong.resize(129);
    for (auto [dwType, data] :
         {std::pair{REG_DWORD, std::vector<BYTE>{7, 0, 0, 0}}, std::pair{REG_BINARY, tooLong}}) {
        ASSERT_EQ(WriteValue(dwType, data), ERROR_SUCCESS);
        Create();
        EXPECT_EQ(LineWidth(), 2);
        ReleaseObject();
    }
    // A good block under the same key is accepted, which shows that the values above were refused
    // for their type or size and not because the key was wrong.
    ASSERT_EQ(WriteValue(REG_BINARY, StoredBlock(2, 7)), ERROR_SUCCESS);
    Create();
    EXPECT_EQ(LineWidth(), 7);
}

} // namespace
} // namespace gyro::test
