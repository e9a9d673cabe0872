/*
 * Keeps one record per shared object, and each record holds one dlopen reference. Load,
 * FromAddress and the lookup of the null handle obtain a reference and pass it to Adopt, which
 * makes a record or merges it into an existing one. Load and Free count the loads and run the
 * module's entry point at the first and last of them. Public calls take the recursive mutex, and
 * the private helpers expect it to be held.
 */
#include "platform/module/ModuleTable.h"

#include "platform/com/HResult.h"
#include "platform/module/DlSymbols.h"
#include "platform/module/Module.h"

#include <dlfcn.h>

namespace gyro::module {

namespace {

// OwnSymbol keeps a module without resources from showing those of a dependency. A null entry list
// is accepted only with a count of 0.
const GyroResourceDirectory* DirectoryOf(void* pDl) {
    const auto* pDirectory =
        static_cast<const GyroResourceDirectory*>(OwnSymbol(pDl, GYRO_RESOURCE_SYMBOL));
    if (!pDirectory || pDirectory->magic != GYRO_RESOURCE_MAGIC ||
        pDirectory->version != GYRO_RESOURCE_VERSION ||
        (pDirectory->count != 0 && !pDirectory->entries))
        return nullptr;
    return pDirectory;
}

// RTLD_NOLOAD loads nothing, but it adds a reference when the object is present, and the dlclose
// gives that back.
bool IsLoaded(const std::string& strPath) {
    void* pDl = dlopen(strPath.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!pDl)
        return false;
    dlclose(pDl);
    return true;
}

} // namespace

ModuleTable& ModuleTable::Instance() {
    static ModuleTable table;
    return table;
}

ModuleTable::Record* ModuleTable::Find(HMODULE hModule) {
    auto it = m_records.find(hModule.value);
    return it == m_records.end() ? nullptr : &it->second;
}

// Takes over the pDl reference in every case: a new record keeps it, and for a known object it is
// closed at once because the record already holds one. The path and the pin flag then stay as
// first recorded.
HMODULE ModuleTable::Adopt(void* pDl, std::string strPath, bool bPinned) {
    const void* pLinkMap = LinkMapOf(pDl);
    for (auto& [value, record] : m_records) {
        if (record.pLinkMap == pLinkMap) {
            dlclose(pDl);
            return HMODULE(value);
        }
    }
    while (m_nextHandle == 0 || m_records.count(m_nextHandle))
        ++m_nextHandle;
    Record& record = m_records[m_nextHandle];
    record.pDl = pDl;
    record.pLinkMap = pLinkMap;
    record.strPath = std::move(strPath);
    record.bPinned = bPinned;
    record.pResources = DirectoryOf(pDl);
    return HMODULE(m_nextHandle++);
}

HMODULE ModuleTable::Load(const std::string& strPath) {
    std::lock_guard lock(m_mutex);
    // Has to be asked before the dlopen below, after which the answer would be yes for any file
    // that opened.
    const bool bWasLoaded = IsLoaded(strPath);
    void* pDl = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pDl) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    HMODULE hModule = Adopt(pDl, strPath, false);
    // The reference stays valid while start-up code adds other records, because a std::map does
    // not move its elements.
    Record& record = *Find(hModule);
    // A record made while this load ran its constructors belongs to this load.
    if (!bWasLoaded)
        record.bPinned = false;
    // Counted before the entry point runs: if that code loads its own module again, the count goes
    // from 1 to 2 and Attach is not entered a second time.
    if (++record.nLoads == 1 && !record.bAttached && !Attach(hModule, record)) {
        --record.nLoads;
        // A failed attach takes back only this load. The record stays if the start-up code left
        // loads of its own or if it is pinned.
        if (record.nLoads == 0 && !record.bPinned)
            Erase(hModule);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return hModule;
}

bool ModuleTable::Attach(HMODULE hModule, Record& record) {
    auto pMain = reinterpret_cast<GyroModuleMainFn>(OwnSymbol(record.pDl, "GyroModuleMain"));
    // An exception from the module's entry point counts as a refusal and does not reach the caller
    // of the load.
    try {
        if (pMain && !pMain(hModule, DLL_PROCESS_ATTACH))
            return false;
    } catch (...) {
        return false;
    }
    record.bAttached = true;
    return true;
}

void ModuleTable::Detach(HMODULE hModule, Record& record) {
    if (!record.bAttached)
        return;
    // Cleared before the entry point runs, so that a load made by the detach code attaches the
    // module afresh.
    record.bAttached = false;
    auto pMain = reinterpret_cast<GyroModuleMainFn>(OwnSymbol(record.pDl, "GyroModuleMain"));
    try {
        if (pMain)
            pMain(hModule, DLL_PROCESS_DETACH);
    } catch (...) {
    }
}

// The handle must be in the table. The record goes before the dlclose, which may run the module's
// destructors; if those call back into the table, they no longer find it.
void ModuleTable::Erase(HMODULE hModule) {
    auto it = m_records.find(hModule.value);
    void* pDl = it->second.pDl;
    m_records.erase(it);
    dlclose(pDl);
}

BOOL ModuleTable::Free(HMODULE hModule) {
    std::lock_guard lock(m_mutex);
    Record* pRecord = Find(hModule);
    // A record that was only registered by address has no loads, so freeing it fails like an
    // unknown handle.
    if (!pRecord || pRecord->nLoads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--pRecord->nLoads > 0)
        return TRUE;
    Detach(hModule, *pRecord);
    // The detach code may itself have loaded or freed modules; look the record up again.
    pRecord = Find(hModule);
    if (pRecord && pRecord->nLoads == 0 && !pRecord->bPinned)
        Erase(hModule);
    return TRUE;
}

void* ModuleTable::Proc(HMODULE hModule, const char* pszName) {
    std::lock_guard lock(m_mutex);
    Record* pRecord = Lookup(hModule);
    if (!pRecord)
        return nullptr;
    void* pSymbol = pszName ? OwnSymbol(pRecord->pDl, pszName) : nullptr;
    if (!pSymbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return pSymbol;
}

bool ModuleTable::Path(HMODULE hModule, std::string* pPath) {
    std::lock_guard lock(m_mutex);
    Record* pRecord = Lookup(hModule);
    if (!pRecord)
        return false;
    *pPath = pRecord->strPath;
    return true;
}

ModuleTable::Record* ModuleTable::Lookup(HMODULE hModule) {
    Record* pRecord = Find(hModule ? hModule : MainProgram());
    if (!pRecord)
        SetLastError(ERROR_INVALID_HANDLE);
    return pRecord;
}

// The first call registers the program as pinned; later ones find that record in Adopt, which
// closes the extra reference.
HMODULE ModuleTable::MainProgram() {
    void* pDl = dlopen(nullptr, RTLD_LAZY);
    return pDl ? Adopt(pDl, MainProgramPath(), true) : nullptr;
}

HMODULE ModuleTable::FromAddress(const void* pAddress) {
    std::lock_guard lock(m_mutex);
    const void* pLinkMap = pAddress ? LinkMapOfAddress(pAddress) : nullptr;
    if (!pLinkMap) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    for (auto& [value, record] : m_records) {
        if (record.pLinkMap == pLinkMap)
            return HMODULE(value);
    }
    // The program is opened by a null name, not by path, so it is tested before the search by
    // file.
    void* pMain = dlopen(nullptr, RTLD_LAZY);
    if (LinkMapOf(pMain) == pLinkMap)
        return Adopt(pMain, MainProgramPath(), true);
    dlclose(pMain);
    std::string strPath = FileOfAddress(pAddress);
    void* pDl = dlopen(strPath.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    // The path may by now lead to a different object than the one at the address, so the link maps
    // are compared before the handle is adopted.
    if (!pDl || LinkMapOf(pDl) != pLinkMap) {
        if (pDl)
            dlclose(pDl);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return Adopt(pDl, std::move(strPath), true);
}

const GyroResourceDirectory* ModuleTable::Resources(HMODULE hModule) {
    std::lock_guard lock(m_mutex);
    Record* pRecord = Lookup(hModule);
    if (!pRecord)
        return nullptr;
    // A module without resources gives null here with the last error left alone, which
    // FindResourceData relies on.
    return pRecord->pResources;
}

} // namespace gyro::module
