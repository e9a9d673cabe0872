/*
 * Evaluates raster operations 32 bits at a time, first folding the pattern into four masks and
 * then applying them to each word.
 */
#include "platform/gfx/Raster.h"

#include <algorithm>

namespace gyro::gfx {

namespace {

constexpr std::uint32_t Term(BYTE rop8, int bit) {
    return ((rop8 >> bit) & 1) ? 0xFFFFFFFFu : 0u;
}

void Fill(std::uint32_t* d, INT n, std::uint32_t value) {
    std::fill(d, d + n, value);
}

} // namespace

RopMasks MakeRopMasks(BYTE rop8, std::uint32_t pattern) {
    RopMasks m{};
    // Truth table bit 4p + 2s + d holds the result for those inputs. Table 0xCC gives masks 0, 0,
    // ones, ones (copy source); 0xF0 gives the pattern four times.
    for (int j = 0; j < 4; ++j)
        m.mask[j] = (pattern & Term(rop8, 4 + j)) | (~pattern & Term(rop8, j));
    return m;
}

void ApplyRop(std::uint32_t* d, const std::uint32_t* s, INT n, const RopMasks& masks,
              std::uint32_t keep) {
    const std::uint32_t m0 = masks.mask[0] & keep, m1 = masks.mask[1] & keep;
    const std::uint32_t m2 = masks.mask[2] & keep, m3 = masks.mask[3] & keep;
    if (!s) {
        // Equal masks mean the destination does not matter either, so this is a plain fill.
        if (m0 == m1) {
            Fill(d, n, m0);
            return;
        }
        for (INT i = 0; i < n; ++i)
            d[i] = (~d[i] & m0) | (d[i] & m1);
        return;
    }
    // A source copy needs no read of the destination.
    if (m0 == 0 && m1 == 0 && m2 == keep && m3 == keep) {
        for (INT i = 0; i < n; ++i)
            d[i] = s[i] & keep;
        return;
    }
    for (INT i = 0; i < n; ++i) {
        std::uint32_t sv = s[i], dv = d[i];
        d[i] = (~sv & ~dv & m0) | (~sv & dv & m1) | (sv & ~dv & m2) | (sv & dv & m3);
    }
}

} // namespace gyro::gfx
