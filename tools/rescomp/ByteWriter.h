// Appends little-endian fields to a resource's bytes, in the layout the loaders read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

class ByteWriter {
public:
    void U8(std::uint32_t v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void I16(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 2); }
    void I32(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 4); }
    // The caller has checked that the text fits a 16-bit count.
    void Text(const std::string& strText) {
        U16(static_cast<std::uint32_t>(strText.size()));
        m_bytes.insert(m_bytes.end(), strText.begin(), strText.end());
    }
    void Bytes(const std::vector<std::uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }

    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void Put(std::uint32_t v, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t> m_bytes;
};

} // namespace rescomp
