// Reads little-endian fields from a resource's bytes; every read is bounds-checked and
// a failed read leaves the reader failed, so a parser checks once at the end.
#pragma once

#include "platform/com/Types.h"

#include <span>
#include <string>

namespace gyro::res {

class ByteReader {
public:
    explicit ByteReader(std::span<const BYTE> data) : m_data(data) {}

    bool Ok() const { return m_bOk; }
    bool AtEnd() const { return m_bOk && m_offset == m_data.size(); }
    std::size_t Remaining() const { return m_bOk ? m_data.size() - m_offset : 0; }
    void Fail() { m_bOk = false; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Read(2)); }
    std::int16_t I16() { return static_cast<std::int16_t>(Read(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Read(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(Read(4)); }

    // A counted text; texts holding a zero byte are refused, as they would be cut short.
    std::string Text() {
        std::span<const BYTE> bytes = Bytes(U16());
        std::string text(bytes.begin(), bytes.end());
        if (text.find('\0') != std::string::npos)
            Fail();
        return text;
    }

    std::span<const BYTE> Bytes(std::size_t count) {
        if (!m_bOk || count > m_data.size() - m_offset) {
            m_bOk = false;
            return {};
        }
        std::span<const BYTE> bytes = m_data.subspan(m_offset, count);
        m_offset += count;
        return bytes;
    }

private:
    std::uint64_t Read(std::size_t count) {
        std::uint64_t value = 0;
        std::span<const BYTE> bytes = Bytes(count);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        return value;
    }

    std::span<const BYTE> m_data;
    std::size_t m_offset = 0;
    bool m_bOk = true;
};

} // namespace gyro::res
