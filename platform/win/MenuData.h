// The menu table inside the window system.
#pragma once

#include "Menu.h"

#include <optional>
#include <string>
#include <vector>

namespace gyro::win {

struct MenuItem {
    UINT uFlags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
    UINT uId = 0;
    HMENU hSubMenu;
    std::string strText; // with its '&' marks

    bool IsSeparator() const { return (uFlags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return (uFlags & MF_POPUP) != 0; }
    bool IsEnabled() const { return !(uFlags & (MF_GRAYED | MF_DISABLED)); }
};

struct MenuData {
    bool bPopup = false;
    std::vector<MenuItem> items;
    HWND hBarOwner; // the window that shows this menu as its bar
};

MenuData* FindMenu(HMENU hMenu);

struct ItemRef {
    MenuData* pMenu = nullptr;
    HMENU hMenu;
    std::size_t index = 0;
    MenuItem& Item() const { return pMenu->items[index]; }
};
// The item at a position, or the first with the command id in the menu or its pop-ups.
std::optional<ItemRef> FindItem(HMENU hMenu, UINT uItem, UINT uFlags);

// The lower-case access key of a text ('&' followed by it), 0 when it has none.
char MnemonicOf(const std::string& strText);
// The item of the menu whose access key is ch; -1 when none or several have it.
INT FindMnemonic(const MenuData& menu, char ch);

} // namespace gyro::win
