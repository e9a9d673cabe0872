/*
 * Keeps the menus in one table keyed by handle value and carries out the calls that build, change,
 * query and destroy them. Items refer to their pop-ups by handle, so each step down the tree is a
 * fresh table lookup that may find nothing. Calls that name an item go through FindItem, whose
 * result also tells which menu really holds it, possibly a nested pop-up; edits and redraws must
 * use that menu, not the handle passed in. A menu attached as a bar knows its window, and Changed
 * uses this to have the bar drawn again.
 */
#include "Menu.h"

#include "MenuBar.h"
#include "MenuData.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/module/Module.h"

#include <cctype>
#include <unordered_map>

using namespace gyro::win;

namespace {

struct MenuTable {
    // Insertions leave pointers to the elements of an unordered_map valid, so a MenuData pointer
    // holds until its own menu is erased.
    std::unordered_map<std::uint32_t, MenuData> menus;
    std::uint32_t nextHandle = 0x1000;
};

// The table is built on first use, so it exists even for a menu created during static
// initialization.
MenuTable& Table() {
    static MenuTable table;
    return table;
}

HMENU NewMenu(bool bPopup) {
    HMENU hMenu(Table().nextHandle++);
    Table().menus[hMenu.value].bPopup = bPopup;
    return hMenu;
}

// For calls that must report a bad handle; FindMenu looks up the same table without touching the
// last error.
MenuData* Lookup(HMENU hMenu) {
    MenuData* pMenu = FindMenu(hMenu);
    if (!pMenu)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return pMenu;
}

// Whether hMenu is hTree or lies somewhere below it.
bool Reaches(HMENU hTree, HMENU hMenu) {
    // Counting the menu itself also refuses adding a menu directly to itself.
    if (hTree == hMenu)
        return true;
    const MenuData* pTree = FindMenu(hTree);
    // The loop runs over a temporary copy of the items, or an empty list when the handle is stale.
    for (const MenuItem& item : pTree ? pTree->items : std::vector<MenuItem>{})
        if (item.IsPopup() && Reaches(item.hSubMenu, hMenu))
            return true;
    return false;
}

// A pop-up that holds the menu it is added to would make the menu its own ancestor.
bool MakeItem(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem, MenuItem& item) {
    // Only state and kind bits are stored; MF_BYPOSITION merely says how the caller named a place.
    item.uFlags = uFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
    if (item.IsPopup()) {
        item.hSubMenu = HMENU(static_cast<std::uint32_t>(uIDNewItem));
        // If A holds B, adding A to B is refused here because Reaches(A, B) finds B among A's
        // items.
        if (!FindMenu(item.hSubMenu) || Reaches(item.hSubMenu, hMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        // A menu made by CreateMenu turns into a pop-up once it is placed under an item.
        FindMenu(item.hSubMenu)->bPopup = true;
    } else {
        item.uId = static_cast<UINT>(uIDNewItem);
    }
    item.strText = (!item.IsSeparator() && lpNewItem) ? lpNewItem : "";
    return true;
}

// A menu without a bar owner, such as an ordinary pop-up, needs no redraw here.
void Changed(const MenuData& menu) {
    if (menu.hBarOwner)
        DrawMenuBar(menu.hBarOwner);
}

BOOL Remove(HMENU hMenu, UINT uPosition, UINT uFlags, bool bDestroy) {
    std::optional<ItemRef> ref = FindItem(hMenu, uPosition, uFlags);
    if (!ref)
        return FALSE;
    // The handle is read before the erase, after which the reference no longer names this item.
    // The pop-up is destroyed last, when the item that pointed to it is gone.
    HMENU hSub = ref->Item().hSubMenu;
    ref->pMenu->items.erase(ref->pMenu->items.begin() + static_cast<std::ptrdiff_t>(ref->index));
    Changed(*ref->pMenu);
    if (bDestroy && hSub)
        DestroyMenu(hSub);
    return TRUE;
}

} // namespace

namespace gyro::win {

MenuData* FindMenu(HMENU hMenu) {
    auto it = Table().menus.find(hMenu.value);
    return it == Table().menus.end() ? nullptr : &it->second;
}

// A position is looked up in this menu alone. A command id is searched depth first in item order,
// and the first match wins; pop-up items and separators never match by id, though pop-ups are
// entered.
std::optional<ItemRef> FindItem(HMENU hMenu, UINT uItem, UINT uFlags) {
    MenuData* pMenu = FindMenu(hMenu);
    if (!pMenu)
        return std::nullopt;
    if (uFlags & MF_BYPOSITION) {
        if (uItem >= pMenu->items.size())
            return std::nullopt;
        return ItemRef{pMenu, hMenu, uItem};
    }
    for (std::size_t i = 0; i < pMenu->items.size(); ++i) {
        const MenuItem& item = pMenu->items[i];
        if (!item.IsPopup() && !item.IsSeparator() && item.uId == uItem)
            return ItemRef{pMenu, hMenu, i};
        if (item.IsPopup())
            if (auto inner = FindItem(item.hSubMenu, uItem, uFlags))
                return inner;
    }
    return std::nullopt;
}

// Skips "&&" as a pair, so "Cut && &Paste" gives 'p'. A lone '&' at the end marks nothing, and 0
// means no access key.
char MnemonicOf(const std::string& strText) {
    for (std::size_t i = 0; i + 1 < strText.size(); ++i) {
        if (strText[i] != '&')
            continue;
        if (strText[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(strText[i + 1])));
        ++i;
    }
    return 0;
}

// Two items with the same access key give -1, just like no match, so an ambiguous key chooses
// nothing. A zero ch is ruled out because it would match items without a key.
INT FindMnemonic(const MenuData& menu, char ch) {
    INT iFound = -1;
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        if (ch == 0 || MnemonicOf(menu.items[i].strText) != ch)
            continue;
        if (iFound >= 0)
            return -1;
        iFound = static_cast<INT>(i);
    }
    return iFound;
}

} // namespace gyro::win

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU hMenu) {
    MenuData* pMenu = Lookup(hMenu);
    if (!pMenu)
        return FALSE;
    // The items and owner are taken out first because the erase ends pMenu's life. With the entry
    // gone, the SetMenu call below only has the window's side of the link to clear.
    std::vector<MenuItem> items = std::move(pMenu->items);
    HWND hOwner = pMenu->hBarOwner;
    Table().menus.erase(hMenu.value);
    if (hOwner && GetMenu(hOwner) == hMenu)
        SetMenu(hOwner, HMENU());
    // A pop-up that was already destroyed merely fails its own lookup.
    for (const MenuItem& item : items)
        if (item.IsPopup())
            DestroyMenu(item.hSubMenu);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu) {
    return FindMenu(hMenu) ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    MenuData* pMenu = Lookup(hMenu);
    MenuItem item;
    // The item is complete before the menu is touched, so a refused one leaves the menu unchanged.
    if (!pMenu || !MakeItem(hMenu, uFlags, uIDNewItem, lpNewItem, item))
        return FALSE;
    pMenu->items.push_back(std::move(item));
    Changed(*pMenu);
    return TRUE;
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    MenuData* pMenu = Lookup(hMenu);
    MenuItem item;
    if (!pMenu || !MakeItem(hMenu, uFlags, uIDNewItem, lpNewItem, item))
        return FALSE;
    // FindItem knows no position past the last item, so appending has to be split off before the
    // search.
    if ((uFlags & MF_BYPOSITION) && uPosition >= pMenu->items.size())
        return AppendMenuA(hMenu, uFlags & ~MF_BYPOSITION, uIDNewItem, lpNewItem);
    std::optional<ItemRef> ref = FindItem(hMenu, uPosition, uFlags);
    if (!ref)
        return FALSE;
    ref->pMenu->items.insert(ref->pMenu->items.begin() + static_cast<std::ptrdiff_t>(ref->index),
                             std::move(item));
    Changed(*ref->pMenu);
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return Remove(hMenu, uPosition, uFlags, false);
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
    return Remove(hMenu, uPosition, uFlags, true);
}

// uEnable carries both the way to find the item and its new state. Enabling a grayed item returns
// 1 and redraws; repeating the call returns 0 and does not.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    std::optional<ItemRef> ref = FindItem(hMenu, uIDEnableItem, uEnable);
    if (!ref)
        return -1;
    MenuItem& item = ref->Item();
    UINT uOld = item.uFlags & (MF_GRAYED | MF_DISABLED);
    item.uFlags =
        (item.uFlags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    if (uOld != (item.uFlags & (MF_GRAYED | MF_DISABLED)))
        Changed(*ref->pMenu);
    return static_cast<BOOL>(uOld);
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    std::optional<ItemRef> ref = FindItem(hMenu, uIDCheckItem, uCheck);
    if (!ref)
        return 0xFFFFFFFFu;
    MenuItem& item = ref->Item();
    DWORD dwOld = item.uFlags & MF_CHECKED;
    item.uFlags = (item.uFlags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return dwOld;
}

INT GetMenuItemCount(HMENU hMenu) {
    MenuData* pMenu = Lookup(hMenu);
    return pMenu ? static_cast<INT>(pMenu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, INT nPos) {
    std::optional<ItemRef> ref = FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    // A negative position turns into a huge unsigned one, and is refused here in any case.
    if (!ref || nPos < 0 || ref->Item().IsPopup())
        return 0xFFFFFFFFu;
    return ref->Item().uId;
}

HMENU GetSubMenu(HMENU hMenu, INT nPos) {
    std::optional<ItemRef> ref = FindItem(hMenu, static_cast<UINT>(nPos), MF_BYPOSITION);
    return ref && nPos >= 0 ? ref->Item().hSubMenu : HMENU();
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    std::optional<ItemRef> ref = FindItem(hMenu, uId, uFlags);
    if (!ref)
        return 0xFFFFFFFFu;
    const MenuItem& item = ref->Item();
    if (!item.IsPopup())
        return item.uFlags;
    MenuData* pSub = FindMenu(item.hSubMenu);
    UINT uCount = pSub ? static_cast<UINT>(pSub->items.size()) : 0;
    // A pop-up item with 3 entries and no other flags gives 0x0310. The cap keeps the count within
    // eight bits, so 300 entries read as 255.
    return item.uFlags | (std::min<UINT>(uCount, 0xFF) << 8);
}

INT GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, INT cchMax, UINT flags) {
    std::optional<ItemRef> ref = FindItem(hMenu, uIDItem, flags);
    if (!ref)
        return 0;
    const std::string& text = ref->Item().strText;
    // Without a usable buffer the full length is returned, which lets a caller size one.
    if (!lpString || cchMax <= 0)
        return static_cast<INT>(text.size());
    // One place is kept for the terminator: "&File" with cchMax 5 copies "&Fil" and returns 4.
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchMax - 1));
    text.copy(lpString, n);
    lpString[n] = '\0';
    return static_cast<INT>(n);
}
