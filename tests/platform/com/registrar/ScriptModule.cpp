// A module carrying one registration script as its REGISTRY resource 102.
#include "platform/module/ResourceDirectory.h"

namespace {

constexpr char kScript[] = "HKCU { NoRemove Software { Gyrospect.Test = s '%MODULE%' } }";

const GyroResourceEntry kEntries[] = {
    {"REGISTRY", 102, reinterpret_cast<const std::uint8_t*>(kScript), sizeof kScript - 1},
};

} // namespace

extern "C" const GyroResourceDirectory gyro_resources = {GYRO_RESOURCE_MAGIC, GYRO_RESOURCE_VERSION,
                                                         1, kEntries};
