// The state of one property sheet window (internal): its pages, which of them exist,
// which have changes, and the page changes, applies and cancels of the sheet. The
// sheet's dialog procedure hands each message to OnMessage.
#pragma once

#include "PropertySheet.h"

#include <optional>
#include <string>
#include <vector>

namespace gyro::win {

struct SheetPage {
    PROPSHEETPAGEA psp;   // the copy the page's WM_INITDIALOG points to
    DialogTemplate page;  // its template, made a WS_EX_CONTROLPARENT child
    std::string strTitle; // the tab's caption
    HWND hWnd;            // null until the page is first shown
    bool bChanged = false;
};

class PropertySheetState {
public:
    // Loads the pages' templates; Loaded() is false when one is missing.
    explicit PropertySheetState(const PROPSHEETHEADERA& header);
    PropertySheetState(const PropertySheetState&) = delete;
    PropertySheetState& operator=(const PropertySheetState&) = delete;
    ~PropertySheetState();

    bool Loaded() const { return m_bLoaded; }
    bool IsModeless() const { return (m_header.dwFlags & PSH_MODELESS) != 0; }
    // The sheet's own template: the first page's font, the tab strip and the buttons.
    DialogTemplate SheetTemplate() const;
    // The dialog procedure's answer: nullopt leaves the message to the dialog manager.
    std::optional<LRESULT> OnMessage(HWND hSheet, UINT uMsg, WPARAM wParam, LPARAM lParam);

private:
    INT Count() const { return static_cast<INT>(m_pages.size()); }
    HWND Current() const;
    HWND Tabs() const;

    void OnInit();
    void Layout();
    std::optional<LRESULT> OnNotify(const NMHDR& hdr);
    std::optional<LRESULT> OnCommand(INT iId);
    bool OnSheetKey(const MSG& msg);

    // Asks the page shown to let go (PSN_KILLACTIVE); true when it does or none is shown.
    bool LeaveCurrent();
    // Makes the page if it is new, tells it PSN_SETACTIVE and shows it; false when it
    // could not be made.
    bool ShowPage(INT iPage);
    // As the user changes the page: leave, then show, back on the old one on failure.
    bool ChangePage(INT iPage);
    bool CreatePage(INT iPage);
    LRESULT NotifyPage(INT iPage, UINT uCode, LPARAM lParam);

    bool Apply(bool bClosing);
    void Cancel();
    void Close(INT_PTR result);
    void MarkChanged(HWND hPage, bool bChanged);
    void UpdateApply();

    PROPSHEETHEADERA m_header;
    std::string m_strCaption;
    std::vector<SheetPage> m_pages;
    bool m_bLoaded = false;
    HWND m_hSheet;
    INT m_iCurrent = -1;
    INT m_iCreating = -1; // the page inside its WM_INITDIALOG, not yet known by handle
    bool m_bApplied = false;
    bool m_bClosed = false;
    RECT m_rcPage{}; // where the pages go, in the sheet's client coordinates
};

} // namespace gyro::win
