// A module carrying a small type library as its resource "TYPELIB" 1.
#include "platform/module/ResourceDirectory.h"

namespace {

const char kDescription[] = R"(library CarrierLib {7A11C0DE-0000-4000-8000-0000000000C0} 1.2
helpstring "Carrier 1.2 Type Library"
interface ICarrier {7A11C0DE-0000-4000-8000-0000000000C1} : IUnknown
    method Carry([in] long value)
end
coclass Carrier {7A11C0DE-0000-4000-8000-0000000000C2}
    helpstring "Carrier Class"
    implements ICarrier default
end
)";

// The size leaves out the literal's closing zero byte, so the resource holds the text alone.
const GyroResourceEntry kEntries[] = {
    {"TYPELIB", 1, reinterpret_cast<const std::uint8_t*>(kDescription), sizeof kDescription - 1},
};

} // namespace

// extern "C" keeps the name unmangled and gives the const object external linkage. The 1 is the
// number of rows in kEntries and must change with it.
extern "C" __attribute__((visibility("default"))) const GyroResourceDirectory gyro_resources = {
    GYRO_RESOURCE_MAGIC, GYRO_RESOURCE_VERSION, 1, kEntries};
