// Logical palettes.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/ObjectTable.h"

#include <algorithm>

using namespace gyro::gfx;

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
    // An empty palette is refused here, so later calls can rely on at least one entry.
    if (!plpal || plpal->palVersion != PALETTE_VERSION || plpal->palNumEntries == 0 ||
        plpal->palNumEntries > MAX_PALETTE_ENTRIES)
        return nullptr;
    // The structure is variable in length: the caller's memory must hold palNumEntries entries
    // from this one on.
    const PALETTEENTRY* first = &plpal->palPalEntry[0];
    std::vector<PALETTEENTRY> entries(first, first + plpal->palNumEntries);
    return AddObject<HPALETTE>(std::make_shared<Palette>(std::move(entries)));
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, PALETTEENTRY* pPalEntries) {
    Palette* palette = Get<Palette>(hpal);
    if (!palette)
        return 0;
    UINT size = static_cast<UINT>(palette->m_entries.size());
    // A null buffer is a query for the palette's size, answered before iStart is looked at.
    if (!pPalEntries)
        return size;
    if (iStart >= size)
        return 0;
    // iStart is below size here, so the subtraction cannot wrap. With 16 entries, start 10 and a
    // request for 20, 6 are copied.
    UINT count = std::min(nEntries, size - iStart);
    std::copy_n(palette->m_entries.begin() + iStart, count, pPalEntries);
    return count;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, const PALETTEENTRY* pPalEntries) {
    Palette* palette = Get<Palette>(hpal);
    // Stock palettes are read-only through this call.
    if (!palette || palette->IsStock() || !pPalEntries)
        return 0;
    UINT size = static_cast<UINT>(palette->m_entries.size());
    if (iStart >= size)
        return 0;
    UINT count = std::min(nEntries, size - iStart);
    std::copy_n(pPalEntries, count, palette->m_entries.begin() + iStart);
    return count;
}
