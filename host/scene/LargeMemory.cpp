#include "LargeMemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace gyro::host {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
// Smaller arrays come from the heap: a model of many small meshes would otherwise run
// out of the mappings a process may hold.
constexpr std::size_t kMapFrom = std::size_t(1) << 20;
constexpr std::align_val_t kAlignment{64};

} // namespace

void AdviseHugePages(void* p, std::size_t bytes) {
    std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHugePage - 1);
    // Only a hint: where the system refuses, the memory works in small pages.
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* MapLarge(std::size_t bytes) {
    if (bytes == 0)
        return nullptr;
    if (bytes < kMapFrom)
        return ::operator new(bytes, kAlignment);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    AdviseHugePages(p, bytes);
    return p;
}

void UnmapLarge(void* p, std::size_t bytes) {
    if (!p)
        return;
    if (bytes < kMapFrom)
        ::operator delete(p, kAlignment);
    else
        munmap(p, bytes);
}

} // namespace gyro::host
