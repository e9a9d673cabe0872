// The name of the key the class is registered below: the product the component is
// installed for, or "CLSID" for the ordinary place. The rule is the creation library's
// (gyro::okucom::ComputeProductKey), so the class is registered where it looks.
#pragma once

#include "platform/okucom/ProductKey.h"

#include <string>

namespace gyrospect {

// The process-wide name, computed at the first call.
const gyro::okucom::ProductKey& GetProductKey(const std::string& componentPath);

} // namespace gyrospect
