// Resources a test program carries itself (the null module handle names the program),
// so the object finds its strings and cursors without the component's resource module.
#pragma once

#include "platform/module/ResourceDirectory.h"

#include <array>
#include <cstdint>

namespace gyro::test {

// A 32 x 32 cursor record with the hot spot at (15, 15); the fill tells cursors apart.
constexpr std::array<std::uint8_t, 264> CursorRecord(std::uint8_t fill) {
    // The empty braces zero the whole array, which a constexpr function needs before it may read
    // or return it. They also leave bytes 1, 3, 5 and 7 at zero.
    std::array<std::uint8_t, 264> bytes{};
    // Each header value sits at an even offset with a zero byte after it. Read as two bytes with
    // the low one first, the header gives 32, 32, 15 and 15. Values above 255 would need the odd
    // bytes as well.
    bytes[0] = 32;
    bytes[2] = 32;
    // The hot spot counts from zero, so (15, 15) lies just before the middle of the 32 pixels in
    // both directions.
    bytes[4] = 15;
    bytes[6] = 15;
    // The loop starts after the 8 header bytes and covers the other 264 - 8 = 256. Two records
    // with different fills therefore share the header and differ in each of these bytes. The macro
    // below gives cursor 205 the fill 0x05 and cursor 207 the fill 0x07, so no two of its cursors
    // are alike.
    for (std::size_t i = 8; i < bytes.size(); ++i)
        bytes[i] = fill;
    // The array is returned by value, so a caller that needs a lasting address must store it. The
    // macro does this in constexpr objects at namespace scope, whose data pointers stay valid for
    // the resource table.
    return bytes;
}

} // namespace gyro::test

// Every cursor of the mode, and the texts of the menu entries.
#define GYRO_TEST_RESOURCES(MODE_MENU_ITEM_TEXT)                                                   \
    namespace {                                                                                    \
    constexpr auto kCursor203 = gyro::test::CursorRecord(0x03);                                    \
    constexpr auto kCursor204 = gyro::test::CursorRecord(0x04);                                    \
    constexpr auto kCursor205 = gyro::test::CursorRecord(0x05);                                    \
    constexpr auto kCursor207 = gyro::test::CursorRecord(0x07);                                    \
    constexpr auto kCursor208 = gyro::test::CursorRecord(0x08);                                    \
    constexpr auto kCursor209 = gyro::test::CursorRecord(0x09);                                    \
    constexpr char kModeText[] = MODE_MENU_ITEM_TEXT;                                              \
    constexpr char kFitAllText[] = "Fit &All";                                                     \
    constexpr char kSeekText[] = "See&k";                                                          \
    template <std::size_t N> const std::uint8_t* Bytes(const char (&text)[N]) {                    \
        return reinterpret_cast<const std::uint8_t*>(text);                                        \
    }                                                                                              \
    const GyroResourceEntry kEntries[] = {                                                         \
        {"CURSOR", 203, kCursor203.data(), kCursor203.size()},                                     \
        {"CURSOR", 204, kCursor204.data(), kCursor204.size()},                                     \
        {"CURSOR", 205, kCursor205.data(), kCursor205.size()},                                     \
        {"CURSOR", 207, kCursor207.data(), kCursor207.size()},                                     \
        {"CURSOR", 208, kCursor208.data(), kCursor208.size()},                                     \
        {"CURSOR", 209, kCursor209.data(), kCursor209.size()},                                     \
        {"STRING", 32886, Bytes(kModeText), sizeof kModeText - 1},                                 \
        {"STRING", 101, Bytes(kFitAllText), sizeof kFitAllText - 1},                               \
        {"STRING", 102, Bytes(kSeekText), sizeof kSeekText - 1},                                   \
    };                                                                                             \
    }                                                                                              \
    extern "C" __attribute__((visibility("default")))                                              \
    const GyroResourceDirectory gyro_resources = {GYRO_RESOURCE_MAGIC, GYRO_RESOURCE_VERSION,      \
                                                  sizeof kEntries / sizeof kEntries[0], kEntries};
