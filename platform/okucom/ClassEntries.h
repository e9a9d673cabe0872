// The creation library's own registry entries below HKEY_CLASSES_ROOT\OKUComCreate, as
// OKUComCreate.h lays them out: writing, pruning and reading them.
#pragma once

#include "platform/com/Guid.h"

#include <optional>
#include <string>

namespace gyro::okucom {

std::string ClassEntryKey(REFCLSID rclsid);

// Writes the class's entry: module path and product key name.
bool WriteClassEntry(REFCLSID rclsid, const std::string& modulePath, const std::string& product);
// Deletes the class's entry whole, then the parents it leaves empty.
bool DeleteClassEntry(REFCLSID rclsid);
// Deletes the parents of a class entry that are left empty.
bool PruneClassEntry(REFCLSID rclsid);

// The module that the registry names for the class: the InprocServer32 default of
// HKEY_CLASSES_ROOT\CLSID\{clsid}, else of the product key the class entry records.
std::optional<std::string> FindServerPath(REFCLSID rclsid);

// The id a requested class id is mapped to by a ReferenceGUIDs entry.
std::optional<CLSID> FindMappedClass(REFCLSID requested);

} // namespace gyro::okucom
