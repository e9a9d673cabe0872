/*
 * Checks the two halves of SDL keyboard input: key codes become Windows virtual keys, and UTF-8
 * text becomes code points. Each test walks a table of inputs and expected results, and the two
 * share no state.
 */
#include "platform/backend/sdl/SdlKeys.h"
#include "platform/win/WinDefs.h"

#include <gtest/gtest.h>

namespace gyro {
namespace {

TEST(SdlKeys, TranslatesKeyCodesToVirtualKeys) {
    struct Case {
        SDL_Keycode iSdl;
        UINT uVirtual;
    };
    // Left and right modifiers fold into one virtual key, and keypad Enter gives plain VK_RETURN.
    // The last three rows expect 0, the result for a key without a mapping.
    const Case rgCases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F12, VK_F12},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_9, VK_NUMPAD0 + 9},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_KP_PLUS, VK_ADD},
        {SDLK_F13, 0},
        {SDLK_SEMICOLON, 0},
        {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : rgCases) {
        EXPECT_EQ(VirtualKeyFromSdl(c.iSdl), c.uVirtual) << "key code " << c.iSdl;
    }
}

TEST(SdlKeys, DecodesTextAndReplacesMalformedSequences) {
    struct Case {
        const char* pszUtf8;
        std::u32string strExpected;
    };
    // A hex escape takes in every hex digit that follows, so the byte C3 and the letter a stand in
    // separate literals. The number of U+FFFD matters: the overlong pair gives two, the three-byte
    // surrogate one.
    const Case rgCases[] = {
        {"aZ", U"aZ"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"\xC3", U"\uFFFD"}, // cut short at the end
        {"\xC3"
         "a",
         U"\uFFFDa"},                    // cut short by a plain byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},   // overlong
        {"\xED\xA0\x80", U"\uFFFD"},     // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"}, // beyond U+10FFFF
        {"\x80x", U"\uFFFDx"},           // a stray continuation byte
        {"", U""},
    };
    for (const Case& c : rgCases) {
        EXPECT_EQ(DecodeUtf8(c.pszUtf8), c.strExpected) << c.pszUtf8;
    }
    // A null pointer reads as empty text.
    EXPECT_EQ(DecodeUtf8(nullptr), U"");
}

} // namespace
} // namespace gyro
