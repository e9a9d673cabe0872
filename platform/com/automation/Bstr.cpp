#include "Bstr.h"

#include <cstdlib>
#include <cstring>

// A counted string is its length in bytes, then the characters and a terminator;
// the handed-out pointer addresses the first character.
namespace {

constexpr std::size_t kPrefix = sizeof(std::uint64_t);

std::uint32_t* LengthOf(BSTR bstr) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<BYTE*>(bstr) - kPrefix);
}

} // namespace

extern "C" {

BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch) {
    std::size_t bytes = std::size_t{cch} * sizeof(OLECHAR);
    if (bytes > 0x7FFFFFFFu)
        return nullptr;
    auto* block = static_cast<BYTE*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    auto* text = reinterpret_cast<BSTR>(block + kPrefix);
    *LengthOf(text) = static_cast<std::uint32_t>(bytes);
    if (pch)
        std::memcpy(text, pch, bytes);
    else
        std::memset(text, 0, bytes);
    text[cch] = 0;
    return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
    if (!psz)
        return nullptr;
    UINT cch = 0;
    while (psz[cch])
        ++cch;
    return SysAllocStringLen(psz, cch);
}

void SysFreeString(BSTR bstr) {
    if (bstr)
        std::free(reinterpret_cast<BYTE*>(bstr) - kPrefix);
}

UINT SysStringLen(BSTR bstr) {
    return bstr ? *LengthOf(bstr) / sizeof(OLECHAR) : 0;
}

} // extern "C"
