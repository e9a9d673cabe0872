/*
 * Writes and deletes a class's registry entry for a component module. The path and product key are
 * worked out before the transaction opens, so a bad handle or an unusable product name returns its
 * own error, while a refused write or commit gives REGDB_E_WRITEREGDB.
 */
#include "OKUComCreate.h"

#include "ClassEntries.h"
#include "ProductKey.h"
#include "platform/com/automation/Guarded.h"
#include "platform/com/automation/RegTransaction.h"

#include <cstdlib>

using namespace gyro::okucom;

namespace {

// Runs the writes in one transaction; nothing stays written when one fails.
template <class F> HRESULT InTransaction(F&& writes) {
    gyro::ScopedRegTransaction transaction;
    // When writes() returns false, Commit is never reached, which leaves the registry as it was.
    if (!transaction.Usable() || !writes())
        return REGDB_E_WRITEREGDB;
    return transaction.Commit() ? S_OK : REGDB_E_WRITEREGDB;
}

} // namespace

extern "C" {

HRESULT OKURegisterClass(REFCLSID rclsid, HMODULE hModule) {
    return gyro::Guarded([&] {
        std::string path = ModuleFilePath(hModule);
        if (path.empty())
            return E_INVALIDARG;
        ProductKey product = ComputeProductKey(std::getenv("OKU_DEVELOPER_ENV"), path);
        if (FAILED(product.hr))
            return product.hr;
        return InTransaction([&] { return WriteClassEntry(rclsid, path, product.name); });
    });
}

HRESULT OKUUnregisterClass(REFCLSID rclsid, HMODULE) {
    return gyro::Guarded([&] { return InTransaction([&] { return DeleteClassEntry(rclsid); }); });
}

} // extern "C"
