// The session file: a round trip keeps everything, and every kind of damage is refused.
#include "host/app/SessionFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace gyro::app {
namespace {

// Lays out one stream field as a 4-byte tag, a 4-byte length and the payload. The length leaves
// out the eight header bytes, so Field(2, {9, 9, 9}) says 3 and takes 11 bytes.
std::vector<BYTE> Field(std::uint32_t tag, std::vector<BYTE> payload) {
    std::vector<BYTE> bytes(8 + payload.size());
    auto length = static_cast<std::uint32_t>(payload.size());
    std::memcpy(bytes.data(), &tag, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

SessionData Sample() {
    SessionData s;
    s.camera.eye = {1e6 + 0.125, -2.5, 3.75};
    // 0.1 and 0.2 have no exact binary value, so a camera narrowed to single precision would come
    // back different and fail the exact comparison.
    s.camera.target = {1e6, 0.1, 0.2};
    s.camera.up = {0, 0, 1};
    s.camera.fovYDegrees = 40;
    s.bEdges = true;
    s.bImmersiveMode = true;
    s.uNavMode = 3;
    s.bModeActive = false;
    s.iFieldTag = 7;
    s.componentStream = Field(2, {9, 9, 9});
    // The field with the session's own tag comes second, behind an 11-byte one with tag 2, so
    // finding it means stepping over a field that is not ours. The stream is 11 + 64 = 75 bytes.
    std::vector<BYTE> ours = Field(7, std::vector<BYTE>(56, 0x5A));
    s.componentStream.insert(s.componentStream.end(), ours.begin(), ours.end());
    return s;
}

// Rewrites the checksum so that only the change under test is wrong.
void Reseal(std::vector<BYTE>& bytes) {
    // The checksum fills the last four bytes and covers what precedes them, so this has to run
    // after the edit, and on a buffer of at least four bytes.
    std::uint32_t crc = Crc32(std::span(bytes).first(bytes.size() - 4));
    std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
}

void PutDouble(std::vector<BYTE>& bytes, std::size_t offset, double d) {
    std::memcpy(bytes.data() + offset, &d, 8);
}

TEST(SessionFileTest, ARoundTripKeepsEveryValueExactly) {
    SessionData in = Sample();
    std::string strError;
    std::optional<SessionData> out = DecodeSession(EncodeSession(in), strError);
    ASSERT_TRUE(out) << strError;
    EXPECT_EQ(out->camera, in.camera);
    EXPECT_EQ(out->bEdges, true);
    EXPECT_EQ(out->bLayoutMode, false);
    EXPECT_EQ(out->bImmersiveMode, true);
    EXPECT_EQ(out->uNavMode, 3u);
    EXPECT_EQ(out->bModeActive, false);
    EXPECT_EQ(out->iFieldTag, 7);
    EXPECT_EQ(out->componentStream, in.componentStream);
}

TEST(SessionFileTest, DamagedOrForeignBytesAreRefused) {
    const std::vector<BYTE> good = EncodeSession(Sample());
    constexpr std::size_t kBody = 16;
    // Offsets within the body that the cases use: eye 0, target 24, field of view 72, flags 80,
    // mode 84, field tag 92. The component stream follows at 100, which is byte 116 of the file.
    constexpr std::size_t kStreamStart = kBody + 100;
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    // The cases up to the flipped bit leave the old checksum alone. The later ones reseal, so
    // their refusal has to come from the changed value and not from the checksum.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
        {"an extra byte", [](auto& b) { b.push_back(0); }},
        {"a flipped bit", [](auto& b) { b[kBody + 3] ^= 0x10; }},
        {"another magic",
         [](auto& b) {
             b[0] = 'X';
             Reseal(b);
         }},
        {"a later version",
         [](auto& b) {
             b[8] = 2;
             Reseal(b);
         }},
        {"a length that does not fit",
         [](auto& b) {
             b[12] += 1;
             Reseal(b);
         }},
        {"a camera without a direction",
         [&](auto& b) {
             std::copy_n(&b[kBody], 24, &b[kBody + 24]);
             Reseal(b);
         }},
        {"a camera whose view overflows",
         [](auto& b) {
             // Both numbers are finite, but their difference, 2e308, is beyond the largest double
             // of about 1.8e308 and becomes infinite.
             PutDouble(b, kBody, 1e308);
             PutDouble(b, kBody + 24, -1e308);
             Reseal(b);
         }},
        {"a camera with NaN",
         [](auto& b) {
             PutDouble(b, kBody + 8, std::nan(""));
             Reseal(b);
         }},
        {"a field of view of 180",
         [](auto& b) {
             PutDouble(b, kBody + 72, 180);
             Reseal(b);
         }},
        {"a denormal field of view",
         [](auto& b) {
             // The smallest positive double passes a plain test for being above zero, yet halving
             // it rounds to zero.
             PutDouble(b, kBody + 72, 5e-324);
             Reseal(b);
         }},
        // The engine refuses it: the eye is nearer its target than rounding at 1e15.
        {"an eye at 1e15 with its target 0.125 away",
         [](auto& b) {
             PutDouble(b, kBody, 1e15);
             PutDouble(b, kBody + 8, 0.1);
             PutDouble(b, kBody + 16, 0.2);
             // Doubles near 1e15 lie 0.125 apart, so with y and z equal to the sample target's,
             // the two points differ by a single step in x.
             PutDouble(b, kBody + 24, 1e15 + 0.125);
             Reseal(b);
         }},
        {"an unknown mode",
         [](auto& b) {
             b[kBody + 84] = 7;
             Reseal(b);
         }},
        {"unknown flags",
         [](auto& b) {
             b[kBody + 80] = 8;
             Reseal(b);
         }},
        {"a field running past the stream",
         [](auto& b) {
             // The first field's length goes from 3 to 200, while only 75 - 8 = 67 bytes follow
             // its header.
             b[kStreamStart + 4] = 200;
             Reseal(b);
         }},
        {"no field with the tag",
         [](auto& b) {
             b[kBody + 92] = 8;
             Reseal(b);
         }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        c.damage(bytes);
        std::string strError;
        EXPECT_FALSE(DecodeSession(bytes, strError)) << c.what;
        EXPECT_FALSE(strError.empty()) << c.what;
    }
}

TEST(SessionFileTest, FilesAreWrittenWholeAndReadBack) {
    test::TempDir dir;
    std::string strPath = dir.File("view.gyrosession");
    std::string strError;
    ASSERT_TRUE(WriteSessionFile(strPath, Sample(), strError)) << strError;
    std::optional<SessionData> back = ReadSessionFile(strPath, strError);
    ASSERT_TRUE(back) << strError;
    EXPECT_EQ(back->camera, Sample().camera);
    // A count of one shows that the write left nothing else, such as a temporary file, beside the
    // session.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    EXPECT_FALSE(ReadSessionFile(dir.File("missing"), strError));
    EXPECT_FALSE(WriteSessionFile(dir.File("no/such/folder/x"), Sample(), strError));
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(dir.File("big"), std::ios::binary) << std::string(200000, 'G');
    EXPECT_FALSE(ReadSessionFile(dir.File("big"), strError));
}

} // namespace
} // namespace gyro::app
