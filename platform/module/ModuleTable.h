// The process's table of loaded modules: one 32-bit handle per loaded shared object,
// with its load count and its resource directory.
#pragma once

#include "platform/com/Types.h"
#include "platform/module/ResourceDirectory.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace gyro::module {

class ModuleTable {
public:
    static ModuleTable& Instance();

    HMODULE Load(const std::string& strPath);
    BOOL Free(HMODULE hModule);
    void* Proc(HMODULE hModule, const char* pszName);
    bool Path(HMODULE hModule, std::string* pPath);
    HMODULE FromAddress(const void* pAddress);
    // Null for a module without resources or a handle that names no module.
    const GyroResourceDirectory* Resources(HMODULE hModule);

private:
    struct Record {
        void* pDl = nullptr;            // the one dlopen reference the table holds
        const void* pLinkMap = nullptr; // identifies the shared object
        std::string strPath;
        UINT nLoads = 0;
        bool bAttached = false; // GyroModuleMain has run with DLL_PROCESS_ATTACH
        // Registered by address while loaded by other means: stays for the process.
        bool bPinned = false;
        const GyroResourceDirectory* pResources = nullptr;
    };

    Record* Find(HMODULE hModule);
    // The record of a handle the caller names (null: the program), or null with
    // ERROR_INVALID_HANDLE.
    Record* Lookup(HMODULE hModule);
    HMODULE Adopt(void* pDl, std::string strPath, bool bPinned);
    HMODULE MainProgram();
    bool Attach(HMODULE hModule, Record& record);
    void Detach(HMODULE hModule, Record& record);
    void Erase(HMODULE hModule);

    // Recursive: a module's start-up code may load or look up modules itself.
    std::recursive_mutex m_mutex;
    std::map<std::uint32_t, Record> m_records;
    std::uint32_t m_nextHandle = 1;
};

} // namespace gyro::module
