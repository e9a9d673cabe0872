/*
 * Stores values and checks what querying, enumerating and deleting give back, down to the byte.
 * Five of the six tests write straight into HKEY_CURRENT_USER, which is empty at the start of
 * each. Sizes are in bytes, and SetString counts the terminator, so a text of 12 characters
 * occupies 13. Sizes and name lengths go in as the room available and come out as the amount used
 * or needed, so they must be set again before each call. A buffer that is too small is left as it
 * was.
 */
#include "RegistryTestSupport.h"

#include <cstring>

namespace gyro::test {
namespace {

using RegistryValues = RegistryTest;

// The string serves as a byte buffer with its own length, so it can hold zero bytes. A null name
// means the key's default value.
struct TypedValue {
    const char* name;
    DWORD type;
    std::string bytes;
};

TEST_F(RegistryValues, EveryTypeRoundTripsAcrossReopening) {
    // Literals with zero bytes need an explicit length, or the string would end at the first zero.
    // The list entry, for example, has 6 bytes: a, zero, b, c and two zeros. The text without a
    // terminator must come back without one, and the type that is no standard one must come back
    // unchanged.
    const std::vector<TypedValue> values = {
        {"Text", REG_SZ, std::string("Gyrospect Class\0", 16)},
        {"Unterminated", REG_SZ, "no terminator"},
        {"Blob", REG_BINARY, std::string("\x00\x01\xFF\x00\x7F", 5)},
        {"Number", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
        {"List", REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
        {"Empty", REG_NONE, ""},
        {"OwnType", 0xC0DE1234, "kept as given"},
        {nullptr, REG_SZ, std::string("default\0", 8)},
    };
    HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Values");
    for (const auto& v : values) {
        ASSERT_EQ(RegSetValueExA(key, v.name, 0, v.type,
                                 reinterpret_cast<const BYTE*>(v.bytes.data()),
                                 static_cast<DWORD>(v.bytes.size())),
                  ERROR_SUCCESS);
    }
    // Selecting the database again ends the key's handle, so the key is opened anew and the values
    // come from the stored file.
    RegSetDatabasePath(DbPath().c_str());
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Values", &key), ERROR_SUCCESS);
    for (const auto& v : values) {
        DWORD type = 0;
        EXPECT_EQ(ReadValue(key, v.name, &type), v.bytes) << (v.name ? v.name : "(default)");
        EXPECT_EQ(type, v.type);
    }
    EXPECT_EQ(ReadValue(key, ""), std::string("default\0", 8)) << "empty name is the default";
}

TEST_F(RegistryValues, SmallBufferGetsMoreDataAndStaysUntouched) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "twelve chars"), ERROR_SUCCESS);
    // The text has 12 characters, so with its terminator it misses this buffer by one byte.
    BYTE buffer[12];
    // The fill pattern would show even a partial copy.
    std::memset(buffer, 0xAA, sizeof buffer);
    DWORD size = sizeof buffer;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, &type, buffer, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 13u);
    EXPECT_EQ(type, REG_SZ);
    for (BYTE b : buffer)
        ASSERT_EQ(b, 0xAA);

    size = 0;
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS)
        << "null data asks for the size";
    EXPECT_EQ(size, 13u);
    // A buffer without a size cannot be bounded, so the call is refused instead of copying.
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, ValueNamesIgnoreCaseAndKeepTheFirstSpelling) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "ThreadingModel", "Apartment"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "THREADINGMODEL", "Free"), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "threadingmodel"), "Free");
    char name[32];
    DWORD cch = sizeof name;
    ASSERT_EQ(RegEnumValueA(HKEY_CURRENT_USER, 0, name, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, cch), "ThreadingModel");
    // Index 1 is already past the end, so the second write replaced the value and did not add
    // another.
    EXPECT_EQ(RegEnumValueA(HKEY_CURRENT_USER, 1, name, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryValues, DeleteValueRemovesOnlyThatValue) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "a", "1"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "b", "2"), ERROR_SUCCESS);
    // The capital letter finds "a", and the repeated deletion below then has nothing left to
    // remove.
    EXPECT_EQ(RegDeleteValueA(HKEY_CURRENT_USER, "A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(HKEY_CURRENT_USER, "a"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "a"), "error 2");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "b"), "2");
}

TEST_F(RegistryValues, LimitsOnNamesAndSizes) {
    // The largest value allowed is 1 MiB, or 1,048,576 bytes; one byte more is refused further
    // down.
    const std::vector<BYTE> largest(1 << 20, 0x5A);
    EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "big", 0, REG_BINARY, largest.data(),
                             static_cast<DWORD>(largest.size())),
              ERROR_SUCCESS);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, "big").size(), largest.size());
    const std::vector<BYTE> tooLarge(largest.size() + 1);
    EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "big", 0, REG_BINARY, tooLarge.data(),
                             static_cast<DWORD>(tooLarge.size())),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, "big").size(), largest.size()) << "old value kept";

    // A value name may have 16383 characters. One more is a bad parameter for writing and for
    // querying, where a mere failed lookup would give ERROR_FILE_NOT_FOUND.
    const std::string longestName(16383, 'n');
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, longestName.c_str(), "x"), ERROR_SUCCESS);
    const std::string tooLongName(16384, 'n');
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, tooLongName.c_str(), "x"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, tooLongName.c_str(), nullptr, nullptr, nullptr,
                               nullptr),
              ERROR_INVALID_PARAMETER);
    // Null data is refused when the size claims 4 bytes to read.
    EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "null", 0, REG_BINARY, nullptr, 4),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, EnumerationReportsSizesWhenBuffersAreSmall) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "LongerName", "value"), ERROR_SUCCESS);
    char name[4] = "xyz";
    DWORD cch = sizeof name;
    BYTE data[16] = {};
    DWORD cb = sizeof data;
    // The data buffer is large enough here, so the name alone causes the failure: 10 characters
    // and a terminator do not fit in 4.
    EXPECT_EQ(RegEnumValueA(HKEY_CURRENT_USER, 0, name, &cch, nullptr, nullptr, data, &cb),
              ERROR_MORE_DATA);
    EXPECT_EQ(cch, 11u) << "buffer size needed, terminator included";
    EXPECT_STREQ(name, "xyz");

    char bigName[16];
    cch = sizeof bigName;
    // Now the name fits, but "value" with its terminator needs 6 bytes and only 2 are offered.
    cb = 2;
    EXPECT_EQ(RegEnumValueA(HKEY_CURRENT_USER, 0, bigName, &cch, nullptr, nullptr, data, &cb),
              ERROR_MORE_DATA);
    EXPECT_EQ(cb, 6u);
    // The buffer began as zeros, so this shows that neither failed call copied data.
    EXPECT_EQ(data[0], 0);

    // The failed call replaced both counts with its results, so they are set to the full buffer
    // sizes again.
    cch = sizeof bigName;
    cb = sizeof data;
    DWORD type = 0;
    ASSERT_EQ(RegEnumValueA(HKEY_CURRENT_USER, 0, bigName, &cch, nullptr, &type, data, &cb),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(bigName, cch), "LongerName");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), cb), std::string("value\0", 6));
    EXPECT_EQ(type, REG_SZ);
}

} // namespace
} // namespace gyro::test
