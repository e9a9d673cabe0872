// The table of resources that the resource compiler emits into a module: the module
// exports one symbol, gyro_resources, which the loader finds in that module alone.
#pragma once

#include <cstdint>

extern "C" {

struct GyroResourceEntry {
    const char* type; // "STRING", "MENU", ...; compared case-insensitively
    std::uint32_t id;
    const std::uint8_t* data;
    std::uint32_t size;
};

struct GyroResourceDirectory {
    std::uint32_t magic;   // GYRO_RESOURCE_MAGIC
    std::uint32_t version; // GYRO_RESOURCE_VERSION
    std::uint32_t count;
    const GyroResourceEntry* entries;
};
}

inline constexpr std::uint32_t GYRO_RESOURCE_MAGIC = 0x52737947; // "GysR"
inline constexpr std::uint32_t GYRO_RESOURCE_VERSION = 1;
inline constexpr const char* GYRO_RESOURCE_SYMBOL = "gyro_resources";
