// The EDIT class, single line: typing, a caret and a selection moved by keys and the
// mouse, the clipboard keys, a limit on the length and, with ES_AUTOHSCROLL, a text
// that scrolls to keep the caret in view (without it, text that would not fit is
// refused). Positions count characters, not bytes; the window text stays UTF-8.
//
// Every change of the text sends one EN_CHANGE: each edit the user makes, each
// EM_REPLACESEL, and each WM_SETTEXT even when the new text equals the old.
#include "BuiltInClasses.h"
#include "Clipboard.h"
#include "Control.h"
#include "Input.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Utf8.h"

#include <algorithm>

namespace gyro::win {

namespace {

// Keeps one line of text as UTF-32 characters with two positions in it, an anchor and a caret,
// whose span is the selection. Keys, mouse and messages end either in Select, which moves the
// positions, or in ReplaceSelection, through which typing, pasting and deleting go. Both then
// scroll the caret into view and repaint. A changed text is also stored as the window text in
// UTF-8. SetText sends EN_CHANGE itself, while callers of ReplaceSelection send it when that
// returns true. Both positions must stay between 0 and the text's length.
constexpr INT kMargin = 2;
// Counted in characters; EM_LIMITTEXT with 0 returns to this value.
constexpr std::size_t kDefaultLimit = 30000;

class Edit : public Control {
public:
    // The initial text is taken whole, without regard to the limit, and sends no EN_CHANGE.
    Edit(HWND hWnd, const CREATESTRUCTA& cs)
        : Control(hWnd), m_text(gfx::DecodeUtf8(cs.lpszName ? cs.lpszName : "")) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void OnLButtonDown(POINT pt, WPARAM wKeys) override;
    void OnMouseMove(POINT pt, WPARAM wKeys) override;
    void OnLButtonUp(POINT pt, WPARAM wKeys) override;
    // A lost capture ends a drag, else later mouse moves would go on selecting.
    void OnCaptureChanged() override { m_bSelecting = false; }
    bool OnKeyDown(UINT uVk) override;
    bool OnChar(UINT uChar) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    // Arrows are claimed so that the dialog does not use them to change controls, and
    // DLGC_HASSETSEL makes SetDialogFocus select the text. Tab and Enter are left to the dialog.
    LRESULT OnGetDlgCode() override { return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS; }

private:
    // The caret may lie on either side of the anchor, so code that needs an ordered range goes
    // through SelStart and SelEnd.
    std::size_t SelStart() const { return std::min(m_iAnchor, m_iCaret); }
    std::size_t SelEnd() const { return std::max(m_iAnchor, m_iCaret); }
    bool IsReadOnly() const { return (Style() & ES_READONLY) != 0; }

    // Replaces the selection with the text, cut to the limit (and, without
    // ES_AUTOHSCROLL, to the width); false when nothing could change.
    bool ReplaceSelection(std::u32string_view text);
    void SetText(std::u32string text);
    void StoreWindowText();
    void MoveCaret(std::size_t iTo, bool bExtend);
    void Select(std::size_t iAnchor, std::size_t iCaret);
    void Copy() const;
    bool KeyWithControl(UINT uVk);

    INT Width(std::size_t iFrom, std::size_t iTo) const;
    std::size_t PositionAt(POINT pt) const;
    void ScrollCaretIntoView();
    LRESULT GetSelection(WPARAM wParam, LPARAM lParam) const;

    std::u32string m_text;
    std::size_t m_iAnchor = 0;
    std::size_t m_iCaret = 0;
    std::size_t m_limit = kDefaultLimit;
    INT m_iScroll = 0; // pixels of text scrolled out at the left
    // True only during a drag that holds the mouse capture.
    bool m_bSelecting = false;
    bool m_bFocused = false;
};

// Measures with the control's font.
class MeasureDC {
public:
    explicit MeasureDC(HFONT hFont) : m_hdc(CreateCompatibleDC(HDC())) {
        m_hOld = SelectObject(m_hdc, HGDIOBJ(hFont));
    }
    ~MeasureDC() {
        // The font is still the control's, so it is taken out of the DC before the DC is deleted.
        SelectObject(m_hdc, m_hOld);
        DeleteDC(m_hdc);
    }
    // A copy would restore and delete the same DC a second time.
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    INT Width(const std::string& text) const {
        SIZE size{0, 0};
        GetTextExtentPoint32A(m_hdc, text.c_str(), static_cast<INT>(text.size()), &size);
        return size.cx;
    }

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

std::optional<LRESULT> Edit::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SETTEXT:
        SetText(gfx::DecodeUtf8(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""));
        return TRUE;
    case EM_GETSEL:
        return GetSelection(wParam, lParam);
    case EM_SETSEL: {
        auto iStart = static_cast<INT>(wParam);
        auto iEnd = static_cast<INT>(lParam);
        // A negative start drops the selection and leaves the caret where it is.
        if (iStart < 0)
            return Select(m_iCaret, m_iCaret), 0;
        // A negative end means the end of the text, and larger values are clamped. In a text of 5
        // characters, 0 and -1 select 0 to 5, and 2 and 99 select 2 to 5.
        std::size_t iTo = iEnd < 0 ? m_text.size() : std::min<std::size_t>(iEnd, m_text.size());
        Select(std::min<std::size_t>(iStart, m_text.size()), iTo);
        return 0;
    }
    case EM_REPLACESEL: {
        auto text = gfx::DecodeUtf8(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // ES_READONLY does not stop this message; it is checked only where the user edits. The
        // length limit still applies.
        if (ReplaceSelection(text))
            Notify(EN_CHANGE);
        return 0;
    }
    case EM_LIMITTEXT:
        // A lower limit does not shorten the present text, it only restricts what is inserted
        // later.
        m_limit = wParam ? static_cast<std::size_t>(wParam) : kDefaultLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_limit);
    default:
        return std::nullopt;
    }
}

LRESULT Edit::GetSelection(WPARAM wParam, LPARAM lParam) const {
    auto dwStart = static_cast<DWORD>(SelStart());
    auto dwEnd = static_cast<DWORD>(SelEnd());
    // Either pointer may be null. The positions are reported in order, so the caller cannot tell
    // at which end the caret is.
    if (auto* pStart = reinterpret_cast<DWORD*>(wParam))
        *pStart = dwStart;
    if (auto* pEnd = reinterpret_cast<DWORD*>(lParam))
        *pEnd = dwEnd;
    return MAKELRESULT(static_cast<INT>(dwStart), static_cast<INT>(dwEnd));
}

void Edit::StoreWindowText() {
    std::string strText = gfx::EncodeUtf8(m_text);
    // Goes straight to the default procedure, because a WM_SETTEXT sent to the window would arrive
    // in SetText again and reset the caret.
    DefWindowProcA(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

void Edit::SetText(std::u32string text) {
    m_text = std::move(text);
    m_iAnchor = m_iCaret = 0;
    m_iScroll = 0;
    StoreWindowText();
    Invalidate();
    // Sent last, when text, positions and window text agree, as the parent may read the control
    // while handling it.
    Notify(EN_CHANGE);
}

bool Edit::ReplaceSelection(std::u32string_view text) {
    std::size_t iStart = SelStart();
    // Room is what the limit leaves beside the unselected text: with limit 10, 9 characters and 2
    // of them selected, 7 are kept and 3 may come in.
    std::size_t iKept = m_text.size() - (SelEnd() - iStart);
    // SetText can leave more text than the limit; the comparison keeps the unsigned subtraction
    // from wrapping to a huge room.
    std::size_t iRoom = m_limit > iKept ? m_limit - iKept : 0;
    std::u32string inserted(text.substr(0, std::min(text.size(), iRoom)));
    std::u32string next = m_text.substr(0, iStart) + inserted + m_text.substr(SelEnd());
    if (!(Style() & ES_AUTOHSCROLL)) {
        RECT rc = ClientRect();
        MeasureDC dc(Font());
        // Drops characters from the end of the insertion until the whole line fits between the two
        // margins. Once none are left it stops, even if the remaining text is still too wide.
        while (!inserted.empty() && dc.Width(gfx::EncodeUtf8(next)) > rc.right - 2 * kMargin) {
            inserted.pop_back();
            next = m_text.substr(0, iStart) + inserted + m_text.substr(SelEnd());
        }
    }
    if (inserted.size() < text.size())
        Notify(EN_MAXTEXT);
    // An empty insertion over a selection is a deletion and goes on; without a selection there is
    // nothing to change.
    if (inserted.empty() && iStart == SelEnd())
        return false;
    // The text and caret must be set before ScrollCaretIntoView, which measures the new text up to
    // the caret.
    m_text = std::move(next);
    m_iAnchor = m_iCaret = iStart + inserted.size();
    StoreWindowText();
    ScrollCaretIntoView();
    Invalidate();
    return true;
}

void Edit::Select(std::size_t iAnchor, std::size_t iCaret) {
    // Nothing is clamped here; callers pass positions that lie within the text.
    m_iAnchor = iAnchor;
    m_iCaret = iCaret;
    ScrollCaretIntoView();
    Invalidate();
}

void Edit::MoveCaret(std::size_t iTo, bool bExtend) {
    // Extending keeps the anchor and moves the caret alone; otherwise both land on the same
    // position and the selection is empty.
    Select(bExtend ? m_iAnchor : iTo, iTo);
}

void Edit::Copy() const {
    // Without a selection the clipboard keeps its contents.
    if (SelStart() < SelEnd())
        SetClipboardText(gfx::EncodeUtf8(m_text.substr(SelStart(), SelEnd() - SelStart())));
}

INT Edit::Width(std::size_t iFrom, std::size_t iTo) const {
    MeasureDC dc(Font());
    return dc.Width(gfx::EncodeUtf8(m_text.substr(iFrom, iTo - iFrom)));
}

// The character boundary nearest to the point.
std::size_t Edit::PositionAt(POINT pt) const {
    // From window to text coordinates: the margin comes off and the scrolled-out part is added.
    INT x = pt.x - kMargin + m_iScroll;
    MeasureDC dc(Font());
    std::string prefix;
    INT iLast = 0;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        gfx::AppendUtf8(prefix, m_text[i]);
        // The whole prefix is measured each time rather than adding up single characters, so the
        // boundaries match the Width(0, i) used for painting.
        INT iNext = dc.Width(prefix);
        // The middle of a character decides. Between boundaries at 10 and 18, x = 13 gives the
        // left one and x = 14 the right one; a point left of the text gives 0.
        if (x < (iLast + iNext) / 2)
            return i;
        iLast = iNext;
    }
    return m_text.size();
}

void Edit::ScrollCaretIntoView() {
    if (!(Style() & ES_AUTOHSCROLL)) {
        m_iScroll = 0;
        return;
    }
    // At least one pixel, so a control narrower than its margins still has a valid range.
    INT iVisible = std::max<INT>(ClientRect().right - 2 * kMargin, 1);
    INT x = Width(0, m_iCaret);
    // Scrolls only as far as needed. With 96 pixels visible and no scroll, a caret at 120 sets 24;
    // a caret then moved to 10 sets 10; anything between leaves it alone.
    if (x < m_iScroll)
        m_iScroll = x;
    else if (x > m_iScroll + iVisible)
        m_iScroll = x - iVisible;
}

void Edit::OnLButtonDown(POINT pt, WPARAM wKeys) {
    SetFocus(Handle());
    // Changing the focus notifies the parent, whose handler may destroy this control, so its
    // members are not touched before this check.
    if (!IsAlive())
        return;
    MoveCaret(PositionAt(pt), (wKeys & MK_SHIFT) != 0);
    SetCapture(Handle());
    // Selecting starts only if the capture was really obtained, as without it the button's release
    // might go elsewhere.
    m_bSelecting = GetCapture() == Handle();
}

void Edit::OnMouseMove(POINT pt, WPARAM) {
    // With the capture, points beyond the edges arrive too; the caret then leaves the visible part
    // and the text scrolls after it.
    if (m_bSelecting)
        MoveCaret(PositionAt(pt), true);
}

void Edit::OnLButtonUp(POINT pt, WPARAM) {
    if (!m_bSelecting)
        return;
    MoveCaret(PositionAt(pt), true);
    m_bSelecting = false;
    if (GetCapture() == Handle())
        ReleaseCapture();
}

bool Edit::KeyWithControl(UINT uVk) {
    switch (uVk) {
    case 'A':
        Select(0, m_text.size());
        return true;
    case 'C':
        Copy();
        return true;
    case 'X':
        // Cutting in a read-only control still copies; only the deletion is held back.
        Copy();
        if (!IsReadOnly() && SelStart() < SelEnd() && ReplaceSelection(U""))
            Notify(EN_CHANGE);
        return true;
    case 'V':
        if (!IsReadOnly() && ReplaceSelection(gfx::DecodeUtf8(ClipboardText())))
            Notify(EN_CHANGE);
        return true;
    default:
        // Not used up here, so OnKeyDown goes on and Ctrl with an arrow key acts like the arrow
        // alone.
        return false;
    }
}

bool Edit::OnKeyDown(UINT uVk) {
    bool bShift = GetKeyState(VK_SHIFT) < 0;
    if (GetKeyState(VK_CONTROL) < 0 && KeyWithControl(uVk))
        return true;
    switch (uVk) {
    case VK_LEFT:
        // Without Shift, an arrow first collapses a selection to its own side: from 2 to 5, Left
        // goes to 2 and Right to 5, with no further step.
        if (!bShift && SelStart() < SelEnd())
            return MoveCaret(SelStart(), false), true;
        return MoveCaret(m_iCaret ? m_iCaret - 1 : 0, bShift), true;
    case VK_RIGHT:
        if (!bShift && SelStart() < SelEnd())
            return MoveCaret(SelEnd(), false), true;
        return MoveCaret(std::min(m_iCaret + 1, m_text.size()), bShift), true;
    case VK_HOME:
        return MoveCaret(0, bShift), true;
    case VK_END:
        return MoveCaret(m_text.size(), bShift), true;
    case VK_BACK:
    case VK_DELETE: {
        if (IsReadOnly())
            return true;
        if (SelStart() == SelEnd()) {
            bool bBack = uVk == VK_BACK;
            // At the start for Backspace, or at the end for Delete, nothing can be removed and no
            // EN_CHANGE is sent.
            if (bBack ? m_iCaret == 0 : m_iCaret == m_text.size())
                return true;
            // Selects the one character to remove, so both cases share the deletion below:
            // Backspace with the caret at 3 sets the anchor to 2.
            m_iAnchor = bBack ? m_iCaret - 1 : m_iCaret + 1;
        }
        if (ReplaceSelection(U""))
            Notify(EN_CHANGE);
        return true;
    }
    default:
        return false;
    }
}

bool Edit::OnChar(UINT uChar) {
    // Control characters are reported as not handled; Backspace has done its work in OnKeyDown
    // already. DEL, and printable input to a read-only control, are swallowed.
    if (uChar < 0x20 || uChar == 0x7F || IsReadOnly())
        return uChar >= 0x20;
    char32_t ch = static_cast<char32_t>(uChar);
    if (ReplaceSelection(std::u32string_view(&ch, 1)))
        Notify(EN_CHANGE);
    return true;
}

void Edit::OnSetFocus() {
    m_bFocused = true;
    // Caret and highlight are painted only while focused, so a change of focus needs a repaint.
    // The positions themselves outlast the loss of focus.
    Invalidate();
    Notify(EN_SETFOCUS);
}

void Edit::OnKillFocus() {
    m_bFocused = false;
    Invalidate();
    Notify(EN_KILLFOCUS);
}

// The text on its background (WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC when disabled or read
// only), the selection while focused in the highlight colours, and the caret.
void Edit::OnPaint(HDC hdc) {
    RECT rc = ClientRect();
    bool bEnabled = IsEnabled();
    // Must come before GetTextColor below, since the parent may set the text colour in this DC
    // while choosing the brush.
    HBRUSH hbr = ControlColor(hdc, bEnabled && !IsReadOnly() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    FillRect(hdc, &rc, hbr);
    COLORREF crText = bEnabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    // Where the text starts, left of the window once scrolled: a scroll of 24 gives -22. Selection
    // and caret are placed from the same x.
    INT x = kMargin - m_iScroll;
    RECT rcText{x, 0, x + Width(0, m_text.size()) + 1, rc.bottom};
    UINT uFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    gfx::DrawLabel(hdc, gfx::EncodeUtf8(m_text), rcText, uFormat, true, crText);
    if (m_bFocused && SelStart() < SelEnd()) {
        // The selected part is painted a second time over the finished line, on the highlight
        // colour and in its own text colour.
        RECT rcSel{x + Width(0, SelStart()), 0, x + Width(0, SelEnd()), rc.bottom};
        FillSolidRect(hdc, &rcSel, GetSysColor(COLOR_HIGHLIGHT));
        std::string strSel = gfx::EncodeUtf8(m_text.substr(SelStart(), SelEnd() - SelStart()));
        gfx::DrawLabel(hdc, strSel, rcSel, uFormat, true, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (m_bFocused) {
        TEXTMETRICA tm{};
        GetTextMetricsA(hdc, &tm);
        INT xCaret = x + Width(0, m_iCaret);
        INT yTop = (rc.bottom - tm.tmHeight) / 2;
        // The caret is a plain bar one pixel wide and as high as the font, centred vertically and
        // drawn last so that the highlight does not cover it.
        RECT rcCaret{xCaret, yTop, xCaret + 1, yTop + tm.tmHeight};
        FillSolidRect(hdc, &rcCaret, crText);
    }
}

} // namespace

WNDCLASSA EditWindowClass() {
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<Edit>;
    wc.lpszClassName = WC_EDIT;
    return wc;
}

} // namespace gyro::win
