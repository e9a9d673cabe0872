// Blits with raster operations, a masked blit and the conversions between colour and
// monochrome.
#include "GalleryPainter.h"

#include <array>

namespace gyro::gallery {

namespace {

constexpr INT kTile = 32;
// Brush where the source is 0, destination where it is 1: a mask blit with one code.
constexpr DWORD kMaskedPatternCopy = 0x00B8074A;

// A memory device context holding a kTile × kTile bitmap, both freed with it.
class MemoryTile {
public:
    MemoryTile(HDC hdcLike, HBITMAP hbm) : m_hdc(CreateCompatibleDC(hdcLike)), m_hbm(hbm) {
        m_hbmOld = SelectObject(m_hdc, m_hbm);
    }
    ~MemoryTile() {
        SelectObject(m_hdc, m_hbmOld);
        DeleteObject(m_hbm);
        DeleteDC(m_hdc);
    }
    MemoryTile(const MemoryTile&) = delete;
    MemoryTile& operator=(const MemoryTile&) = delete;

    HDC Dc() const { return m_hdc; }

private:
    HDC m_hdc;
    HBITMAP m_hbm;
    HBITMAP m_hbmOld;
};

// Red, green, blue and white quarters.
void PaintQuarters(HDC hdc) {
    constexpr INT h = kTile / 2;
    const RECT rgQuarters[] = {
        {0, 0, h, h}, {h, 0, kTile, h}, {0, h, h, kTile}, {h, h, kTile, kTile}};
    constexpr COLORREF kColours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                     RGB(255, 255, 255)};
    for (INT i = 0; i < 4; ++i) {
        FillSolidRect(hdc, &rgQuarters[i], kColours[i]);
    }
}

// A diamond of 0 bits in a field of 1 bits, rows padded to 2 bytes.
HBITMAP CreateDiamondMask() {
    std::array<BYTE, kTile * kTile / 8> rgBits{};
    for (INT y = 0; y < kTile; ++y) {
        for (INT x = 0; x < kTile; ++x) {
            INT iDistance = (x < 16 ? 15 - x : x - 16) + (y < 16 ? 15 - y : y - 16);
            if (iDistance >= 15) {
                rgBits[static_cast<std::size_t>(y * 4 + x / 8)] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    return CreateBitmap(kTile, kTile, 1, 1, rgBits.data());
}

void Checkerboard(HDC hdc, INT x0, INT y0, INT cx, INT cy) {
    for (INT y = 0; y < cy; y += 8) {
        for (INT x = 0; x < cx; x += 8) {
            RECT rc{x0 + x, y0 + y, x0 + x + 8, y0 + y + 8};
            bool bDark = ((x + y) / 8) % 2 != 0;
            FillSolidRect(hdc, &rc, bDark ? RGB(90, 90, 90) : RGB(220, 220, 220));
        }
    }
}

} // namespace

void PaintBlits(HDC hdc, const RECT& rc) {
    MemoryTile source(hdc, CreateCompatibleBitmap(hdc, kTile, kTile));
    PaintQuarters(source.Dc());
    RECT rcGround{rc.left, rc.top, rc.right, rc.top + 84};
    FillSolidRect(hdc, &rcGround, RGB(60, 90, 150));
    HBRUSH hbrGreen = CreateSolidBrush(kPatternGreen);
    HBRUSH hbrOld = SelectObject(hdc, hbrGreen);
    constexpr DWORD kOperations[] = {SRCCOPY, SRCINVERT, SRCAND, NOTSRCCOPY, SRCPAINT, MERGECOPY};
    for (INT i = 0; i < 6; ++i) {
        INT x = rc.left + 4 + (i % 3) * 46;
        INT y = rc.top + 4 + (i / 3) * 40;
        BitBlt(hdc, x, y, kTile, kTile, source.Dc(), 0, 0, kOperations[i]);
    }
    SelectObject(hdc, hbrOld);
    DeleteObject(hbrGreen);
}

void PaintMaskedBlits(HDC hdc, const RECT& rc) {
    MemoryTile mask(hdc, CreateDiamondMask());
    Checkerboard(hdc, rc.left, rc.top, kTile + 8, kTile + 8);
    HBRUSH hbrMask = CreateSolidBrush(kMaskBrush);
    HBRUSH hbrOld = SelectObject(hdc, hbrMask);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    BitBlt(hdc, rc.left + 4, rc.top + 4, kTile, kTile, mask.Dc(), 0, 0, kMaskedPatternCopy);
    SelectObject(hdc, hbrOld);
    DeleteObject(hbrMask);

    // Colour to monochrome: the red quarter matches the background colour and becomes
    // 1; monochrome to colour then paints 1 in the background colour, 0 in the text one.
    MemoryTile colour(hdc, CreateCompatibleBitmap(hdc, kTile, kTile));
    PaintQuarters(colour.Dc());
    MemoryTile mono(hdc, CreateBitmap(kTile, kTile, 1, 1, nullptr));
    SetBkColor(colour.Dc(), RGB(255, 0, 0));
    BitBlt(mono.Dc(), 0, 0, kTile, kTile, colour.Dc(), 0, 0, SRCCOPY);
    SetTextColor(hdc, kFillBlue);
    SetBkColor(hdc, RGB(255, 230, 0));
    BitBlt(hdc, rc.left + 56, rc.top + 4, kTile, kTile, mono.Dc(), 0, 0, SRCCOPY);
    BitBlt(hdc, rc.left + 100, rc.top + 4, kTile, kTile, colour.Dc(), 0, 0, SRCCOPY);
}

} // namespace gyro::gallery
