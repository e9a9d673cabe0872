#include "platform/backend/sdl/SdlCursor.h"

#include <gtest/gtest.h>

#include <array>

namespace gyro {
namespace {

// An 8 × 1 shape whose first four pixels are transparent, black, white and inverting.
struct OneRow {
    std::array<BYTE, 1> rgAnd{0b1001'0000};
    std::array<BYTE, 1> rgXor{0b0011'0000};
    CursorShape Shape(INT iWidth = 8, POINT ptHot = POINT{0, 0}) const {
        return CursorShape{iWidth, 1, ptHot, rgAnd, rgXor};
    }
};

TEST(SdlCursor, KeepsTheMeaningOfEveryPixelKind) {
    OneRow row;
    std::vector<Uint8> rgData;
    std::vector<Uint8> rgMask;
    ASSERT_TRUE(SdlCursorBits(row.Shape(), rgData, rgMask));
    // SDL: data 0 mask 0 transparent, 1 1 black, 0 1 white, 1 0 inverted.
    EXPECT_EQ(rgData[0] & 0xF0, 0b0101'0000);
    EXPECT_EQ(rgMask[0] & 0xF0, 0b0110'0000);
}

TEST(SdlCursor, RejectsShapesThatDoNotFit) {
    OneRow row;
    std::vector<Uint8> rgData;
    std::vector<Uint8> rgMask;
    EXPECT_FALSE(SdlCursorBits(row.Shape(16), rgData, rgMask)); // masks too short
    EXPECT_FALSE(SdlCursorBits(row.Shape(4), rgData, rgMask));  // width not a byte
    EXPECT_FALSE(SdlCursorBits(row.Shape(8, POINT{8, 0}), rgData, rgMask));
    EXPECT_FALSE(SdlCursorBits(row.Shape(8, POINT{0, -1}), rgData, rgMask));
    EXPECT_EQ(CreateSdlCursor(row.Shape(8, POINT{0, 1})), nullptr);
}

} // namespace
} // namespace gyro
