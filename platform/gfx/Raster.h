// The ternary raster operation engine. An operation's truth table (bits 16-23 of its
// code) is turned into four masks for the pattern in use, one per combination of
// source and destination bit, so every pixel costs a handful of bitwise operations
// on whole words whatever the operation.
#pragma once

#include "platform/com/Types.h"

#include <cstdint>

namespace gyro::gfx {

constexpr BYTE RopTable(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}
// Whether the result depends on the source (0xCC) or the pattern (0xF0).
constexpr bool RopUsesSource(BYTE rop8) {
    return (((rop8 >> 2) ^ rop8) & 0x33) != 0;
}
constexpr bool RopUsesPattern(BYTE rop8) {
    return (((rop8 >> 4) ^ rop8) & 0x0F) != 0;
}

// mask[2s + d]: per bit, the result for that source and destination bit with the
// pattern's bit at the same place.
struct RopMasks {
    std::uint32_t mask[4];
};

RopMasks MakeRopMasks(BYTE rop8, std::uint32_t pattern);

// d[i] = rop(pattern, s[i], d[i]) & keep for n words; s may be null when the
// operation does not use the source.
void ApplyRop(std::uint32_t* d, const std::uint32_t* s, INT n, const RopMasks& masks,
              std::uint32_t keep);

} // namespace gyro::gfx
