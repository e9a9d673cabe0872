// Keeps exceptions from crossing exported functions and interface methods.
#pragma once

#include "platform/com/HResult.h"

#include <new>

namespace gyro {

template <class F> HRESULT Guarded(F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace gyro
