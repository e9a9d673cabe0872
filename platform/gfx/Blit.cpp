// PatBlt and BitBlt: every ternary raster operation over pattern, source and
// destination, with colour/monochrome conversion of the source.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Paint.h"
#include "platform/gfx/Raster.h"

#include <vector>

using namespace gyro::gfx;

namespace {

// A 64-bit offset, so that far source and destination points do not overflow.
struct Offset64 {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

struct BlitSource {
    PixelTarget target;
    Offset64 delta;   // source device point = destination device point + delta
    Pixel bk = 0;     // the source's background colour (colour to monochrome)
    Pixel text = 0;   // the destination's text colour (monochrome 0 to colour)
    Pixel textBk = 0; // the destination's background colour (monochrome 1 to colour)
};

// The n source pixels from (x, y) in the destination's format; either points into
// the source itself or fills buffer.
const std::uint32_t* SourceRow(const BlitSource& src, bool bDestMono, INT x, INT y, INT n,
                               std::vector<std::uint32_t>& buffer) {
    const PixelTarget& t = src.target;
    if (!t.bMono && !bDestMono)
        return t.Row(y) + x;
    buffer.resize(n);
    if (!t.bMono) {
        const Pixel* row = t.Row(y) + x;
        for (INT i = 0; i < n; ++i)
            buffer[i] = (row[i] & 0xFFFFFF) == src.bk ? 0xFFFFFFFFu : 0u;
        return buffer.data();
    }
    const BYTE* bits = t.BitRow(y);
    std::uint32_t zero = bDestMono ? 0u : src.text;
    std::uint32_t flip = bDestMono ? 0xFFFFFFFFu : (src.text ^ src.textBk);
    for (INT i = 0; i < n; ++i) {
        std::uint32_t bit = (bits[(x + i) >> 3] >> (7 - ((x + i) & 7))) & 1;
        buffer[i] = zero ^ (flip & (0u - bit));
    }
    return buffer.data();
}

void RopMonoRow(const PixelTarget& t, INT x, INT y, INT n, const std::uint32_t* s,
                const RopMasks& masks, std::vector<std::uint32_t>& buffer) {
    buffer.resize(n);
    for (INT i = 0; i < n; ++i)
        buffer[i] = t.GetBit(x + i, y) ? 0xFFFFFFFFu : 0u;
    ApplyRop(buffer.data(), s, n, masks, 0xFFFFFFFFu);
    for (INT i = 0; i < n; ++i)
        t.SetBit(x + i, y, buffer[i] & 1);
}

void BlitRect(const PixelTarget& dest, const RECT& part, const BlitSource* src,
              const RopMasks& masks) {
    thread_local std::vector<std::uint32_t> sourceBuffer, destBuffer;
    INT n = part.right - part.left;
    for (INT y = part.top; y < part.bottom; ++y) {
        const std::uint32_t* s = nullptr;
        if (src)
            s = SourceRow(*src, dest.bMono, static_cast<INT>(part.left + src->delta.x),
                          static_cast<INT>(y + src->delta.y), n, sourceBuffer);
        if (dest.bMono)
            RopMonoRow(dest, part.left, y, n, s, masks, destBuffer);
        else
            ApplyRop(dest.Row(y) + part.left, s, n, masks, 0xFFFFFF);
    }
}

// The source rectangle of a destination rectangle that the source covers.
RECT Shifted(const RECT& rc, const Offset64& delta) {
    return RECT{static_cast<LONG>(rc.left + delta.x), static_cast<LONG>(rc.top + delta.y),
                static_cast<LONG>(rc.right + delta.x), static_cast<LONG>(rc.bottom + delta.y)};
}

// A copy of the source pixels the blit reads, for a source that overlaps the
// destination.
struct SourceCopy {
    std::shared_ptr<Bitmap> bitmap;
};

bool DetachSource(BlitSource& src, const RECT& rcDest, SourceCopy& copy) {
    RECT rcSrc = Shifted(rcDest, src.delta);
    copy.bitmap =
        Bitmap::Create(rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top, src.target.bMono);
    if (!copy.bitmap)
        return false;
    PixelTarget t = copy.bitmap->Target();
    for (INT y = 0; y < t.iHeight; ++y) {
        for (INT x = 0; x < t.iWidth; ++x)
            WriteValue(t, x, y, ReadValue(src.target, rcSrc.left + x, rcSrc.top + y));
    }
    src.target = t;
    src.delta = Offset64{-rcDest.left, -rcDest.top};
    return true;
}

// Only the part of the destination that the source covers is drawn; it lies inside
// rc, so it fits. False when nothing is left.
bool CutToSource(const BlitSource& src, RECT& rc) {
    const PixelTarget& t = src.target;
    std::int64_t left = std::max<std::int64_t>(rc.left, -src.delta.x);
    std::int64_t top = std::max<std::int64_t>(rc.top, -src.delta.y);
    std::int64_t right = std::min<std::int64_t>(rc.right, t.iWidth - src.delta.x);
    std::int64_t bottom = std::min<std::int64_t>(rc.bottom, t.iHeight - src.delta.y);
    if (right <= left || bottom <= top)
        return false;
    rc = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
              static_cast<LONG>(bottom)};
    return true;
}

BOOL Blit(DeviceContext& dc, RECT rc, BlitSource* src, BYTE rop8) {
    PixelTarget dest = dc.Target();
    if (!dest.IsValid())
        return FALSE;
    std::uint32_t pattern = 0;
    if (RopUsesPattern(rop8)) {
        bool failed = false;
        std::optional<std::uint32_t> value = BrushValue(dc, dc.State().brush.get(), &failed);
        if (failed)
            return FALSE;
        if (!value)
            return TRUE; // a null brush paints nothing
        pattern = *value;
    }
    SourceCopy copy;
    if (src) {
        if (!CutToSource(*src, rc))
            return TRUE;
        RECT rcSrc = Shifted(rc, src->delta);
        bool overlaps = std::max(rc.left, rcSrc.left) < std::min(rc.right, rcSrc.right) &&
                        std::max(rc.top, rcSrc.top) < std::min(rc.bottom, rcSrc.bottom);
        if (overlaps && src->target.SharesPixels(dest) && !DetachSource(*src, rc, copy))
            return FALSE;
    }
    RopMasks masks = MakeRopMasks(rop8, pattern);
    ForEachClipped(dc, rc, [&](const RECT& part) { BlitRect(dest, part, src, masks); });
    return TRUE;
}

} // namespace

BOOL PatBlt(HDC hdc, INT x, INT y, INT w, INT h, DWORD rop) {
    DeviceContext* dc = GetDc(hdc);
    BYTE rop8 = RopTable(rop);
    if (!dc || RopUsesSource(rop8))
        return FALSE;
    std::int64_t left = x, top = y, right = left + w, bottom = top + h;
    if (w < 0)
        std::swap(left, right);
    if (h < 0)
        std::swap(top, bottom);
    return Blit(*dc, dc->ToDevice(left, top, right, bottom), nullptr, rop8);
}

BOOL BitBlt(HDC hdc, INT x, INT y, INT cx, INT cy, HDC hdcSrc, INT x1, INT y1, DWORD rop) {
    DeviceContext* dc = GetDc(hdc);
    BYTE rop8 = RopTable(rop);
    if (!dc || cx < 0 || cy < 0)
        return FALSE;
    RECT rc = dc->ToDevice(x, y, std::int64_t{x} + cx, std::int64_t{y} + cy);
    if (!RopUsesSource(rop8))
        return Blit(*dc, rc, nullptr, rop8);
    DeviceContext* srcDc = GetDc(hdcSrc);
    if (!srcDc || !srcDc->Target().IsValid())
        return FALSE;
    BlitSource src;
    src.target = srcDc->Target();
    src.delta = Offset64{std::int64_t{x1} + srcDc->Origin().x - x - dc->Origin().x,
                         std::int64_t{y1} + srcDc->Origin().y - y - dc->Origin().y};
    src.bk = srcDc->Resolve(srcDc->State().crBk).value_or(0xFFFFFF);
    src.text = dc->Resolve(dc->State().crText).value_or(0);
    src.textBk = dc->Resolve(dc->State().crBk).value_or(0xFFFFFF);
    return Blit(*dc, rc, &src, rop8);
}
