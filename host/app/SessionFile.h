// The viewer's session file: the view's camera, display settings and navigation mode,
// and the navigation component's own field of session data, in a small binary format.
//
// Layout, all little-endian:
//   0   8 bytes  magic "GYROVSES"
//   8   u32      format version (1)
//   12  u32      body length L
//   16  L bytes  body:
//                  f64 eye x, y, z; target x, y, z; up x, y, z; vertical field of view
//                  u32 view flags (bit 0 edges, bit 1 layout mode, bit 2 immersive mode)
//                  u32 navigation mode (0 to 6), u32 1 when the mode is active
//                  u32 the component's field tag
//                  u32 N, then N bytes of the component's session stream
//   16+L u32     CRC-32 of every byte before it
#pragma once

#include "host/math/Camera.h"
#include "platform/com/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gyro::app {

inline constexpr UINT kSessionFormatVersion = 1;
// More than any component asks for; a stream beyond it is not ours.
inline constexpr UINT kMaxSessionStream = 64 * 1024;

struct SessionData {
    host::Camera camera;
    bool bEdges = false;
    bool bLayoutMode = false;
    bool bImmersiveMode = false;
    UINT uNavMode = 0;
    bool bModeActive = true;
    INT iFieldTag = 1;
    std::vector<BYTE> componentStream; // tagged fields: u32 tag, u32 length, payload
};

std::vector<BYTE> EncodeSession(const SessionData& session);

// Checks everything before anything is used: size, magic, version, lengths, checksum,
// a camera the engine would show (Camera::IsUsable, the engine's own rule), a known
// mode, and a component stream whose fields lie inside it and include the tag. On
// failure strError says why in a few words.
std::optional<SessionData> DecodeSession(std::span<const BYTE> bytes, std::string& strError);

// Writes through a temporary file beside the target, so a failed write leaves any
// previous file whole; false with strError saying why.
bool WriteSessionFile(const std::string& strPath, const SessionData& session,
                      std::string& strError);
// What is not a file (a device or a pipe, whose read may never end) is refused by the
// model import's own check, before anything is read.
std::optional<SessionData> ReadSessionFile(const std::string& strPath, std::string& strError);

// The first field with the tag, header and payload, when every field of the stream lies
// inside it and one has the tag.
std::optional<std::span<const BYTE>> FindField(std::span<const BYTE> stream, std::uint32_t tag);

std::uint32_t Crc32(std::span<const BYTE> bytes);

} // namespace gyro::app
