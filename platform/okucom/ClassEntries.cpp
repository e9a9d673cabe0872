/*
 * Keeps a registry key per class, holding a module path and the product key the class is
 * registered under, and resolves a class id to its server module. Deletion climbs from the class
 * key to the root. No transaction is opened here, so callers wanting several writes to succeed or
 * fail together supply one.
 */
#include "ClassEntries.h"

#include "platform/com/automation/RegistryKeys.h"

namespace gyro::okucom {
namespace {

const std::string kRoot = "OKUComCreate";
const std::string kClasses = kRoot + "\\Classes";
const std::string kReferences = kRoot + "\\ReferenceGUIDs";

std::optional<std::string> ServerUnder(const std::string& product, REFCLSID rclsid) {
    auto path =
        regkeys::GetString(product + "\\" + GuidToString(rclsid) + "\\InprocServer32", nullptr);
    // An empty path counts as none, so FindServerPath goes on to the recorded product.
    if (path && path->empty())
        return std::nullopt;
    return path;
}

bool DeleteIfEmpty(const std::string& key) {
    return !regkeys::IsEmpty(key) || regkeys::DeleteTree(key);
}

} // namespace

std::string ClassEntryKey(REFCLSID rclsid) {
    return kClasses + "\\" + GuidToString(rclsid);
}

bool WriteClassEntry(REFCLSID rclsid, const std::string& modulePath, const std::string& product) {
    std::string key = ClassEntryKey(rclsid);
    return regkeys::SetString(key, nullptr, modulePath) &&
           regkeys::SetString(key, "Product", product);
}

bool DeleteClassEntry(REFCLSID rclsid) {
    return regkeys::DeleteTree(ClassEntryKey(rclsid)) && PruneClassEntry(rclsid);
}

bool PruneClassEntry(REFCLSID rclsid) {
    // Child goes before parent, since a parent is empty only once its child is gone. A key still
    // in use counts as success.
    return DeleteIfEmpty(ClassEntryKey(rclsid)) && DeleteIfEmpty(kClasses) && DeleteIfEmpty(kRoot);
}

std::optional<std::string> FindServerPath(REFCLSID rclsid) {
    if (auto path = ServerUnder("CLSID", rclsid))
        return path;
    auto product = regkeys::GetString(ClassEntryKey(rclsid), "Product");
    if (!product || product->empty())
        return std::nullopt;
    return ServerUnder(*product, rclsid);
}

std::optional<CLSID> FindMappedClass(REFCLSID requested) {
    auto text = regkeys::GetString(kReferences + "\\" + GuidToString(requested), nullptr);
    if (!text)
        return std::nullopt;
    return ParseGuid(*text);
}

} // namespace gyro::okucom
