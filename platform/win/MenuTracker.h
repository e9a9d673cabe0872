// Tracking of an open menu with the mouse and the keyboard: a modal loop over the menu
// bar of a frame and the pop-ups opened from it, or over one context menu (internal).
#pragma once

#include "MenuData.h"

#include <vector>

namespace gyro::win {

class MenuTracker {
public:
    MenuTracker(HWND hOwner, UINT uFlags);
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;
    ~MenuTracker();

    // Returns the chosen command id, 0 when nothing was chosen.
    UINT TrackPopup(HMENU hMenu, POINT ptScreen);
    // iItem: the bar item to start on; bOpen opens its pop-up at once.
    UINT TrackBar(HMENU hBar, INT iItem, bool bOpen);
    void Cancel() { m_bDone = true; }

    static MenuTracker* Current();
    // What a pop-up window shows: its menu, item rectangles and selection.
    struct Level {
        HMENU hMenu;
        HWND hWnd;
        INT iSelected = -1;
        std::vector<RECT> rects; // client coordinates
    };
    const Level* LevelOf(HWND hWnd) const;
    // The bar item the tracker highlights in hFrame's bar, -1 for none.
    INT BarItemFor(HWND hFrame, bool* pOpen) const;

private:
    UINT Run(HWND hCaptureHolder);
    bool HandleMessage(const MSG& msg);
    void OnMouse(const MSG& msg);
    void OnPress(POINT pt);
    void OnRelease(POINT pt, UINT uMsg);
    void OnMove(POINT pt);
    void OnKeyDown(const MSG& msg);
    bool OnMenuKey(UINT uVk);
    void OnVertical(INT iStep);
    void OnHorizontal(INT iStep);
    void OnEnter();
    void OnEscape();
    bool OnMnemonic(char ch);

    // Level index and item under a screen point, or -1.
    bool HitPopup(POINT pt, std::size_t& level, INT& item) const;
    INT HitBar(POINT pt) const;
    void Select(std::size_t level, INT iItem);
    void OpenSubmenu(std::size_t level);
    void OpenPopup(HMENU hMenu, POINT ptScreen, const RECT* pAvoid, INT iIndex);
    POINT PlacePopup(SIZE size, POINT ptScreen, const RECT* pAvoid) const;
    void CloseLevelsFrom(std::size_t level);
    void OpenBarItem(INT iItem);
    void SetBarItem(INT iItem, bool bOpen);
    void Activate(std::size_t level, INT iItem);
    void Finish(UINT uCommand);
    void Notify(UINT uMsg, WPARAM wParam, LPARAM lParam) const;
    MenuData* BarMenu() const;
    RECT BarItemScreenRect(INT iItem) const;

    HWND m_hOwner;
    UINT m_uFlags;
    HMENU m_hBar;
    INT m_iBarItem = -1;
    bool m_bBarOpen = false;
    std::vector<Level> m_levels;
    bool m_bDone = false;
    UINT m_uChosen = 0;
    MenuTracker* m_pOuter = nullptr;
};

} // namespace gyro::win
