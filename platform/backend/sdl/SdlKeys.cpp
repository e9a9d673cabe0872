/*
 * Maps SDL key codes to virtual keys and decodes UTF-8 text into code points. A key is looked up
 * in a table of single keys first, then in runs of consecutive codes. The decoder takes a length
 * from the lead byte, gathers continuation bytes and checks the result, going on after malformed
 * input.
 */
#include "SdlKeys.h"

#include "platform/win/WinDefs.h"

#include <algorithm>

namespace gyro {

namespace {

struct KeyPair {
    SDL_Keycode iSdl;
    UINT uVirtual;
};

// Left and right modifiers share one virtual key, as do both Enter keys, so the side is lost here.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
};

UINT RangeKey(SDL_Keycode iKey) {
    if (iKey >= SDLK_a && iKey <= SDLK_z) {
        return static_cast<UINT>('A' + (iKey - SDLK_a));
    }
    if (iKey >= SDLK_0 && iKey <= SDLK_9) {
        return static_cast<UINT>('0' + (iKey - SDLK_0));
    }
    if (iKey >= SDLK_F1 && iKey <= SDLK_F12) {
        return VK_F1 + static_cast<UINT>(iKey - SDLK_F1);
    }
    // SDL orders the keypad 1 to 9 and then 0, while the virtual keys start at 0; hence the + 1
    // and the separate case for SDLK_KP_0.
    if (iKey >= SDLK_KP_1 && iKey <= SDLK_KP_9) {
        return VK_NUMPAD0 + 1 + static_cast<UINT>(iKey - SDLK_KP_1);
    }
    return iKey == SDLK_KP_0 ? VK_NUMPAD0 : 0;
}

// The length of the sequence a lead byte starts, and the payload bits it carries.
int SequenceLength(unsigned char uLead, char32_t& chBits) {
    if (uLead < 0x80) {
        chBits = uLead;
        return 1;
    }
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed U+10FFFF, so these
    // fall through to length 0, as does a stray continuation byte.
    if (uLead >= 0xC2 && uLead < 0xE0) {
        chBits = uLead & 0x1Fu;
        return 2;
    }
    if (uLead >= 0xE0 && uLead < 0xF0) {
        chBits = uLead & 0x0Fu;
        return 3;
    }
    if (uLead >= 0xF0 && uLead < 0xF5) {
        chBits = uLead & 0x07u;
        return 4;
    }
    return 0;
}

bool IsValidScalar(char32_t chCode, int cBytes) {
    // Indexed by sequence length: the smallest code that needs that many bytes. E0 80 80 decodes
    // to 0, below 0x800, and is refused as overlong.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    return chCode >= kShortest[cBytes] && chCode <= 0x10FFFF &&
           (chCode < 0xD800 || chCode > 0xDFFF);
}

} // namespace

std::u32string DecodeUtf8(const char* pszUtf8) {
    std::u32string strOut;
    const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8 != nullptr ? pszUtf8 : "");
    while (*p != 0) {
        char32_t chCode = 0;
        int cBytes = SequenceLength(*p, chCode);
        int i = 1;
        // The terminating zero is no continuation byte, so a truncated sequence stops here without
        // reading past the end. E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        for (; i < cBytes && (p[i] & 0xC0u) == 0x80u; ++i) {
            chCode = (chCode << 6) | (p[i] & 0x3Fu);
        }
        bool bValid = cBytes > 0 && i == cBytes && IsValidScalar(chCode, cBytes);
        strOut.push_back(bValid ? chCode : U'\xFFFD');
        // Steps over the bytes accepted so far, and at least one, so bad input cannot stall the
        // loop.
        p += std::max(i, 1);
    }
    return strOut;
}

UINT VirtualKeyFromSdl(SDL_Keycode iKey) {
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.iSdl == iKey) {
            return pair.uVirtual;
        }
    }
    return RangeKey(iKey);
}

} // namespace gyro
