/*
 * Decodes a dialog resource into a DialogTemplate: styles, frame, caption and font, then a counted
 * list of items. The fields have no tags, so the order of the reads is the format itself.
 * ReadDialog takes the header and passes the same reader to ReadItem for each item, and the first
 * bad value ends the parse.
 */
#include "platform/module/ResourceFormat.h"
#include "platform/module/ResourceParsers.h"
#include "platform/module/TypedResource.h"

namespace {

using gyro::res::ByteReader;

// The smallest encoded item: two empty texts and the fixed fields.
constexpr std::size_t MIN_ITEM_BYTES = 2 + 2 + 4 + 4 + 4 + 4 * 2;

// Serves the dialog and its items alike. A position may be negative, a size may not.
template <class Frame> bool ReadFrame(ByteReader& reader, Frame* pFrame) {
    pFrame->x = reader.I16();
    pFrame->y = reader.I16();
    pFrame->cx = reader.I16();
    pFrame->cy = reader.I16();
    return reader.Ok() && pFrame->cx >= 0 && pFrame->cy >= 0;
}

// The class name is required while the text may be empty. The id is read as signed so that -1
// passes; the rest of the range is 0 to 65535.
bool ReadItem(ByteReader& reader, DialogItemTemplate* pItem) {
    pItem->className = reader.Text();
    pItem->text = reader.Text();
    pItem->id = reader.I32();
    pItem->style = reader.U32();
    pItem->exStyle = reader.U32();
    return ReadFrame(reader, pItem) && !pItem->className.empty() && pItem->id >= -1 &&
           pItem->id <= 0xFFFF;
}

bool ReadDialog(ByteReader& reader, DialogTemplate* pDialog) {
    // The raw byte is kept so that values above 1 can be refused; converted straight to a flag, 2
    // would pass as true.
    const std::uint8_t extended = reader.U8();
    pDialog->extended = extended != 0;
    pDialog->style = reader.U32();
    pDialog->exStyle = reader.U32();
    if (!ReadFrame(reader, pDialog) || extended > 1)
        return false;
    pDialog->caption = reader.Text();
    pDialog->fontName = reader.Text();
    pDialog->pointSize = reader.U16();
    pDialog->weight = reader.U16();
    const std::uint8_t italic = reader.U8();
    pDialog->italic = italic ? TRUE : FALSE;
    pDialog->charSet = reader.U8();
    const std::uint16_t nCount = reader.U16();
    // Bounds the count before the resize below allocates. An item takes at least 24 bytes, so with
    // 100 bytes left a count of 4 passes and 5 fails.
    if (!reader.Ok() || italic > 1 || nCount > reader.Remaining() / MIN_ITEM_BYTES)
        return false;
    // The font fields are present in the data either way, but they must be filled in only when the
    // style asks for a font.
    if ((pDialog->style & gyro::res::DS_SETFONT) &&
        (pDialog->fontName.empty() || pDialog->pointSize == 0))
        return false;
    pDialog->items.resize(nCount);
    for (DialogItemTemplate& item : pDialog->items) {
        if (!ReadItem(reader, &item))
            return false;
    }
    return true;
}

} // namespace

bool gyro::res::ParseDialogTemplate(std::span<const BYTE> data, DialogTemplate* pDialog) {
    return ParseWhole(data, pDialog, ReadDialog);
}

bool LoadDialogTemplate(HMODULE hModule, UINT id, DialogTemplate* pDialog) {
    return gyro::res::LoadTyped(hModule, RT_DIALOG, id, gyro::res::ParseDialogTemplate, pDialog);
}
