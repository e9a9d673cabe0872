/*
 * Turns a viewer session into a checksummed run of bytes and back, and stores it as a file. A
 * 16-byte header is followed by the camera and view state in fixed order, the navigation
 * component's stream of tagged fields, and a CRC-32 of all before it. Nothing marks the fixed
 * values in the file, so EncodeSession and DecodeSession must keep the same order and widths.
 * Reading limits the size first, then checks form and checksum, and looks at the values last.
 */
#include "SessionFile.h"

#include "OutputFile.h"
#include "host/scene/InputFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace gyro::app {

namespace {

constexpr char kMagic[8] = {'G', 'Y', 'R', 'O', 'V', 'S', 'E', 'S'};
// The 8 magic bytes, the version and the body length, the last two 4 bytes each.
constexpr std::size_t kHeaderSize = 16;
// Ten doubles: eye, target and up with three each, then the field of view.
constexpr std::size_t kCameraSize = 10 * 8;
// The five 32-bit values are the flags, the mode, whether it is active, the field tag and the
// stream length: 100 bytes with the camera.
constexpr std::size_t kFixedBodySize = kCameraSize + 5 * 4;
constexpr std::size_t kMaxFileSize = kHeaderSize + kFixedBodySize + kMaxSessionStream + 4;

// The three flags add up to 7, the highest value DecodeSession accepts; a new flag needs that
// limit raised too.
constexpr UINT kEdgesFlag = 0x1;
constexpr UINT kLayoutFlag = 0x2;
constexpr UINT kImmersiveFlag = 0x4;

class Writer {
public:
    // Shifts put the low byte first whatever the machine's own order: 0x01020304 is stored as 04
    // 03 02 01.
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    void F64(double d) {
        // The bit pattern is copied, not the number converted, so a double comes back exactly as
        // it was.
        std::uint64_t v;
        std::memcpy(&v, &d, 8);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    void Vec(host::Vec3d v) {
        F64(v.x);
        F64(v.y);
        F64(v.z);
    }
    void Bytes(std::span<const BYTE> bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // Overwrites bytes already written, so offset + 4 must not pass the end.
    void PatchU32(std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<BYTE>(v >> (8 * i));
    }
    std::vector<BYTE>& Out() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Reads from a span the caller has already checked to be long enough.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(m_bytes[m_pos++]) << (8 * i);
        return v;
    }
    double F64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(m_bytes[m_pos++]) << (8 * i);
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    host::Vec3d Vec() {
        // x and y are read in statements of their own order, and the braces read z after them,
        // matching Writer::Vec.
        double x = F64(), y = F64();
        return {x, y, F64()};
    }
    std::span<const BYTE> Rest() const { return m_bytes.subspan(m_pos); }
    std::size_t Left() const { return m_bytes.size() - m_pos; }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_pos = 0;
};

std::uint32_t LittleU32(const BYTE* p) {
    // Each byte is widened before its shift; a plain BYTE would become a signed int, which a top
    // byte of 0x80 or more overflows when shifted by 24.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Without waiting: a pipe put in the file's place since it was checked gives no bytes
// rather than a read that never ends.
std::optional<std::vector<BYTE>> ReadAtMost(const std::string& strPath, std::size_t limit,
                                            std::string& strError) {
    int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        strError = "cannot read " + strPath + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<BYTE> bytes(limit);
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so it is repeated until the limit or the end
    // of the file.
    while (got < limit) {
        ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN is not an error here: it falls through to the break below, as the end of the file
        // does, and the bytes read so far are returned.
        if (n < 0 && errno != EAGAIN) {
            strError = "cannot read " + strPath + ": " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

} // namespace

// The stream is a row of fields, each a 4-byte tag, a 4-byte length and that many bytes. The
// result includes the field's 8-byte head. The walk goes on after a match, so a broken field
// further on still gives nothing; of two fields with the same tag the first counts.
std::optional<std::span<const BYTE>> FindField(std::span<const BYTE> stream, std::uint32_t tag) {
    std::optional<std::span<const BYTE>> found;
    std::size_t pos = 0;
    while (pos < stream.size()) {
        if (stream.size() - pos < 8)
            return std::nullopt;
        std::uint32_t fieldTag = LittleU32(&stream[pos]);
        std::uint32_t length = LittleU32(&stream[pos + 4]);
        // Subtracting from the size avoids a sum that could overflow, and the check above ensures
        // that 8 can be taken off. In a 20-byte stream a first length of 12 just fits, and 13 is
        // refused.
        if (length > stream.size() - pos - 8)
            return std::nullopt;
        if (!found && fieldTag == tag)
            found = stream.subspan(pos, 8 + std::size_t{length});
        // Moves by at least 8, so fields of length 0 cannot stall the loop.
        pos += 8 + std::size_t{length};
    }
    return found;
}

// The common CRC-32, as zip and PNG use it. The text "123456789" gives 0xCBF43926, and no bytes
// give 0. The table is built once, on the first call.
std::uint32_t Crc32(std::span<const BYTE> bytes) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (BYTE b : bytes)
        crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<BYTE> EncodeSession(const SessionData& s) {
    Writer w;
    w.Bytes({reinterpret_cast<const BYTE*>(kMagic), sizeof(kMagic)});
    w.U32(kSessionFormatVersion);
    // Holds the place of the body length, which is known once the stream is written.
    w.U32(0);
    w.Vec(s.camera.eye);
    w.Vec(s.camera.target);
    w.Vec(s.camera.up);
    w.F64(s.camera.fovYDegrees);
    w.U32((s.bEdges ? kEdgesFlag : 0) | (s.bLayoutMode ? kLayoutFlag : 0) |
          (s.bImmersiveMode ? kImmersiveFlag : 0));
    w.U32(s.uNavMode);
    w.U32(s.bModeActive ? 1 : 0);
    w.U32(static_cast<std::uint32_t>(s.iFieldTag));
    w.U32(static_cast<std::uint32_t>(s.componentStream.size()));
    w.Bytes(s.componentStream);
    // Offset 12 is past the magic and the version. The length leaves out the header and the
    // checksum: a 40-byte stream gives 140. It must be set before the checksum is taken, which
    // covers the header too.
    w.PatchU32(12, static_cast<std::uint32_t>(w.Out().size() - kHeaderSize));
    w.U32(Crc32(w.Out()));
    return std::move(w.Out());
}

std::optional<SessionData> DecodeSession(std::span<const BYTE> bytes, std::string& strError) {
    // With at least 20 bytes the header and the checksum can be read, and the subtraction in the
    // length check cannot wrap.
    if (bytes.size() < kHeaderSize + 4 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        strError = "not a session file";
        return std::nullopt;
    }
    Reader header(bytes.subspan(8));
    // Tested before length and checksum, so that another format is reported as such and not as
    // damage.
    if (header.U32() != kSessionFormatVersion) {
        strError = "a session format this version does not know";
        return std::nullopt;
    }
    std::uint32_t length = header.U32();
    // A file of 240 bytes must say 220. The lower bound lets the Reader take the fixed values
    // without checks of its own.
    if (length != bytes.size() - kHeaderSize - 4 || length < kFixedBodySize) {
        strError = "the file is cut short or has extra bytes";
        return std::nullopt;
    }
    if (Crc32(bytes.first(bytes.size() - 4)) != LittleU32(&bytes[bytes.size() - 4])) {
        strError = "the file is damaged (checksum mismatch)";
        return std::nullopt;
    }
    // Covers the body without the checksum, so that what is left after the fixed values is exactly
    // the stream.
    Reader r(bytes.subspan(kHeaderSize, length));
    SessionData s;
    s.camera.eye = r.Vec();
    s.camera.target = r.Vec();
    s.camera.up = r.Vec();
    s.camera.fovYDegrees = r.F64();
    UINT uFlags = r.U32();
    s.bEdges = uFlags & kEdgesFlag;
    s.bLayoutMode = uFlags & kLayoutFlag;
    s.bImmersiveMode = uFlags & kImmersiveFlag;
    s.uNavMode = r.U32();
    // Kept as a number until it is checked, so that a 2 is refused rather than taken for true.
    std::uint32_t active = r.U32();
    s.bModeActive = active != 0;
    s.iFieldTag = static_cast<INT>(r.U32());
    std::uint32_t streamLength = r.U32();
    // A matching checksum shows that the bytes are unchanged, not that their values make sense, so
    // the ranges are checked as well.
    if (!s.camera.IsUsable() || s.uNavMode > 6 || active > 1 || uFlags > 7) {
        strError = "the view it holds is not usable";
        return std::nullopt;
    }
    // The stream must fill the rest of the body exactly and contain the field named by iFieldTag,
    // so an empty stream is refused.
    if (streamLength != r.Left() || streamLength > kMaxSessionStream ||
        !FindField(r.Rest(), static_cast<std::uint32_t>(s.iFieldTag))) {
        strError = "the navigation settings it holds are not readable";
        return std::nullopt;
    }
    s.componentStream.assign(r.Rest().begin(), r.Rest().end());
    return s;
}

bool WriteSessionFile(const std::string& strPath, const SessionData& session,
                      std::string& strError) {
    std::vector<BYTE> bytes = EncodeSession(session);
    OutputFile file(strPath);
    std::FILE* pFile = file.Open();
    if (pFile && std::fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size())
        file.Failed();
    if (!file.Commit()) {
        strError = file.Error();
        return false;
    }
    return true;
}

std::optional<SessionData> ReadSessionFile(const std::string& strPath, std::string& strError) {
    std::uint64_t size = 0;
    if (std::optional<std::string> reason = host::CheckInputFile(strPath, size)) {
        strError = "cannot read " + strPath + ": " + *reason;
        return std::nullopt;
    }
    constexpr const char* kTooLarge = "not a session file (too large)";
    if (size > kMaxFileSize) {
        strError = kTooLarge;
        return std::nullopt;
    }
    // One byte more than allowed is asked for, which tells a file that is too long from one of
    // exactly the largest size.
    std::optional<std::vector<BYTE>> bytes = ReadAtMost(strPath, kMaxFileSize + 1, strError);
    if (bytes && bytes->size() > kMaxFileSize) {
        strError = kTooLarge; // it grew since it was checked
        bytes.reset();
    }
    return bytes ? DecodeSession(*bytes, strError) : std::nullopt;
}

} // namespace gyro::app
