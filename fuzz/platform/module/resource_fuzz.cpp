// Feeds arbitrary bytes to the typed resource parsers: the first byte picks the kind.
// A parser must reject or accept without reading past the data, and an accepted
// record must be safe to read everywhere.
#include "platform/module/ResourceParsers.h"

#include <cstddef>
#include <cstdint>

namespace {

// Keeps the reads of accepted records from being optimised away.
volatile COLORREF g_sink;

void ReadBitmap(const BitmapResource& bitmap) {
    COLORREF sum = 0;
    for (INT y = -1; y <= bitmap.height; ++y) {
        for (INT x = -1; x <= bitmap.width; ++x)
            sum += bitmap.PixelColor(x, y) + bitmap.PixelIndex(x, y);
    }
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::span<const BYTE> bytes(data + 1, size - 1);
    switch (data[0] % 5) {
    case 0: {
        MenuTemplate menu;
        gyro::res::ParseMenuTemplate(bytes, &menu);
        break;
    }
    case 1: {
        ToolbarTemplate toolbar;
        gyro::res::ParseToolbarTemplate(bytes, &toolbar);
        break;
    }
    case 2: {
        BitmapResource bitmap;
        if (gyro::res::ParseBitmapResource(bytes, &bitmap))
            ReadBitmap(bitmap);
        break;
    }
    case 3: {
        CursorImage cursor;
        if (gyro::res::ParseCursorImage(bytes, &cursor))
            g_sink = static_cast<COLORREF>(cursor.PixelAt(cursor.hotSpot.x, cursor.hotSpot.y));
        break;
    }
    default: {
        DialogTemplate dialog;
        gyro::res::ParseDialogTemplate(bytes, &dialog);
        break;
    }
    }
    return 0;
}
