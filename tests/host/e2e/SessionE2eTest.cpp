// Sessions through the viewer: a saved session brings back the camera and the
// navigation settings, and a damaged one changes nothing.
#include "E2eFixture.h"

#include "host/app/SessionFile.h"

#include <fstream>
#include <iterator>

namespace gyro::test {
namespace {

// Drives the viewer with script text and compares snapshots of its camera and navigation settings
// taken around a restore. One test saves a session, changes the state and expects the restore to
// undo the change. The other makes bad files, from the bytes of a good one or from component
// streams built by hand, and expects the snapshots to stay equal. Equality here covers every
// member, so a setting added to the struct is compared in both tests once Read fills it.
struct NavSettings {
    LONG bCrosshairs = 0;
    ULONG dwColor = 0;
    FLOAT fSeek = 0;
    LONG bLock = 0;
    INT iAxis = 0;
    friend bool operator==(const NavSettings&, const NavSettings&) = default;
};

// Lays out one field as tag, payload length and payload, both words with the lowest byte first
// whatever the host's byte order. Field(1, {2, 0, 0, 0}) gives the 12 bytes 01 00 00 00, 04 00 00
// 00, 02 00 00 00.
std::vector<BYTE> Field(std::uint32_t tag, const std::vector<BYTE>& payload) {
    auto length = static_cast<std::uint32_t>(payload.size());
    std::vector<BYTE> bytes;
    for (std::uint32_t word : {tag, length})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(word >> (8 * i)));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// Takes the first vector by value, so the caller's own stays as it was.
std::vector<BYTE> Concat(std::vector<BYTE> a, const std::vector<BYTE>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SessionTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        Place({0, 0, 10}, {0, 0, 0});
    }
    NavSettings Read() {
        NavSettings s;
        Settings().GetCrosshairsEnabled(&s.bCrosshairs);
        Settings().GetCrosshairColor(&s.dwColor);
        Settings().GetSeekPercentage(&s.fSeek);
        Settings().GetLockUpVectorEnabled(&s.bLock);
        Settings().GetUpVector(&s.iAxis);
        return s;
    }
    // A file that cannot be opened gives an empty vector, which the caller's size check catches.
    std::vector<char> Bytes(const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(SessionTest, ARestoredSessionBringsBackTheCameraAndTheSettings) {
    Run("set crosshairs 1\n"
        "set crosshair-color 0x123456\n"
        "set seek-percentage 0.25\n"
        "set up-axis +Z\n"
        "set up-lock 1\n"
        "command edges\n"
        "command pan\n"
        "drag left 200 150 230 170 3\n"
        "save-session saved.gyrosession\n");
    Camera saved = Cam();
    NavSettings settings = Read();
    // Read starts from zeros, so a 1 shows that the value really came from the component.
    EXPECT_EQ(settings.bCrosshairs, 1);

    Run("set crosshairs 0\n"
        "set crosshair-color 0xFFFFFF\n"
        "set up-lock 0\n"
        "set up-axis -X\n"
        "command edges\n"
        "command rotate\n"
        "drag left 200 150 260 110 6\n");
    // Without these two checks the comparisons after the restore could pass with nothing restored.
    ASSERT_NE(Cam().eye, saved.eye);
    ASSERT_FALSE(Read() == settings);

    Run("restore-session saved.gyrosession\n");
    // Compared exactly: the session must bring the camera's numbers back without rounding.
    EXPECT_EQ(Cam().eye, saved.eye);
    EXPECT_EQ(Cam().target, saved.target);
    EXPECT_EQ(Cam().up, saved.up);
    EXPECT_TRUE(Read() == settings);
    // The edges command toggles, and its second use turned them off again, so only the restore can
    // have them on here.
    EXPECT_TRUE(m_pViewer->Edges());
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_PAN));
    ASSERT_TRUE(m_pViewer->State().LockedUpAxis());
    ExpectNear(*m_pViewer->State().LockedUpAxis(), {0, 0, 1}, 1e-12);
}

TEST_F(SessionTest, ADamagedOrForeignSessionIsRefusedAndChangesNothing) {
    // The good session differs from the view left here in crosshairs and camera, so a bad copy
    // applied even in part would show.
    Run("set crosshairs 1\n"
        "save-session good.gyrosession\n"
        "set crosshairs 0\n"
        "command rotate\n"
        "drag left 200 150 260 110 6\n");
    std::vector<char> good = Bytes(m_dir.File("good.gyrosession"));
    // Keeps index 40 and the cut of 9 bytes below within the file.
    ASSERT_GT(good.size(), 100u);
    std::vector<char> damaged = good;
    damaged[40] ^= 0x01;
    std::ofstream(m_dir.File("damaged.gyrosession"), std::ios::binary)
        .write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    std::ofstream(m_dir.File("cut.gyrosession"), std::ios::binary)
        .write(good.data(), static_cast<std::streamsize>(good.size() - 9));
    std::ofstream(m_dir.File("model.gyrosession")) << "solid not a session\n";
    // Sound files whose field for the mode has a length word that lies (the mode reads
    // its field whole, into the next field's bytes or short of its own) or is of
    // another version.
    std::string strError;
    std::optional<SessionData> session = ReadSessionFile(m_dir.File("good.gyrosession"), strError);
    ASSERT_TRUE(session) << strError;
    std::vector<BYTE> version{2, 0, 0, 0};
    std::vector<BYTE> longer(60, 0);
    longer[0] = 2;
    std::vector<BYTE> another(56, 0);
    another[0] = 3;
    // The version payload alone is 4 bytes, so its field is too short. The 60-byte one has the
    // right version but 4 bytes more than the 56 used for the other version.
    const std::pair<const char*, std::vector<BYTE>> lies[] = {
        {"short-then-another", Concat(Field(1, version), Field(9, std::vector<BYTE>(60, 0x77)))},
        {"short", Field(1, version)},
        {"long", Field(1, longer)},
        {"another-version", Field(1, another)}, // which the mode passes over
    };
    for (const auto& [name, stream] : lies) {
        // Only the stream is replaced; the rest of the good session stays, so a refusal must come
        // from the stream.
        session->componentStream = stream;
        ASSERT_TRUE(
            WriteSessionFile(m_dir.File(std::string(name) + ".gyrosession"), *session, strError));
    }

    Camera before = Cam();
    NavSettings settings = Read();
    std::size_t messages = m_pViewer->Messages().size();
    for (const char* name : {"damaged", "cut", "model", "missing", "short-then-another", "short",
                             "long", "another-version"}) {
        Run(std::string("restore-session ") + name + ".gyrosession\n", false);
        EXPECT_EQ(Cam().eye, before.eye) << name;
        EXPECT_TRUE(Read() == settings) << name;
    }
    // One message for each of the eight names, the file that was never written included.
    ASSERT_EQ(m_pViewer->Messages().size(), messages + 8);
    EXPECT_EQ(m_pViewer->Messages().back().rfind("Session not restored: ", 0), 0u);
    EXPECT_EQ(StatusBarGetShownText(m_pViewer->StatusBar()), m_pViewer->Messages().back());
}

} // namespace
} // namespace gyro::test
