/*
 * Decodes a menu resource into a tree of items. ReadItems reads a count and then that many items,
 * ReadItem chooses the fields by a leading kind byte, and a popup leads back to ReadItems one
 * level deeper. A failure at any depth ends the whole parse.
 */
#include "platform/module/ResourceFormat.h"
#include "platform/module/ResourceParsers.h"
#include "platform/module/TypedResource.h"

namespace {

using gyro::res::ByteReader;
using gyro::res::MenuKind;

// Declared ahead because the two readers call each other.
bool ReadItems(ByteReader& reader, int iDepth, std::vector<MenuItemTemplate>* pItems);

bool ReadItem(ByteReader& reader, int iDepth, MenuItemTemplate* pItem) {
    switch (static_cast<MenuKind>(reader.U8())) {
    case MenuKind::Command:
        pItem->kind = MenuItemTemplate::Kind::Command;
        pItem->text = reader.Text();
        pItem->id = reader.U32();
        return reader.Ok();
    case MenuKind::Separator:
        pItem->kind = MenuItemTemplate::Kind::Separator;
        return reader.Ok();
    case MenuKind::Popup:
        pItem->kind = MenuItemTemplate::Kind::Popup;
        pItem->text = reader.Text();
        // The limit keeps deeply nested data from exhausting the stack. Top-level items have depth
        // 1, so a popup found at depth MAX_MENU_DEPTH is refused. A failed read of the text shows
        // up in the reader's state, which ReadItems checks after the count.
        return iDepth < gyro::res::MAX_MENU_DEPTH && ReadItems(reader, iDepth + 1, &pItem->items);
    }
    // Reached by a kind byte that is none of the three; its length is unknown, so the parse cannot
    // skip over it.
    return false;
}

bool ReadItems(ByteReader& reader, int iDepth, std::vector<MenuItemTemplate>* pItems) {
    const std::uint16_t nCount = reader.U16();
    // Every item takes at least one byte, which bounds the count before any allocation.
    if (!reader.Ok() || nCount > reader.Remaining())
        return false;
    pItems->resize(nCount);
    for (MenuItemTemplate& item : *pItems) {
        if (!ReadItem(reader, iDepth, &item))
            return false;
    }
    return true;
}

} // namespace

bool gyro::res::ParseMenuTemplate(std::span<const BYTE> data, MenuTemplate* pMenu) {
    return ParseWhole(data, pMenu, [](ByteReader& reader, MenuTemplate* pRead) {
        return ReadItems(reader, 1, &pRead->items);
    });
}

bool LoadMenuTemplate(HMODULE hModule, UINT id, MenuTemplate* pMenu) {
    return gyro::res::LoadTyped(hModule, RT_MENU, id, gyro::res::ParseMenuTemplate, pMenu);
}
