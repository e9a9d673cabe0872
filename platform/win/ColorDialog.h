// The colour dialog: ChooseColorA with CHOOSECOLORA. Its basic part shows 48 basic
// colours and 16 custom ones; its full part ("Define Custom Colors >>") a
// hue-saturation field, a luminosity bar, a sample of the current colour and edit
// boxes for hue, saturation and luminosity (0 to 240, hue 0 to 239) and for red, green
// and blue (0 to 255), all kept in step both ways, and "Add to Custom Colors".
#pragma once

#include "WinDefs.h"

struct CHOOSECOLORA {
    DWORD lStructSize = sizeof(CHOOSECOLORA);
    HWND hwndOwner;
    HINSTANCE hInstance; // unused
    COLORREF rgbResult = 0;
    // 16 colours, read when the dialog opens and written back on OK; null: the
    // process's own custom colours alone.
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
};
using LPCHOOSECOLORA = CHOOSECOLORA*;

// Start on rgbResult (selected in the grid when it is one of the colours there);
// without it the dialog starts on the first basic colour.
inline constexpr DWORD CC_RGBINIT = 0x00000001;
// Open with the full part shown.
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
// The "Define Custom Colors" button is disabled.
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;

inline constexpr INT kCustomColorCount = 16;
inline constexpr INT kBasicColorCount = 48;

// Runs the dialog modally, owned by hwndOwner (else the active window). OK: TRUE with
// the chosen colour in rgbResult and the custom colours in lpCustColors and in the
// process's set, which the next dialog opened without an array starts from. Cancel,
// closing the dialog or a wrong lStructSize: FALSE and nothing changed.
BOOL ChooseColorA(CHOOSECOLORA* lpcc);
inline BOOL ChooseColor(CHOOSECOLORA* lpcc) {
    return ChooseColorA(lpcc);
}

// The ids of the dialog's controls, for scripts and tests.
inline constexpr INT IDC_COLOR_BASIC = 0x2D0;      // the basic colours' grid
inline constexpr INT IDC_COLOR_CUSTOM = 0x2D1;     // the custom colours' grid
inline constexpr INT IDC_COLOR_DEFINE = 0x2D2;     // "Define Custom Colors >>"
inline constexpr INT IDC_COLOR_FIELD = 0x2D3;      // hue and saturation
inline constexpr INT IDC_COLOR_LUMINOSITY = 0x2D4; // the luminosity bar
inline constexpr INT IDC_COLOR_SAMPLE = 0x2D5;
inline constexpr INT IDC_COLOR_HUE = 0x2D6; // the edit boxes
inline constexpr INT IDC_COLOR_SAT = 0x2D7;
inline constexpr INT IDC_COLOR_LUM = 0x2D8;
inline constexpr INT IDC_COLOR_RED = 0x2D9;
inline constexpr INT IDC_COLOR_GREEN = 0x2DA;
inline constexpr INT IDC_COLOR_BLUE = 0x2DB;
inline constexpr INT IDC_COLOR_ADD = 0x2DC; // "Add to Custom Colors"
