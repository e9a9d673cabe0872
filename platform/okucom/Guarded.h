// Keeps exceptions from crossing the library's exported functions.
#pragma once

#include "platform/com/HResult.h"

#include <new>

namespace gyro::okucom {

template <class F> HRESULT Guarded(F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace gyro::okucom
