/*
 * Runs registration scripts given as text or as a module resource. The public methods funnel into
 * Run, which parses with the stored replacements, opens a transaction, applies the script in the
 * wanted direction and commits. Replacements persist from run to run until they are cleared, so
 * they have to be added before the script that uses them.
 */
#include "Registrar.h"

#include "ScriptApplier.h"
#include "ScriptParser.h"
#include "platform/com/StringConv.h"
#include "platform/com/automation/Guarded.h"
#include "platform/module/Module.h"
#include "platform/registry/Registry.h"

using gyro::Guarded;

namespace {

std::string Utf8Of(LPCOLESTR text) {
    return Utf16ToUtf8(std::u16string_view(text, WideLength(text)));
}

// The registry transaction of one run: rolled back unless committed.
class CRunTransaction {
public:
    ~CRunTransaction() {
        if (m_bOpen)
            RegRollbackTransaction();
    }
    LONG Begin() {
        LONG err = RegBeginTransaction();
        // Rollback is armed only if the start succeeded; a transaction already open on the thread
        // belongs to someone else and must not be rolled back here.
        m_bOpen = err == ERROR_SUCCESS;
        return err;
    }
    LONG Commit() {
        // Cleared before the call, so the destructor does not attempt a rollback after a commit,
        // even one that failed.
        m_bOpen = false;
        return RegCommitTransaction();
    }

private:
    bool m_bOpen = false;
};

} // namespace

HRESULT CRegistrar::AddReplacement(LPCOLESTR key, LPCOLESTR item) {
    return Guarded([&] {
        if (!key || !*key || !item)
            return E_INVALIDARG;
        // The name is folded just as the parser folds it for lookup; without that, a key added as
        // "Module" would not be found.
        m_mapReplacements[gyro::registrar::FoldName(Utf8Of(key))] = Utf8Of(item);
        return S_OK;
    });
}

HRESULT CRegistrar::ClearReplacements() {
    m_mapReplacements.clear();
    return S_OK;
}

HRESULT CRegistrar::StringRegister(std::string_view script) {
    return Guarded([&] { return Run(script, true); });
}

HRESULT CRegistrar::StringUnregister(std::string_view script) {
    return Guarded([&] { return Run(script, false); });
}

HRESULT CRegistrar::ResourceRegister(HMODULE hModule, UINT id) {
    return Guarded([&] { return RunResource(hModule, id, true); });
}

HRESULT CRegistrar::ResourceUnregister(HMODULE hModule, UINT id) {
    return Guarded([&] { return RunResource(hModule, id, false); });
}

HRESULT CRegistrar::RunResource(HMODULE hModule, UINT id, bool bRegister) {
    std::span<const BYTE> data;
    if (!FindResourceData(hModule, RT_REGISTRY, id, &data))
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    return Run(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
               bRegister);
}

HRESULT CRegistrar::Run(std::string_view script, bool bRegister) {
    gyro::registrar::Script parsed;
    // Parsing comes before the transaction, so a script with errors never opens one.
    if (!gyro::registrar::ParseScript(script, m_mapReplacements, &parsed, &m_strLastError))
        return E_FAIL;
    CRunTransaction transaction;
    if (LONG err = transaction.Begin())
        return HRESULT_FROM_WIN32(err);
    LONG err = bRegister ? gyro::registrar::RegisterScript(parsed)
                         : gyro::registrar::UnregisterScript(parsed);
    if (err != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(err);
    // A commit result of ERROR_SUCCESS maps to S_OK.
    return HRESULT_FROM_WIN32(transaction.Commit());
}
