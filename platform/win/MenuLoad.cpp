/*
 * Builds a menu from a resource template by recursion: AddItems walks a list, and AddItem appends
 * one entry, first filling a new menu through AddItems when the entry is a pop-up. The first
 * failure stops the walk, and LoadMenuA then destroys the menu and returns a null handle.
 */
#include "Menu.h"
#include "platform/module/Resources.h"

namespace {

bool AddItems(HMENU hMenu, const std::vector<MenuItemTemplate>& items);

bool AddItem(HMENU hMenu, const MenuItemTemplate& item) {
    switch (item.kind) {
    case MenuItemTemplate::Kind::Separator:
        return AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    case MenuItemTemplate::Kind::Command:
        return AppendMenuA(hMenu, MF_STRING, item.id, item.text.c_str());
    case MenuItemTemplate::Kind::Popup: {
        HMENU hPopup = CreatePopupMenu();
        if (!AddItems(hPopup, item.items) ||
            !AppendMenuA(hMenu, MF_POPUP, hPopup.value, item.text.c_str())) {
            // Until the append succeeds nothing links the pop-up to hMenu, so it has to be
            // destroyed here.
            DestroyMenu(hPopup);
            return false;
        }
        return true;
    }
    }
    return false;
}

bool AddItems(HMENU hMenu, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& item : items)
        if (!AddItem(hMenu, item))
            return false;
    return true;
}

} // namespace

HMENU LoadMenuA(HINSTANCE hInstance, UINT uID) {
    MenuTemplate menuTemplate;
    if (!LoadMenuTemplate(hInstance, uID, &menuTemplate))
        return HMENU();
    HMENU hMenu = CreateMenu();
    if (!AddItems(hMenu, menuTemplate.items)) {
        DestroyMenu(hMenu);
        return HMENU();
    }
    return hMenu;
}
