// Readable names of the interface ids the component and its host exchange.
#pragma once

#include "platform/com/Guid.h"

#include <string>

namespace gyro::fakes {

// The interface's name, or the id's braced text for an id this table does not know.
std::string InterfaceName(const IID& iid);

} // namespace gyro::fakes
