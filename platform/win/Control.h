// The base of the window system's own controls (internal). A control's state is an
// object of a Control subclass that the class procedure creates on WM_NCCREATE and the
// window record owns, so a control created by class name (as a dialog template does)
// is as whole as one made by a helper. The object lives as long as the record: a
// handler that destroys its own window may go on reading its fields, but must look
// the window up again before it acts on it.
#pragma once

#include "WinDefs.h"

#include <memory>
#include <optional>
#include <string>

namespace gyro::win {

class Control {
public:
    explicit Control(HWND hWnd) : m_hWnd(hWnd) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return m_hWnd; }
    // The one switch of a control: turns the messages into the handlers below; what a
    // handler leaves goes to DefWindowProc.
    LRESULT OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);

protected:
    // Messages of the control's own vocabulary (BM_*, EM_*, ...); nullopt: not taken.
    virtual std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Draws the whole client area with the control's font selected.
    virtual void OnPaint(HDC hdc) { (void)hdc; }
    // Answers WM_ERASEBKGND; controls that paint all of their area erase nothing.
    virtual bool OnEraseBackground(HDC hdc);
    virtual void OnLButtonDown(POINT pt, WPARAM wKeys) { (void)pt, (void)wKeys; }
    virtual void OnLButtonDoubleClick(POINT pt, WPARAM wKeys) { OnLButtonDown(pt, wKeys); }
    virtual void OnMouseMove(POINT pt, WPARAM wKeys) { (void)pt, (void)wKeys; }
    virtual void OnLButtonUp(POINT pt, WPARAM wKeys) { (void)pt, (void)wKeys; }
    virtual void OnCaptureChanged() {}
    // True when the key was taken; others go to default processing.
    virtual bool OnKeyDown(UINT uVk) { return (void)uVk, false; }
    virtual bool OnKeyUp(UINT uVk) { return (void)uVk, false; }
    virtual bool OnChar(UINT uChar) { return (void)uChar, false; }
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnEnable(bool bEnabled) { (void)bEnabled, Invalidate(); }
    virtual void OnTimer(UINT_PTR id) { (void)id; }
    // After the default handling stored the new text.
    virtual void OnTextChanged() { Invalidate(); }
    virtual LRESULT OnGetDlgCode() { return 0; }
    virtual LRESULT OnNcHitTest(LPARAM lParam);
    // The window is in its last message: give back what the control holds outside
    // itself (other windows, bitmaps, timers). The object itself goes with the record.
    virtual void OnNcDestroy() {}

    // Helpers for the subclasses.
    HWND Parent() const;
    INT Id() const;
    DWORD Style() const;
    bool IsEnabled() const;
    bool HasFocus() const;
    std::string Text() const;
    HFONT Font() const;
    RECT ClientRect() const;
    void Invalidate() const;
    // WM_COMMAND to the parent with the control's id and the code.
    void Notify(WORD wCode) const;
    // Sends WM_CTLCOLOR* to the parent, which sets the colours of hdc; returns the brush
    // to fill the background with.
    HBRUSH ControlColor(HDC hdc, UINT uMsg) const;
    // A control that stays alive after a message to another window.
    bool IsAlive() const;

private:
    HWND m_hWnd;
    HFONT m_hFont;
};

// The class procedure of a built-in class whose state is a T (constructed from the
// handle and the CREATESTRUCTA on WM_NCCREATE).
LRESULT DispatchToControl(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                          std::unique_ptr<Control> (*pfnCreate)(HWND, const CREATESTRUCTA&));
template <class T> LRESULT ControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return DispatchToControl(hWnd, uMsg, wParam, lParam,
                             [](HWND h, const CREATESTRUCTA& cs) -> std::unique_ptr<Control> {
                                 return std::make_unique<T>(h, cs);
                             });
}

// The state of a control of class T, null for any other window.
Control* ControlObjectOf(HWND hWnd);
template <class T> T* ControlOf(HWND hWnd) {
    return dynamic_cast<T*>(ControlObjectOf(hWnd));
}

} // namespace gyro::win
