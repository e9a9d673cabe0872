// The colour dialog, built from the dialog manager, the standard controls and the
// colour grid, field and bar (ColorWells.h). One ColorChooser holds a run's state: the
// current colour both as RGB and as HSL (the hue of a grey is kept from before, so
// the field's cross does not jump), the custom colours being edited and whether the
// full part is open. Every change goes through SetColor, which brings all the other
// parts in step; the edit boxes' own EN_CHANGE during that is ignored.
#include "ColorDialog.h"
#include "ColorSpace.h"
#include "ColorWells.h"
#include "ControlDefs.h"
#include "Dialog.h"
#include "Input.h"
#include "MessageLoop.h"
#include "Window.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace gyro::win {

namespace {

// Eight columns: red, orange, yellow, green, cyan, blue, magenta and greys; rows from
// light to deep, then muted tones.
constexpr std::array<COLORREF, kBasicColorCount> kBasicColors = {
    RGB(255, 128, 128), RGB(255, 192, 128), RGB(255, 255, 128), RGB(128, 255, 128),
    RGB(128, 255, 255), RGB(128, 128, 255), RGB(255, 128, 255), RGB(255, 255, 255),
    RGB(255, 0, 0),     RGB(255, 128, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
    RGB(0, 255, 255),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(192, 192, 192),
    RGB(192, 0, 0),     RGB(192, 96, 0),    RGB(192, 192, 0),   RGB(0, 192, 0),
    RGB(0, 192, 192),   RGB(0, 0, 192),     RGB(192, 0, 192),   RGB(128, 128, 128),
    RGB(128, 0, 0),     RGB(128, 64, 0),    RGB(128, 128, 0),   RGB(0, 128, 0),
    RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(64, 64, 64),
    RGB(64, 0, 0),      RGB(64, 32, 0),     RGB(64, 64, 0),     RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(0, 0, 0),
    RGB(192, 128, 128), RGB(192, 160, 128), RGB(192, 192, 128), RGB(128, 192, 128),
    RGB(128, 192, 192), RGB(128, 128, 192), RGB(192, 128, 192), RGB(224, 224, 224),
};

using CustomColors = std::array<COLORREF, kCustomColorCount>;

// Custom colours kept between runs of the dialog, all white at first. They are the starting set
// when the caller passes no array, and each OK stores the edited set here.
CustomColors& ProcessCustomColors() {
    static CustomColors colors = [] {
        CustomColors all;
        all.fill(RGB(255, 255, 255));
        return all;
    }();
    return colors;
}

// The layout, in dialog units: the basic part left of kBasicWidth, the full part right.
constexpr SHORT kBasicWidth = 148;
// ShowFullPart tells the two parts apart by position alone, so a control of the full part must
// start at 148 or further right. The basic controls end at 142 and the full part's start at 154.
constexpr SHORT kFullWidth = 302;
constexpr SHORT kHeight = 188;

DialogItemTemplate Item(LPCSTR pszClass, LPCSTR pszText, INT iId, DWORD dwStyle, SHORT x, SHORT y,
                        SHORT cx, SHORT cy) {
    DialogItemTemplate item;
    item.className = pszClass;
    item.text = pszText;
    item.id = iId;
    // Every control is created visible; ShowFullPart hides the right-hand ones afterwards when the
    // dialog starts closed.
    item.style = dwStyle | WS_CHILD | WS_VISIBLE;
    item.x = x, item.y = y, item.cx = cx, item.cy = cy;
    return item;
}

// The label goes in directly before its edit box, because the dialog manager takes a static's
// mnemonic to the next control that can have the focus. With x at 198 the label covers 198 to 222
// and the box 224 to 244, clear of the second column at 250.
void AddEditRow(DialogTemplate& dlg, LPCSTR pszLabel, INT iId, SHORT x, SHORT y) {
    dlg.items.push_back(Item(WC_STATIC, pszLabel, -1, SS_RIGHT, x, SHORT(y + 2), 24, 9));
    DialogItemTemplate edit =
        Item(WC_EDIT, "", iId, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, SHORT(x + 26), y, 20, 12);
    edit.exStyle = WS_EX_CLIENTEDGE;
    dlg.items.push_back(edit);
}

// The order of the items is the tab order, so moving one changes how the keyboard walks the
// dialog. The template has the full width, and OnInit narrows the window when the full part stays
// closed.
DialogTemplate ColorDialogTemplate() {
    DialogTemplate dlg;
    dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dlg.cx = kFullWidth;
    dlg.cy = kHeight;
    dlg.caption = "Color";
    auto& items = dlg.items;
    items.push_back(Item(WC_STATIC, "&Basic colors:", -1, SS_LEFT, 6, 6, 136, 9));
    items.push_back(Item(WC_COLORGRID, "", IDC_COLOR_BASIC, WS_TABSTOP | WS_GROUP, 6, 16, 136, 84));
    items.push_back(Item(WC_STATIC, "&Custom colors:", -1, SS_LEFT, 6, 104, 136, 9));
    items.push_back(
        Item(WC_COLORGRID, "", IDC_COLOR_CUSTOM, WS_TABSTOP | WS_GROUP, 6, 114, 136, 28));
    items.push_back(Item(WC_BUTTON, "&Define Custom Colors >>", IDC_COLOR_DEFINE,
                         BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 6, 148, 136, 14));
    items.push_back(
        Item(WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 6, 168, 64, 14));
    items.push_back(Item(WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 78,
                         168, 64, 14));
    // The field, the bar and the sample have no WS_TABSTOP, so Tab passes them by; the edit boxes
    // set the same values from the keyboard.
    items.push_back(Item(WC_HUESATFIELD, "", IDC_COLOR_FIELD, 0, 154, 6, 120, 110));
    items.push_back(Item(WC_LUMBAR, "", IDC_COLOR_LUMINOSITY, 0, 280, 6, 16, 110));
    items.push_back(Item(WC_COLORGRID, "", IDC_COLOR_SAMPLE, 0, 154, 122, 40, 38));
    AddEditRow(dlg, "Hu&e:", IDC_COLOR_HUE, 198, 122);
    AddEditRow(dlg, "&Sat:", IDC_COLOR_SAT, 198, 136);
    AddEditRow(dlg, "&Lum:", IDC_COLOR_LUM, 198, 150);
    AddEditRow(dlg, "&Red:", IDC_COLOR_RED, 250, 122);
    AddEditRow(dlg, "&Green:", IDC_COLOR_GREEN, 250, 136);
    AddEditRow(dlg, "Bl&ue:", IDC_COLOR_BLUE, 250, 150);
    items.push_back(Item(WC_BUTTON, "&Add to Custom Colors", IDC_COLOR_ADD,
                         BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 154, 168, 142, 14));
    return dlg;
}

struct EditBox {
    INT iId;
    INT iMax;
};
// The order hue, saturation, luminosity, red, green, blue is shared with the value arrays in
// FromEdit, ShowValue and SetColor, which are matched by position. A new order here must be made
// there too. Hue counts from 0, so its highest value is one below the number of steps.
constexpr std::array<EditBox, 6> kEditBoxes = {{{IDC_COLOR_HUE, kHueSteps - 1},
                                                {IDC_COLOR_SAT, kHslMax},
                                                {IDC_COLOR_LUM, kHslMax},
                                                {IDC_COLOR_RED, 255},
                                                {IDC_COLOR_GREEN, 255},
                                                {IDC_COLOR_BLUE, 255}}};

// Null for an id that is no edit box, which OnCommand uses as its test.
const EditBox* EditBoxOf(INT iId) {
    for (const EditBox& box : kEditBoxes)
        if (box.iId == iId)
            return &box;
    return nullptr;
}

bool IsGrey(COLORREF cr) {
    return GetRValue(cr) == GetGValue(cr) && GetGValue(cr) == GetBValue(cr);
}

class ColorChooser {
public:
    // The custom colours are copied, so edits touch neither the caller's array nor the process's
    // set until OK. The structure itself is held by reference and must outlive the chooser.
    explicit ColorChooser(const CHOOSECOLORA& cc) : m_cc(cc) {
        m_custom = cc.lpCustColors ? ToArray(cc.lpCustColors) : ProcessCustomColors();
    }

    INT_PTR OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // What OK gives the caller.
    COLORREF Result() const { return m_cr; }
    const CustomColors& Custom() const { return m_custom; }

private:
    // Reads a full set, so the caller's array must have kCustomColorCount entries.
    static CustomColors ToArray(const COLORREF* pColors) {
        CustomColors colors;
        for (std::size_t i = 0; i < colors.size(); ++i)
            colors[i] = pColors[i];
        return colors;
    }
    HWND Item(INT iId) const { return GetDlgItem(m_hDlg, iId); }
    LRESULT Send(INT iId, UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendDlgItemMessageA(m_hDlg, iId, uMsg, wParam, lParam);
    }
    BOOL OnInit(HWND hDlg);
    void OnCommand(INT iId, WORD wCode);
    void ShowFullPart(bool bShow, bool bRecentre);
    void OpenFull();
    void PickFromGrid(INT iGrid);
    void FromEdit(INT iId);
    void AddCustom();
    void SetColor(COLORREF cr, Hsl hsl, INT iSource);
    void SetRgb(COLORREF cr, INT iSource);
    void WriteEdit(INT iId, INT iValue);
    void ShowValue(INT iId);
    std::optional<INT> ReadEdit(const EditBox& box);
    void SelectMatching();

    const CHOOSECOLORA& m_cc;
    HWND m_hDlg = HWND();
    CustomColors m_custom{};
    COLORREF m_cr = RGB(0, 0, 0);
    Hsl m_hsl;
    // True while WriteEdit sets a box's text, so that the EN_CHANGE it causes is not taken for
    // typing.
    bool m_bSyncing = false;
    bool m_bFull = false;
    // The cell the next colour goes to when no custom cell is selected; it starts at the first in
    // each run.
    INT m_iNextCustom = 0;
};

INT_PTR ColorChooser::OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
    switch (uMsg) {
    case WM_INITDIALOG:
        return OnInit(hDlg);
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ColorChooser::OnInit(HWND hDlg) {
    m_hDlg = hDlg;
    Send(IDC_COLOR_BASIC, CGM_SETCOLORS, kBasicColorCount, LPARAM(kBasicColors.data()));
    Send(IDC_COLOR_CUSTOM, CGM_SETCOLORS, kCustomColorCount, LPARAM(m_custom.data()));
    // Three digits are enough for the limits, and a typed 999 is brought down in ReadEdit.
    for (const EditBox& box : kEditBoxes)
        Send(box.iId, EM_LIMITTEXT, 3);
    if (m_cc.Flags & CC_RGBINIT) {
        // The top byte is dropped, since SelectMatching compares whole values with colours made by
        // RGB. The source 0 stands for no control, so every edit box is written.
        SetRgb(m_cc.rgbResult & 0x00FFFFFF, 0);
        // The selection has to follow SetRgb, because SetColor clears the basic grid's selection
        // for a colour that did not come from a grid. The same order holds in the other branch.
        SelectMatching();
    } else {
        SetRgb(kBasicColors[0], 0);
        Send(IDC_COLOR_BASIC, CGM_SETCURSEL, 0);
    }
    // CC_PREVENTFULLOPEN wins when both flags are set, and it also keeps the button disabled
    // below.
    bool bFull = (m_cc.Flags & CC_FULLOPEN) && !(m_cc.Flags & CC_PREVENTFULLOPEN);
    ShowFullPart(bFull, true);
    EnableWindow(Item(IDC_COLOR_DEFINE), !bFull && !(m_cc.Flags & CC_PREVENTFULLOPEN));
    return TRUE;
}

void ColorChooser::OnCommand(INT iId, WORD wCode) {
    switch (iId) {
    case IDOK:
    case IDCANCEL:
        // The id becomes the result of the modal call. The colour and the custom set stay in the
        // chooser, where ChooseColorA reads them after IDOK.
        EndDialog(m_hDlg, iId);
        return;
    case IDC_COLOR_DEFINE:
        if (wCode == BN_CLICKED)
            OpenFull();
        return;
    case IDC_COLOR_ADD:
        if (wCode == BN_CLICKED)
            AddCustom();
        return;
    case IDC_COLOR_BASIC:
    case IDC_COLOR_CUSTOM:
        if (wCode == CWN_CHANGE)
            PickFromGrid(iId);
        return;
    case IDC_COLOR_FIELD:
        if (wCode == CWN_CHANGE) {
            // The field packs hue in the low word and saturation in the high word. The luminosity
            // is not part of it and is kept from the present colour.
            auto hueSat = static_cast<DWORD>(Send(IDC_COLOR_FIELD, CFM_GETHUESAT));
            Hsl hsl{LOWORD(hueSat), HIWORD(hueSat), m_hsl.iLum};
            SetColor(HslToRgb(hsl), hsl, iId);
        }
        return;
    case IDC_COLOR_LUMINOSITY:
        if (wCode == CWN_CHANGE) {
            // The bar changes the luminosity alone; hue and saturation come from the stored HSL
            // and not from the RGB value, so they survive at black or white.
            Hsl hsl{m_hsl.iHue, m_hsl.iSat, static_cast<INT>(Send(iId, CLM_GETLUM))};
            SetColor(HslToRgb(hsl), hsl, iId);
        }
        return;
    default:
        // Without the m_bSyncing test, each box written by SetColor would come back as typed input
        // and set the colour again from a rounded value.
        if (wCode == EN_CHANGE && !m_bSyncing && EditBoxOf(iId))
            FromEdit(iId);
        else if (wCode == EN_KILLFOCUS && EditBoxOf(iId))
            ShowValue(iId); // a box left empty or with other text shows its value again
        return;
    }
}

// The full part is every control right of the basic part; closed, they are hidden
// (out of the tab order) and the dialog is only as wide as the basic part. At the
// start the dialog stays centred where it was placed at its full width; opened later,
// it grows to the right.
void ColorChooser::ShowFullPart(bool bShow, bool bRecentre) {
    m_bFull = bShow;
    RECT rcBasic{0, 0, kBasicWidth, 0}, rcFull{0, 0, kFullWidth, 0};
    // Dialog units become pixels according to the dialog's font, so the edges can be compared with
    // the windows' real positions.
    MapDialogRect(m_hDlg, &rcBasic);
    MapDialogRect(m_hDlg, &rcFull);
    for (HWND h = GetWindow(m_hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT rc;
        GetWindowRect(h, &rc);
        POINT pt{rc.left, rc.top};
        ScreenToClient(m_hDlg, &pt);
        // Both sides are in client pixels here; GetWindowRect alone would give screen coordinates.
        if (pt.x >= rcBasic.right)
            ShowWindow(h, bShow ? SW_SHOWNA : SW_HIDE);
    }
    RECT rcWindow, rcClient;
    GetWindowRect(m_hDlg, &rcWindow);
    GetClientRect(m_hDlg, &rcClient);
    // The frame is what the window has beyond its client area, and it is added to the new client
    // width. With a window 460 wide, a client area of 450 and a basic part of 220, the new width
    // is 230, and recentring moves the left edge right by 115.
    INT cxFrame = (rcWindow.right - rcWindow.left) - rcClient.right;
    INT cxClient = bShow ? rcFull.right : rcBasic.right;
    INT cxOld = rcWindow.right - rcWindow.left, cxNew = cxClient + cxFrame;
    INT x = bRecentre ? rcWindow.left + (cxOld - cxNew) / 2 : rcWindow.left;
    SetWindowPos(m_hDlg, HWND(), x, rcWindow.top, cxNew, rcWindow.bottom - rcWindow.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ColorChooser::OpenFull() {
    if (m_bFull || (m_cc.Flags & CC_PREVENTFULLOPEN))
        return;
    ShowFullPart(true, false);
    // The focus goes to the hue box before the button is disabled, since a disabled control that
    // keeps the focus would leave the keyboard without a target. TRUE says that wParam is a window
    // handle.
    SendMessageA(m_hDlg, WM_NEXTDLGCTL, WPARAM(Item(IDC_COLOR_HUE).value), TRUE);
    EnableWindow(Item(IDC_COLOR_DEFINE), FALSE);
}

void ColorChooser::PickFromGrid(INT iGrid) {
    auto i = static_cast<INT>(Send(iGrid, CGM_GETCURSEL));
    // A grid without a selection has no colour to give, so the present one stays.
    if (i < 0)
        return;
    // The two grids share one selection: picking in one clears the other. Passing the grid as the
    // source then keeps SetColor from clearing a basic cell just picked.
    Send(iGrid == IDC_COLOR_BASIC ? IDC_COLOR_CUSTOM : IDC_COLOR_BASIC, CGM_SETCURSEL, WPARAM(-1));
    SetRgb(static_cast<COLORREF>(Send(iGrid, CGM_GETCOLOR, WPARAM(i))), iGrid);
}

void ColorChooser::FromEdit(INT iId) {
    // The id must be that of an edit box; OnCommand has tested it before the call.
    const EditBox& box = *EditBoxOf(iId);
    std::optional<INT> value = ReadEdit(box);
    if (!value)
        return; // empty while the user types: the colour stays
    // The present values of all six boxes, of which the typed one is replaced. With RGB(10, 20,
    // 30), typing 200 in the green box gives RGB(10, 200, 30), and typing in an HSL box leaves the
    // other two HSL values as they were.
    std::array<INT, kEditBoxes.size()> values{m_hsl.iHue,      m_hsl.iSat,      m_hsl.iLum,
                                              GetRValue(m_cr), GetGValue(m_cr), GetBValue(m_cr)};
    // The box's index is its distance from the start of the table, which works because EditBoxOf
    // returns a pointer into it.
    values[static_cast<std::size_t>(&box - kEditBoxes.data())] = *value;
    if (iId == IDC_COLOR_HUE || iId == IDC_COLOR_SAT || iId == IDC_COLOR_LUM) {
        Hsl hsl{values[0], values[1], values[2]};
        SetColor(HslToRgb(hsl), hsl, iId);
    } else {
        SetRgb(RGB(BYTE(values[3]), BYTE(values[4]), BYTE(values[5])), iId);
    }
}

// The number in the box; one above the box's maximum is brought down to it, and the
// box shows the value it stands for.
std::optional<INT> ColorChooser::ReadEdit(const EditBox& box) {
    char sz[16] = {};
    GetDlgItemTextA(m_hDlg, box.iId, sz, sizeof sz);
    std::string text(sz);
    // Anything but plain digits gives no value, so a minus sign or a blank never reaches atoi.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    INT iValue = std::atoi(text.c_str());
    if (iValue > box.iMax) {
        iValue = box.iMax;
        WriteEdit(box.iId, iValue);
        // A 300 in the red box becomes 255 and is selected, so the next digit typed replaces it.
        Send(box.iId, EM_SETSEL, 0, -1);
    }
    return iValue;
}

void ColorChooser::WriteEdit(INT iId, INT iValue) {
    // The text change sends EN_CHANGE before SetDlgItemTextA returns, so the flag covers it. The
    // old value is put back instead of false, which lets a call inside another one leave the flag
    // set.
    bool bWas = m_bSyncing;
    m_bSyncing = true;
    SetDlgItemTextA(m_hDlg, iId, std::to_string(iValue).c_str());
    m_bSyncing = bWas;
}

void ColorChooser::ShowValue(INT iId) {
    INT values[] = {m_hsl.iHue,      m_hsl.iSat,      m_hsl.iLum,
                    GetRValue(m_cr), GetGValue(m_cr), GetBValue(m_cr)};
    // An empty optional differs from every number, so a box without a readable value is rewritten.
    // One that reads as the right number is left alone: 007 stays when the value is 7.
    for (std::size_t i = 0; i < kEditBoxes.size(); ++i)
        if (kEditBoxes[i].iId == iId && ReadEdit(kEditBoxes[i]) != values[i])
            WriteEdit(iId, values[i]);
}

void ColorChooser::SetRgb(COLORREF cr, INT iSource) {
    // A grey has no hue of its own, so the earlier one is put in; saturation and luminosity still
    // come from the new colour.
    Hsl hsl = RgbToHsl(cr);
    if (IsGrey(cr))
        hsl.iHue = m_hsl.iHue;
    SetColor(cr, hsl, iSource);
}

// Both forms are passed because a conversion to RGB and back can round: working out the HSL again
// here could move the field's cross or change a number the user has just typed. The members are
// set before any message goes out, so a handler that runs meanwhile sees the new colour.
void ColorChooser::SetColor(COLORREF cr, Hsl hsl, INT iSource) {
    m_cr = cr;
    m_hsl = hsl;
    INT values[] = {hsl.iHue, hsl.iSat, hsl.iLum, GetRValue(cr), GetGValue(cr), GetBValue(cr)};
    // The box being typed in is left out, as new text would disturb the caret under the user's
    // hands.
    for (std::size_t i = 0; i < kEditBoxes.size(); ++i)
        if (kEditBoxes[i].iId != iSource)
            WriteEdit(kEditBoxes[i].iId, values[i]);
    // A colour defined in the full part is no longer the basic cell; a selected custom
    // cell stays selected, as the place "Add to Custom Colors" puts it.
    if (iSource != IDC_COLOR_BASIC && iSource != IDC_COLOR_CUSTOM)
        Send(IDC_COLOR_BASIC, CGM_SETCURSEL, WPARAM(-1));
    Send(IDC_COLOR_FIELD, CFM_SETHUESAT, MAKEWPARAM(hsl.iHue, hsl.iSat));
    // The bar needs hue and saturation for its shades and, separately, the luminosity for its
    // mark.
    Send(IDC_COLOR_LUMINOSITY, CLM_SETHUESAT, MAKEWPARAM(hsl.iHue, hsl.iSat));
    Send(IDC_COLOR_LUMINOSITY, CLM_SETLUM, WPARAM(hsl.iLum));
    // The sample is a colour grid given a single cell.
    Send(IDC_COLOR_SAMPLE, CGM_SETCOLORS, 1, LPARAM(&m_cr));
}

// The first basic cell of the current colour, else the first custom one.
void ColorChooser::SelectMatching() {
    // The first match wins and ends the search. White is the basic cell with index 7, so it is
    // selected there and not among the custom cells, which may be white as well.
    for (INT i = 0; i < kBasicColorCount; ++i)
        if (kBasicColors[static_cast<std::size_t>(i)] == m_cr) {
            Send(IDC_COLOR_BASIC, CGM_SETCURSEL, WPARAM(i));
            return;
        }
    for (INT i = 0; i < kCustomColorCount; ++i)
        if (m_custom[static_cast<std::size_t>(i)] == m_cr) {
            Send(IDC_COLOR_CUSTOM, CGM_SETCURSEL, WPARAM(i));
            return;
        }
}

// Into the selected custom cell (which stays selected), else the next one in turn.
void ColorChooser::AddCustom() {
    // Without a selection the cells are filled in turn, and after the last one the first is
    // overwritten. Storing into a selected cell does not move that turn on.
    auto iSlot = static_cast<INT>(Send(IDC_COLOR_CUSTOM, CGM_GETCURSEL));
    if (iSlot < 0) {
        iSlot = m_iNextCustom;
        m_iNextCustom = (m_iNextCustom + 1) % kCustomColorCount;
    }
    m_custom[static_cast<std::size_t>(iSlot)] = m_cr;
    // The grid gets the full set again, though a single cell changed.
    Send(IDC_COLOR_CUSTOM, CGM_SETCOLORS, kCustomColorCount, LPARAM(m_custom.data()));
}

INT_PTR ColorDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The chooser's address arrives with WM_INITDIALOG and is kept in the dialog's own data.
    // Messages sent before that find null there and go to the default handling.
    if (uMsg == WM_INITDIALOG)
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
    auto* pChooser = reinterpret_cast<ColorChooser*>(GetWindowLongPtrA(hDlg, DWLP_USER));
    return pChooser ? pChooser->OnMessage(hDlg, uMsg, wParam, lParam) : FALSE;
}

} // namespace

} // namespace gyro::win

BOOL ChooseColorA(CHOOSECOLORA* lpcc) {
    using namespace gyro::win;
    // The size must match exactly, so a structure the caller left without its size is refused
    // before any other field is read.
    if (!lpcc || lpcc->lStructSize != sizeof(CHOOSECOLORA))
        return FALSE;
    ColorChooser chooser(*lpcc);
    DialogTemplate dlg = ColorDialogTemplate();
    // The call is modal and returns once the dialog has ended, so the chooser and the template can
    // live on the stack.
    INT_PTR iResult = DialogBoxIndirectParamA(HINSTANCE(), &dlg, lpcc->hwndOwner, ColorDialogProc,
                                              reinterpret_cast<LPARAM>(&chooser));
    // After Cancel, or when the dialog could not be made, the caller's structure and the process's
    // colours are unchanged.
    if (iResult != IDOK)
        return FALSE;
    lpcc->rgbResult = chooser.Result();
    // The process's set is updated even when the caller has an array, so a later call without one
    // starts from these colours.
    ProcessCustomColors() = chooser.Custom();
    if (lpcc->lpCustColors)
        for (std::size_t i = 0; i < chooser.Custom().size(); ++i)
            lpcc->lpCustColors[i] = chooser.Custom()[i];
    return TRUE;
}
