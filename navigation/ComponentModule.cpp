/*
 * Keeps the two module handles and the lock count in separate atomics that callers on different
 * threads can read and change individually.
 */
#include "ComponentModule.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t> g_componentModule{0};
std::atomic<std::uint32_t> g_resourceModule{0};
std::atomic<LONG> g_lockCount{0};

} // namespace

HINSTANCE ComponentModuleHandle() {
    return HINSTANCE{g_componentModule.load()};
}

void SetComponentModuleHandle(HINSTANCE hModule) {
    std::uint32_t previous = g_componentModule.exchange(hModule.value);
    // The resource handle moves only while it equals the old component handle: with both 0,
    // setting 5 changes both, but a resource handle of 9 stays.
    g_resourceModule.compare_exchange_strong(previous, hModule.value);
}

HINSTANCE ResourceModuleHandle() {
    return HINSTANCE{g_resourceModule.load()};
}

void SetResourceModuleHandle(HINSTANCE hModule) {
    g_resourceModule.store(hModule.value);
}

void ModuleLock() {
    ++g_lockCount;
}

void ModuleUnlock() {
    --g_lockCount;
}

LONG ModuleLockCount() {
    return g_lockCount.load();
}
