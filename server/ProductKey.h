// The name of the key the class is registered below: the product the component is
// installed for, or "CLSID" for the ordinary place.
#pragma once

#include "platform/com/HResult.h"

#include <string>

namespace gyrospect {

inline constexpr std::size_t kMaxProductKeyLength = 1023;
inline constexpr std::size_t kMaxPathBuffer = 260;

struct ProductKey {
    HRESULT hr = S_OK; // failure when the configured name cannot be used
    std::string name = "CLSID";
};

// The developer variable's value when it is set and not empty (it then wins), else the first line
// of "DLLPROD.TXT" in the component's folder, else "CLSID". A name longer than 1023 characters is
// refused rather than shortened, so the class never lands under a key nobody asked for; a line end
// after the first line is not part of the name.
ProductKey ComputeProductKey(const char* developerEnv, const std::string& componentPath);

// The process-wide name, computed at the first call.
const ProductKey& GetProductKey(const std::string& componentPath);

} // namespace gyrospect
