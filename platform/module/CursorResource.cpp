/*
 * Turns cursor resources into reference-counted handles. A load parses the resource bytes into a
 * fixed-size image and files it in one process-wide table, where a second load of the same module
 * handle and id gets the same handle and one more reference. Destroying a handle drops a
 * reference, and the last one removes the image. One mutex guards both maps and the handle
 * counter. Callers copy an image out by its handle and then ask that copy for single pixels.
 */
#include "platform/module/ResourceFormat.h"
#include "platform/module/ResourceParsers.h"
#include "platform/module/TypedResource.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

bool ReadCursor(gyro::res::ByteReader& reader, CursorImage* pImage) {
    const std::uint16_t cx = reader.U16();
    const std::uint16_t cy = reader.U16();
    pImage->hotSpot.x = reader.U16();
    pImage->hotSpot.y = reader.U16();
    // The size must match exactly because the mask arrays that are filled next have a fixed
    // length. The hot spot has to be a pixel of the image, so CURSOR_SIZE - 1 is its largest
    // coordinate.
    if (!reader.Ok() || cx != CURSOR_SIZE || cy != CURSOR_SIZE ||
        pImage->hotSpot.x >= CURSOR_SIZE || pImage->hotSpot.y >= CURSOR_SIZE)
        return false;
    std::span<const BYTE> andMask = reader.Bytes(pImage->andMask.size());
    std::span<const BYTE> xorMask = reader.Bytes(pImage->xorMask.size());
    if (!reader.Ok())
        return false;
    std::copy(andMask.begin(), andMask.end(), pImage->andMask.begin());
    std::copy(xorMask.begin(), xorMask.end(), pImage->xorMask.begin());
    return true;
}

// Cursors live here rather than in the window system, so that a component can load
// them on its own; the window system draws them from GetCursorImage.
class CursorTable {
public:
    static CursorTable& Instance() {
        static CursorTable table;
        return table;
    }

    HCURSOR Load(HINSTANCE hInstance, UINT id) {
        const Source source{hInstance.value, id};
        if (HCURSOR hShared = AddShared(source))
            return hShared;
        // Parsed outside the lock: the module table takes its own lock, and a module's
        // start-up code may load cursors while holding that one.
        CursorImage image;
        if (!gyro::res::LoadTyped(hInstance, RT_CURSOR, id, gyro::res::ParseCursorImage, &image))
            return nullptr;
        std::lock_guard lock(m_mutex);
        // Another thread may have filed the same cursor while this one was parsing. Without the
        // second look there would be two handles for one source, and destroying either would erase
        // the shared entry of the other.
        if (HCURSOR hShared = AddSharedLocked(source))
            return hShared;
        // Zero is the null handle, so it is skipped, and so are handles still in use once the
        // 32-bit counter has wrapped round.
        while (m_nextHandle == 0 || m_cursors.count(m_nextHandle))
            ++m_nextHandle;
        m_cursors[m_nextHandle] = Entry{image, source, 1};
        m_shared[source] = m_nextHandle;
        return HCURSOR(m_nextHandle++);
    }

    // Copies the image while the lock is held, so the caller's copy outlives a later Destroy of
    // the handle.
    bool Image(HCURSOR hCursor, CursorImage* pImage) {
        std::lock_guard lock(m_mutex);
        auto it = m_cursors.find(hCursor.value);
        if (it == m_cursors.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        *pImage = it->second.image;
        return true;
    }

    BOOL Destroy(HCURSOR hCursor) {
        std::lock_guard lock(m_mutex);
        auto it = m_cursors.find(hCursor.value);
        if (it == m_cursors.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Two loads make the count 2: the first Destroy leaves 1 and the handle keeps working, the
        // second removes it. The shared entry goes first, since its key is stored in the cursor
        // entry that is erased next.
        if (--it->second.nRefs == 0) {
            m_shared.erase(it->second.source);
            m_cursors.erase(it);
        }
        return TRUE;
    }

private:
    using Source = std::pair<std::uint32_t, UINT>; // module handle, cursor id

    HCURSOR AddShared(const Source& source) {
        std::lock_guard lock(m_mutex);
        return AddSharedLocked(source);
    }

    // The caller must hold m_mutex. The mutex is not recursive, so code that already holds it has
    // to call this and not AddShared.
    HCURSOR AddSharedLocked(const Source& source) {
        auto shared = m_shared.find(source);
        if (shared == m_shared.end())
            return nullptr;
        ++m_cursors[shared->second].nRefs;
        return HCURSOR(shared->second);
    }

    struct Entry {
        CursorImage image;
        Source source;
        UINT nRefs = 0;
    };

    std::mutex m_mutex;
    std::map<std::uint32_t, Entry> m_cursors;
    // Changes together with m_cursors: each value here is the handle of a live entry there.
    std::map<Source, std::uint32_t> m_shared;
    std::uint32_t m_nextHandle = 1;
};

} // namespace

CursorImage::Pixel CursorImage::PixelAt(INT x, INT y) const {
    if (x < 0 || y < 0 || x >= CURSOR_SIZE || y >= CURSOR_SIZE)
        return Pixel::Transparent;
    // Rows are packed eight pixels to a byte with the leftmost pixel in the highest bit. For x =
    // 10 that is byte 1 of the row and mask 0x80 >> 2 = 0x20.
    const std::size_t nByte = static_cast<std::size_t>(y) * (CURSOR_SIZE / 8) + x / 8;
    const BYTE mask = static_cast<BYTE>(0x80 >> (x % 8));
    const bool bAnd = andMask[nByte] & mask;
    const bool bXor = xorMask[nByte] & mask;
    if (bAnd)
        return bXor ? Pixel::Inverted : Pixel::Transparent;
    return bXor ? Pixel::White : Pixel::Black;
}

bool gyro::res::ParseCursorImage(std::span<const BYTE> data, CursorImage* pImage) {
    return ParseWhole(data, pImage, ReadCursor);
}

HCURSOR LoadCursorA(HINSTANCE hInstance, UINT id) {
    return CursorTable::Instance().Load(hInstance, id);
}

bool GetCursorImage(HCURSOR hCursor, CursorImage* pImage) {
    if (!pImage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return CursorTable::Instance().Image(hCursor, pImage);
}

BOOL DestroyCursor(HCURSOR hCursor) {
    return CursorTable::Instance().Destroy(hCursor);
}
