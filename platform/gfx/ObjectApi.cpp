// Creation, stock objects, deletion and description of graphics objects.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/ObjectTable.h"

#include <array>
#include <cstring>

using namespace gyro::gfx;

namespace {

// The 20 colours of the stock default palette, in its order.
constexpr std::array<PALETTEENTRY, 20> kDefaultPalette{{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

// 8 * 96 / 72 is 10.67, rounded to 11; the minus sign asks for character height rather than cell
// height.
LOGFONTA GuiFont() {
    LOGFONTA lf;
    lf.lfHeight = -11; // 8 points at 96 pixels per inch
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return lf;
}

// Builds a new object on each call; GetStockObject does the caching. Numbers in the range without
// an object (9, 10, 11, 14, 16) give null, and the three font numbers share one description.
std::shared_ptr<GdiObject> MakeStock(INT i) {
    switch (i) {
    case WHITE_BRUSH:
        return std::make_shared<Brush>(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return std::make_shared<Brush>(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return std::make_shared<Brush>(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return std::make_shared<Brush>(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return std::make_shared<Brush>(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return std::make_shared<Brush>(BS_NULL, 0);
    case WHITE_PEN:
        return std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN:
        return std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN:
        return std::make_shared<Pen>(PS_NULL, 1, 0);
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        return std::make_shared<Font>(GuiFont());
    case DEFAULT_PALETTE:
        return std::make_shared<Palette>(
            std::vector<PALETTEENTRY>(kDefaultPalette.begin(), kDefaultPalette.end()));
    default:
        return nullptr;
    }
}

// Follows the GetObject convention: a null buffer asks for the size needed, and a buffer that is
// too small gets nothing and returns 0, never a partial copy. T must be trivially copyable because
// of the memcpy.
template <class T> INT CopyOut(const T& value, INT c, LPVOID pv) {
    if (!pv)
        return sizeof(T);
    if (c < static_cast<INT>(sizeof(T)))
        return 0;
    std::memcpy(pv, &value, sizeof(T));
    return sizeof(T);
}

} // namespace

// Objects are made on first request and their handles kept in a static array, so later calls
// return the same handle.
HGDIOBJ GetStockObject(INT i) {
    static std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock{};
    if (i < 0 || i > DEFAULT_GUI_FONT)
        return nullptr;
    if (!stock[i]) {
        std::shared_ptr<GdiObject> object = MakeStock(i);
        if (!object)
            return nullptr;
        // The mark is what makes DeleteObject leave the object in the table; without it a caller
        // could delete the object and the cached handle here would go stale.
        object->MarkStock();
        stock[i] = HGDIOBJ(ObjectTable::Instance().Add(object));
    }
    return stock[i];
}

HPEN CreatePen(INT iStyle, INT cWidth, COLORREF color) {
    if (iStyle != PS_SOLID && iStyle != PS_NULL)
        return nullptr;
    return AddObject<HPEN>(std::make_shared<Pen>(iStyle, cWidth, color));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return AddObject<HBRUSH>(std::make_shared<Brush>(BS_SOLID, color));
}

// Accepts one plane at 1 or 32 bits per pixel and refuses other formats. The initial pixels are
// optional.
HBITMAP CreateBitmap(INT nWidth, INT nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    if (nPlanes != 1 || (nBitCount != 1 && nBitCount != 32))
        return nullptr;
    auto bitmap = Bitmap::Create(nWidth, nHeight, nBitCount == 1);
    if (!bitmap)
        return nullptr;
    // The caller's buffer must hold nHeight full rows including padding: a 1-bit bitmap 17 pixels
    // wide takes 4 bytes a row.
    if (lpBits)
        bitmap->SetBits(bitmap->WidthBytes() * nHeight, static_cast<const BYTE*>(lpBits));
    return AddObject<HBITMAP>(bitmap);
}

// Takes its format from the surface the device context draws on; a null hdc means 32-bit.
HBITMAP CreateCompatibleBitmap(HDC hdc, INT cx, INT cy) {
    bool mono = false;
    if (hdc) {
        DeviceContext* dc = Get<DeviceContext>(hdc);
        if (!dc)
            return nullptr;
        mono = dc->Target().bMono;
    }
    // A zero size is not an error here: it yields a 1 by 1 monochrome bitmap, whatever the device
    // context.
    if (cx == 0 || cy == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    return CreateBitmap(cx, cy, 1, mono ? 1 : 32, nullptr);
}

LONG GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID lpvBits) {
    Bitmap* bitmap = Get<Bitmap>(hbm);
    return bitmap ? bitmap->GetBits(cb, static_cast<BYTE*>(lpvBits)) : 0;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits) {
    Bitmap* bitmap = Get<Bitmap>(hbm);
    // SetBits takes a signed count, so anything above 0x7FFFFFFF is refused before the cast could
    // turn it negative.
    if (!bitmap || bitmap->IsStock() || cb > 0x7FFFFFFFu)
        return 0;
    return bitmap->SetBits(static_cast<LONG>(cb), static_cast<const BYTE*>(pvBits));
}

// Device contexts share the table but are refused here, so their handles cannot be removed by this
// call.
BOOL DeleteObject(HGDIOBJ ho) {
    GdiObject* object = ObjectTable::Instance().Find(ho.value);
    if (!object || object->Kind() == ObjectKind::Dc)
        return FALSE;
    // Reports success without removing anything, since the handle is shared by everyone who asks
    // for that stock object.
    if (object->IsStock())
        return TRUE;
    return ObjectTable::Instance().Remove(ho.value) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ h) {
    GdiObject* object = ObjectTable::Instance().Find(h.value);
    if (!object)
        return 0;
    switch (object->Kind()) {
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Palette:
        return OBJ_PAL;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Dc:
        // The kind checked by the switch is what justifies the downcast.
        return static_cast<DeviceContext*>(object)->IsMemory() ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

// Dispatches on the object's kind and lets CopyOut apply the size rules, so the result is the byte
// count or 0. Regions and device contexts have no description and give 0.
INT GetObjectA(HGDIOBJ h, INT c, LPVOID pv) {
    GdiObject* object = ObjectTable::Instance().Find(h.value);
    if (!object)
        return 0;
    switch (object->Kind()) {
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        BITMAP bm;
        bm.bmWidth = bitmap->Width();
        bm.bmHeight = bitmap->Height();
        bm.bmWidthBytes = bitmap->WidthBytes();
        bm.bmBitsPixel = bitmap->IsMono() ? 1 : 32;
        // Only a 32-bit bitmap exposes its pixels; the monochrome test comes first so that
        // ColorSurface is not dereferenced for the other kind.
        bm.bmBits = bitmap->IsMono() ? nullptr : bitmap->ColorSurface()->Pixels();
        return CopyOut(bm, c, pv);
    }
    case ObjectKind::Pen: {
        auto* pen = static_cast<Pen*>(object);
        return CopyOut(LOGPEN{static_cast<UINT>(pen->m_iStyle), POINT{pen->m_iWidth, 0}, pen->m_cr},
                       c, pv);
    }
    case ObjectKind::Brush: {
        auto* brush = static_cast<Brush*>(object);
        return CopyOut(LOGBRUSH{brush->m_uStyle, brush->m_cr, 0}, c, pv);
    }
    case ObjectKind::Font:
        return CopyOut(static_cast<Font*>(object)->m_lf, c, pv);
    case ObjectKind::Palette:
        // A palette is described by its entry count alone, as a WORD: the stock palette gives 20
        // and a return value of 2 bytes.
        return CopyOut(static_cast<WORD>(static_cast<Palette*>(object)->m_entries.size()), c, pv);
    default:
        return 0;
    }
}

namespace gyro::gfx {

// Null also when the handle does not name a bitmap, so callers must test the result.
Surface* GetBitmapSurface(HBITMAP hbm) {
    Bitmap* bitmap = Get<Bitmap>(hbm);
    return bitmap ? bitmap->ColorSurface() : nullptr;
}

} // namespace gyro::gfx
