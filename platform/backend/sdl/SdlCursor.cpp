/*
 * Converts a monochrome AND/XOR cursor shape into SDL's data and mask bits and builds an SDL
 * cursor from them, after checking that the sizes and the hot spot fit.
 */
#include "SdlCursor.h"

namespace gyro {

namespace {

bool IsUsable(const CursorShape& shape) {
    if (shape.iWidth <= 0 || shape.iHeight <= 0 || shape.iWidth % 8 != 0) {
        return false;
    }
    // One bit per pixel with no row padding: a 32 by 32 shape needs 32 / 8 * 32 = 128 bytes in
    // each mask.
    auto cBytes = static_cast<std::size_t>(shape.iWidth / 8 * shape.iHeight);
    return shape.andMask.size() == cBytes && shape.xorMask.size() == cBytes &&
           shape.ptHotSpot.x >= 0 && shape.ptHotSpot.x < shape.iWidth && shape.ptHotSpot.y >= 0 &&
           shape.ptHotSpot.y < shape.iHeight;
}

} // namespace

bool SdlCursorBits(const CursorShape& shape, std::vector<Uint8>& rgData,
                   std::vector<Uint8>& rgMask) {
    if (!IsUsable(shape)) {
        return false;
    }
    rgData.resize(shape.andMask.size());
    rgMask.resize(shape.andMask.size());
    // SDL: mask 1 draws data (1 black, 0 white); mask 0 with data 1 inverts.
    for (std::size_t i = 0; i < rgData.size(); ++i) {
        BYTE bAnd = shape.andMask[i];
        BYTE bXor = shape.xorMask[i];
        // AND 0 with XOR 0 gives data 1, mask 1 (black); AND 1 with XOR 0 gives 0, 0
        // (transparent); AND 1 with XOR 1 gives 1, 0 (inverting).
        rgData[i] = static_cast<Uint8>(~(bAnd ^ bXor));
        rgMask[i] = static_cast<Uint8>(~bAnd);
    }
    return true;
}

SDL_Cursor* CreateSdlCursor(const CursorShape& shape) {
    std::vector<Uint8> rgData;
    std::vector<Uint8> rgMask;
    if (!SdlCursorBits(shape, rgData, rgMask)) {
        return nullptr;
    }
    return SDL_CreateCursor(rgData.data(), rgMask.data(), shape.iWidth, shape.iHeight,
                            shape.ptHotSpot.x, shape.ptHotSpot.y);
}

} // namespace gyro
