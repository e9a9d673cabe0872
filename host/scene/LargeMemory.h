// Large arrays on huge pages. Faulting in hundreds of megabytes in 4 KiB pages costs as
// much as the work done on them, so the big buffers of import and tree building ask the
// system for 2 MiB pages where it offers them.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace gyro::host {

// Asks for huge pages in the part of [p, p + bytes) that holds whole ones; untouched
// memory only, since pages already faulted in stay as they are.
void AdviseHugePages(void* p, std::size_t bytes);

// Reserves room for count elements and advises huge pages for it, before it is written.
template <class T> void ReserveLarge(std::vector<T>& v, std::size_t count) {
    v.reserve(count);
    AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

// An array of trivial elements whose memory is left uninitialised and untouched until
// written: mapped on huge pages when large, from the heap when small.
template <class T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    explicit LargeArray(std::size_t count);
    ~LargeArray();
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    T* Data() { return m_p; }
    T& operator[](std::size_t i) { return m_p[i]; }
    const T& operator[](std::size_t i) const { return m_p[i]; }

private:
    T* m_p;
    std::size_t m_bytes;
};

void* MapLarge(std::size_t bytes);
void UnmapLarge(void* p, std::size_t bytes);

template <class T>
LargeArray<T>::LargeArray(std::size_t count)
    : m_p(static_cast<T*>(MapLarge(count * sizeof(T)))), m_bytes(count * sizeof(T)) {}

template <class T> LargeArray<T>::~LargeArray() {
    UnmapLarge(m_p, m_bytes);
}

} // namespace gyro::host
