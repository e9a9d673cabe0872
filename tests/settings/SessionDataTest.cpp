/*
 * Checks how the settings travel through a host's session stream. A field is a tag word, a length
 * word and a payload, and the component's own payload is the version word 2 followed by thirteen
 * settings of four bytes. The tests apply settings, append them to a ByteStreamBuffer, extract
 * them into a newly created object and read them back as raw words. The rest feed in foreign,
 * outdated or damaged fields and check the settings, the engine calls and the stream's positions
 * afterwards.
 */
#include "ByteStreamBuffer.h"
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

#include <bit>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every setting away from its default, floats with unusual bit patterns.
struct SettingWords {
    // The order is that of the session field. Read as floats, word 1 is a NaN with payload bits,
    // word 2 is minus zero and word 9 is the smallest denormal; a conversion or a float comparison
    // on the way could lose any of these.
    DWORD words[13] = {7, 0x7FC12345u, 0x80000000u, 0xFFFFFFFFu, 2, 0x00123456u, 0, 0x80000000u,
                       1, 0x00000001u, 9,           -1u,         9};
};

class SessionDataTest : public GyrospectTest {
protected:
    void ApplyWords(const SettingWords& s) {
        // Carries the bits over unchanged. A plain conversion would turn 0x80000000 into
        // 2147483648.0 and not into minus zero.
        auto f = [](DWORD w) { return std::bit_cast<FLOAT>(w); };
        auto l = [](DWORD w) { return static_cast<LONG>(w); };
        settings->SetCameraTransitionsEnabled(l(s.words[0]));
        settings->SetCameraTransitionTime(f(s.words[1]));
        settings->SetAccelMultiplier(f(s.words[2]));
        settings->SetAccelDefaultMode(l(s.words[3]));
        settings->SetCrosshairsEnabled(l(s.words[4]));
        settings->SetCrosshairColor(s.words[5]);
        settings->SetCrosshairLineWidth(l(s.words[6]));
        settings->SetCenterRotatePointEnabled(l(s.words[7]));
        settings->SetSeekPercentageEnabled(l(s.words[8]));
        settings->SetSeekPercentage(f(s.words[9]));
        settings->SetSeekAlignToFaceEnabled(l(s.words[10]));
        settings->SetLockUpVectorEnabled(l(s.words[11]));
        settings->SetUpVector(l(s.words[12]));
    }
    // The thirteen settings in the order of the session field.
    std::vector<DWORD> ReadWords() {
        std::vector<DWORD> words;
        // The locals are shared by the getters below, so each push has to follow its own getter
        // directly, or it would store the value of the setting before.
        LONG l = 0;
        FLOAT f = 0;
        ULONG dw = 0;
        INT i = 0;
        auto pushL = [&] { words.push_back(static_cast<DWORD>(l)); };
        auto pushF = [&] { words.push_back(std::bit_cast<DWORD>(f)); };
        settings->GetCameraTransitionsEnabled(&l), pushL();
        settings->GetCameraTransitionTime(&f), pushF();
        settings->GetAccelMultiplier(&f), pushF();
        settings->GetAccelDefaultMode(&l), pushL();
        settings->GetCrosshairsEnabled(&l), pushL();
        settings->GetCrosshairColor(&dw), words.push_back(dw);
        settings->GetCrosshairLineWidth(&i), words.push_back(static_cast<DWORD>(i));
        settings->GetCenterRotatePointEnabled(&l), pushL();
        settings->GetSeekPercentageEnabled(&l), pushL();
        settings->GetSeekPercentage(&f), pushF();
        settings->GetSeekAlignToFaceEnabled(&l), pushL();
        settings->GetLockUpVectorEnabled(&l), pushL();
        settings->GetUpVector(&i), words.push_back(static_cast<DWORD>(i));
        return words;
    }
    std::vector<DWORD> DefaultWords() const {
        return {0,
                std::bit_cast<DWORD>(0.5f),
                std::bit_cast<DWORD>(2.0f),
                0,
                0,
                0x00FFFFFFu,
                2,
                0,
                0,
                std::bit_cast<DWORD>(0.4f),
                0,
                0,
                0};
    }
    // The engine calls of one push of the default settings.
    static std::vector<std::string> DefaultPush() {
        return {"engine.SetCameraTransitionsEnabled(0)",
                "engine.SetCameraTransitionTime(0.5)",
                "engine.SetAccelDefaultMode(0)",
                "engine.SetAccelMultiplier(2)",
                "engine.SetEngineOptionA(1)",
                "engine.SetEngineOptionB(0)",
                "engine.SetCrosshairColor(16777215)",
                "engine.SetCrosshairLineWidth(2)",
                "engine.SetCenterRotatePointEnabled(0)",
                "engine.SetEngineOptionC(1)"};
    }
};

TEST_F(SessionDataTest, SizeIsAFixedBound) {
    Create();
    ULONG size = 0;
    EXPECT_EQ(site->GetSessionDataSize(&size), S_OK);
    // An upper bound for the host's buffer; the field itself takes 64 bytes.
    EXPECT_EQ(size, 128u);
}

TEST_F(SessionDataTest, AppendWritesOneTaggedFieldOfSixtyFourBytes) {
    Create();
    SettingWords s;
    ApplyWords(s);
    fakes::ByteStreamBuffer buffer(128);
    EXPECT_EQ(site->AppendSessionData(buffer.Argument(), 7), S_OK);
    EXPECT_EQ(buffer.CursorOffset(), 64);
    EXPECT_EQ(buffer.FieldStartOffset(), 0);
    // Three little-endian words: the tag 7, the length 0x38 and the version 2. The length counts
    // what follows the header, 4 + 13 * 4 = 56, and with the 8 header bytes the field comes to 64.
    EXPECT_THAT(buffer.BytesAt(0, 12), ElementsAre(7, 0, 0, 0, 0x38, 0, 0, 0, 2, 0, 0, 0));
    // Setting 0 starts at offset 12 and setting 12 at offset 60, which ends the field at 64.
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_EQ(buffer.LongAt(12 + 4 * i), s.words[i]) << "setting " << i;
    EXPECT_TRUE(buffer.HostWordIntact());
    EXPECT_TRUE(buffer.BeginIntact());
}

TEST_F(SessionDataTest, ExtractRestoresEverySettingBitForBit) {
    Create();
    SettingWords s;
    ApplyWords(s);
    fakes::ByteStreamBuffer buffer(128);
    site->AppendSessionData(buffer.Argument(), 7);
    // A new object starts from the defaults, so the values read below can come only from the
    // stream.
    ReleaseObject();

    Create();
    buffer.Rewind();
    // Removes the engine calls made during creation, so the single call counted below belongs to
    // the extraction.
    ClearLog();
    EXPECT_EQ(site->ExtractSessionData(buffer.Argument(), 7), S_OK);
    EXPECT_THAT(ReadWords(), ElementsAreArray(s.words));
    EXPECT_EQ(buffer.CursorOffset(), 64);
    EXPECT_EQ(buffer.FieldEndOffset(), 64);
    EXPECT_EQ(Count("engine.SetCrosshairColor"), 1u) << "the restored settings reach the engine";
    EXPECT_EQ(host.Log().Find("engine.SetCrosshairColor")->Int(0), 0x00123456);
}

TEST_F(SessionDataTest, ForeignFieldsAreSkippedByTheirLengthWords) {
    fakes::ByteStreamBuffer buffer(256);
    buffer.WriteField(3, {0xAAAAAAAAu, 0xBBBBBBBBu, 0xCCCCCCCCu});
    Create();
    settings->SetCrosshairLineWidth(5);
    site->AppendSessionData(buffer.Argument(), 7);
    buffer.WriteField(8, {1, 2});
    ReleaseObject();

    Create();
    // The end of the three fields: 20 bytes for tag 3, 64 for tag 7 and 16 for tag 8. The field is
    // still found at offset 20, so the search begins at the start of the stream and not at the
    // cursor.
    buffer.SetCursor(100);
    EXPECT_EQ(site->ExtractSessionData(buffer.Argument(), 7), S_OK);
    INT width = 0;
    settings->GetCrosshairLineWidth(&width);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(buffer.FieldStartOffset(), 20);
    EXPECT_EQ(buffer.CursorOffset(), 84);
}

TEST_F(SessionDataTest, AbsentFieldKeepsTheSettingsAndPushesThemAgain) {
    Create();
    fakes::ByteStreamBuffer buffer(128);
    buffer.WriteField(3, {1, 2, 3});
    buffer.Rewind();
    ClearLog();
    // Tag 5 isn't in the stream, and yet the result is S_OK: a missing field is no error.
    EXPECT_EQ(site->ExtractSessionData(buffer.Argument(), 5), S_OK);
    EXPECT_EQ(ReadWords(), DefaultWords());
    EXPECT_EQ(CallsTo("engine"), DefaultPush());
    EXPECT_EQ(buffer.CursorOffset(), 0) << "the stream is unchanged";
}

TEST_F(SessionDataTest, FieldOfAnotherVersionChangesNothing) {
    Create();
    fakes::ByteStreamBuffer buffer(128);
    std::vector<BYTE> payload(56, 0x11);
    // Makes the first word the version 3. The payload keeps the usual 56 bytes, so the version is
    // the only thing that can turn it away.
    payload[0] = 3;
    payload[1] = payload[2] = payload[3] = 0;
    buffer.WriteField(7, payload);
    buffer.Rewind();
    ClearLog();
    EXPECT_EQ(site->ExtractSessionData(buffer.Argument(), 7), S_OK);
    EXPECT_EQ(ReadWords(), DefaultWords());
    // Not even the defaults are pushed, unlike after an absent field.
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
    // 8 header bytes and the 4 bytes of the version word have been read.
    EXPECT_EQ(buffer.CursorOffset(), 12) << "left after the version word";
}

TEST_F(SessionDataTest, NullStreamIsRefused) {
    Create();
    EXPECT_EQ(site->AppendSessionData(nullptr, 7), E_INVALIDARG);
    EXPECT_EQ(site->ExtractSessionData(nullptr, 7), E_INVALIDARG);
}

// Streams whose field would run past the end, or whose length words point nowhere: the
// reader never reads past the end and treats the field as absent.
TEST_F(SessionDataTest, CutOffOrHostileFieldsAreTreatedAsAbsent) {
    struct Case {
        const char* name;
        std::function<void(fakes::ByteStreamBuffer&)> write;
        DWORD tag;
    };
    auto ourField = [](fakes::ByteStreamBuffer& b) {
        // The version word 2 and thirteen settings, several of them away from their defaults, so
        // that a field read in spite of the damage would show in ReadWords.
        std::vector<DWORD> words{2, 1, 0, 0, 1, 1, 0x00FF00FFu, 9, 1, 1, 0, 1, 0, 3};
        std::vector<BYTE> payload;
        for (DWORD w : words)
            for (int i = 0; i < 4; ++i)
                payload.push_back(static_cast<BYTE>(w >> (8 * i)));
        b.WriteField(7, payload);
    };
    const Case cases[] = {
        {"payload cut by the end",
         [&](fakes::ByteStreamBuffer& b) {
             ourField(b);
             // One byte short of the 64 that the field needs.
             b.SetEnd(63);
         },
         7},
        {"only the header before the end",
         [&](fakes::ByteStreamBuffer& b) {
             ourField(b);
             // Tag and length can be read, but no payload byte is left.
             b.SetEnd(8);
         },
         7},
        {"tag with half a header",
         [&](fakes::ByteStreamBuffer& b) {
             b.WriteField(5, {0});
             // The stream ends right behind a matching tag, with no length word to follow.
             b.WriteLong(7);
         },
         7},
        {"tag 0 read where fewer than 4 bytes remain",
         [&](fakes::ByteStreamBuffer& b) {
             b.WriteField(5, {0});
             // Two bytes can't make a tag word. The case asks for tag 0 because a word left at
             // zero by a short read would match it.
             b.WriteBytes(std::vector<BYTE>{1, 2});
         },
         0},
        {"length word that would wrap",
         [&](fakes::ByteStreamBuffer& b) {
             b.WriteLong(3);
             // Adding the 8 header bytes gives 0 in 32 bits, so a reader that trusted the sum
             // would stay on this field for good.
             b.WriteLong(0xFFFFFFF8u);
             ourField(b);
         },
         7},
        {"length word past the end",
         [&](fakes::ByteStreamBuffer& b) {
             b.WriteLong(3);
             // The next field would start at 208, beyond the 96-byte buffer. The intact field
             // right behind this header is not searched for.
             b.WriteLong(200);
             ourField(b);
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Create();
        fakes::ByteStreamBuffer buffer(96);
        c.write(buffer);
        // Remembered because extraction has to leave the end of the stream, like the cursor, as it
        // found it.
        std::ptrdiff_t end = buffer.EndOffset();
        buffer.SetCursor(0);
        ClearLog();
        EXPECT_EQ(site->ExtractSessionData(buffer.Argument(), static_cast<INT>(c.tag)), S_OK);
        EXPECT_EQ(ReadWords(), DefaultWords());
        EXPECT_EQ(CallsTo("engine"), DefaultPush());
        EXPECT_EQ(buffer.CursorOffset(), 0);
        EXPECT_EQ(buffer.EndOffset(), end);
        ReleaseObject();
    }
}

TEST_F(SessionDataTest, LengthWordBeyondTheEndIsNotFollowedByTheFieldEnd) {
    Create();
    settings->SetUpVector(4);
    fakes::ByteStreamBuffer buffer(128);
    site->AppendSessionData(buffer.Argument(), 7);
    buffer.Rewind();
    ReleaseObject();
    buffer.SetCursor(4);
    // Overwrites the length word at offset 4, which was 56. The tag in front of it still matches.
    buffer.WriteLong(1000);
    buffer.SetCursor(0);
    Create();
    EXPECT_EQ(site->ExtractSessionData(buffer.Argument(), 7), S_OK);
    INT axis = 0;
    settings->GetUpVector(&axis);
    EXPECT_EQ(axis, 4) << "the payload is read whole whatever its length word says";
    // The length word would put the end at 8 + 1000 = 1008, so the field end stops at the end of
    // the stream instead.
    EXPECT_EQ(buffer.FieldEndOffset(), buffer.EndOffset());
}

} // namespace
} // namespace gyro::test
