// The colour dialog's own small windows (internal): a grid of colour cells, the
// hue-saturation field and the luminosity bar. Each tells its parent of a change made
// by the user with WM_COMMAND (its id, CWN_CHANGE); changes made by the messages below
// send nothing.
#pragma once

#include "WinDefs.h"

namespace gyro::win {

inline constexpr LPCSTR WC_COLORGRID = "GyroColorGrid";
inline constexpr LPCSTR WC_HUESATFIELD = "GyroHueSatField";
inline constexpr LPCSTR WC_LUMBAR = "GyroLumBar";

inline constexpr WORD CWN_CHANGE = 1;

// Colour grid: wParam the number of cells (at most kMaxGridCells), lParam the colours;
// the cells are laid out in rows of eight (a single cell fills the window). A grid with
// WS_TABSTOP takes the focus and moves its selection with the arrows; without, it is a
// plain sample.
inline constexpr INT kMaxGridCells = 64;
inline constexpr UINT CGM_SETCOLORS = WM_USER + 0x40;
// wParam the cell to select, -1 for none; answers the previous one.
inline constexpr UINT CGM_SETCURSEL = WM_USER + 0x41;
inline constexpr UINT CGM_GETCURSEL = WM_USER + 0x42;
// The colour of cell wParam.
inline constexpr UINT CGM_GETCOLOR = WM_USER + 0x43;

// Hue-saturation field: hue left to right, saturation from the top (full) to the
// bottom (none), drawn at the middle luminosity. wParam MAKEWPARAM(hue, sat).
inline constexpr UINT CFM_SETHUESAT = WM_USER + 0x48;
// Answers MAKELRESULT(hue, sat).
inline constexpr UINT CFM_GETHUESAT = WM_USER + 0x49;

// Luminosity bar: the colour of the field at every luminosity, full at the top, with a
// pointer at the current one. wParam MAKEWPARAM(hue, sat) for its colours.
inline constexpr UINT CLM_SETHUESAT = WM_USER + 0x50;
inline constexpr UINT CLM_SETLUM = WM_USER + 0x51;
inline constexpr UINT CLM_GETLUM = WM_USER + 0x52;

// A position 0 .. iLength - 1 along a field or bar and a value 0 .. iMax, both ways,
// rounded to the nearest, so that the two ends are exactly 0 and iMax.
INT ValueAt(INT iPos, INT iLength, INT iMax);
INT PositionOf(INT iValue, INT iLength, INT iMax);

} // namespace gyro::win
