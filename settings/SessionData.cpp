// The object's field in the host's session data: version 2 and the thirteen
// settings, every word little-endian and floats bit for bit.
#include "navigation/Gyrospect.h"
#include "settings/ByteStreamOps.h"

#include <bit>

namespace {

constexpr DWORD kSessionVersion = 2;
// The version word and the thirteen settings.
constexpr std::uintptr_t kPayloadSize = 56;

// The host's BYTE pointer addresses the stream structure itself, not the data bytes.
CByteStream& StreamAt(BYTE* pCByteStream) {
    return *reinterpret_cast<CByteStream*>(pCByteStream);
}

// The overloads let WriteSettings list members of mixed types. A LONG of -1 becomes 0xFFFFFFFF and
// is read back as -1.
DWORD Bits(LONG value) {
    return static_cast<DWORD>(value);
}

DWORD Bits(FLOAT value) {
    // Copies the bit pattern instead of converting the number: 1.0f is stored as 0x3F800000, not
    // as 1.
    return std::bit_cast<DWORD>(value);
}

// The member's type picks the overload, so changing a setting's type also changes how its word is
// interpreted.
void Read(CByteStream& stream, LONG& value) {
    value = static_cast<LONG>(ReadLong(stream));
}

void Read(CByteStream& stream, DWORD& value) {
    value = ReadLong(stream);
}

void Read(CByteStream& stream, FLOAT& value) {
    value = std::bit_cast<FLOAT>(ReadLong(stream));
}

} // namespace

HRESULT Gyrospect::GetSessionDataSize(ULONG* pBufferSize) {
    if (!pBufferSize)
        return E_INVALIDARG;
    *pBufferSize = kGyrospectSessionDataSize;
    return S_OK;
}

HRESULT Gyrospect::AppendSessionData(BYTE* pCByteStream, INT iNextField) {
    if (!pCByteStream)
        return E_INVALIDARG;
    CByteStream& stream = StreamAt(pCByteStream);
    // iNextField serves as the field's tag, and ExtractSessionData must be given the same number
    // to find it again.
    BeginField(stream, static_cast<DWORD>(iNextField));
    WriteSettings(stream);
    // Has to come after the settings, because the length is measured from the cursor they have
    // moved.
    EndField(stream);
    return S_OK;
}

HRESULT Gyrospect::ExtractSessionData(BYTE* pCByteStream, INT iNextField) {
    if (!pCByteStream)
        return E_INVALIDARG;
    CByteStream& stream = StreamAt(pCByteStream);
    std::optional<FieldPosition> field = LocateField(stream, static_cast<DWORD>(iNextField));
    // A field cut off by the end of the stream is not read at all: the settings stay
    // whole, as when the field is absent.
    if (!field || BytesBeforeEnd(stream, field->pStart + kSessionFieldHeaderSize) < kPayloadSize) {
        // Nothing was read, but the engine is still brought in line with the current members.
        ApplySettingsToEngine();
        return S_OK;
    }
    EnterField(stream, *field);
    // Another version leaves both members and engine as they were and still reports success. The
    // cursor then stands just after the version word.
    if (ReadLong(stream) != kSessionVersion)
        return S_OK;
    // The earlier room check covers these reads: 4 bytes of version plus 13 words of 4 bytes make
    // the 56 of kPayloadSize.
    ReadSettings(stream);
    ApplySettingsToEngine();
    return S_OK;
}

// Order and count define the stored format. A setting added here also needs a matching Read in the
// same place in ReadSettings, a larger kPayloadSize and a new version number. m_bSaveAsDefault is
// not part of the record.
void Gyrospect::WriteSettings(CByteStream& stream) const {
    for (DWORD dwWord :
         {kSessionVersion, Bits(m_bCameraTransitionsEnabled), Bits(m_fCameraTransitionTime),
          Bits(m_fAccelMultiplier), Bits(m_bAccelDefaultMode), Bits(m_bCrosshairsEnabled),
          m_dwCrosshairColor, Bits(m_iCrosshairLineWidth), Bits(m_bCenterRotatePointEnabled),
          Bits(m_bSeekPercentageEnabled), Bits(m_fSeekPercentage), Bits(m_bSeekAlignToFaceEnabled),
          Bits(m_bLockUpVectorEnabled), Bits(m_iUpVector)})
        WriteLong(stream, dwWord);
}

// Words carry no names, so each is recognised by position alone; swapping two lines would load
// values into the wrong settings without an error.
void Gyrospect::ReadSettings(CByteStream& stream) {
    Read(stream, m_bCameraTransitionsEnabled);
    Read(stream, m_fCameraTransitionTime);
    Read(stream, m_fAccelMultiplier);
    Read(stream, m_bAccelDefaultMode);
    Read(stream, m_bCrosshairsEnabled);
    Read(stream, m_dwCrosshairColor);
    Read(stream, m_iCrosshairLineWidth);
    Read(stream, m_bCenterRotatePointEnabled);
    Read(stream, m_bSeekPercentageEnabled);
    Read(stream, m_fSeekPercentage);
    Read(stream, m_bSeekAlignToFaceEnabled);
    Read(stream, m_bLockUpVectorEnabled);
    Read(stream, m_iUpVector);
}
