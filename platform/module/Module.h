// Modules: shared objects loaded by file name, with 32-bit handles, exported entry
// points and the resources compiled into them.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Types.h"

#include <span>

// A file that exists but is no loadable module (a cut-short or damaged one among them).
inline constexpr LONG ERROR_BAD_EXE_FORMAT = 193;
// A module built for another machine.
inline constexpr LONG ERROR_EXE_MACHINE_TYPE_MISMATCH = 216;

// Loads a module by file name as the system spells it ("Gyrospect_res.dll"); a name
// without a folder is looked for beside the calling program first, then beside the
// platform's own libraries. "oleaut32.dll" is the platform's automation layer. A
// module loaded twice has one handle and a load count. The file is checked against its
// own headers before the system loader maps it, so a damaged file is refused and never
// crashes the process. Null on failure, with GetLastError telling why.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
void* GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// The full path of the module (a null handle names the program) and its length; 0 on
// failure. When the buffer is too small the path is truncated to nSize - 1 characters
// and terminated, and the result is nSize with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// The handle of the loaded module that contains the address (registering it when it
// was loaded by other means); null when none does.
HMODULE GetModuleHandleFromAddress(const void* address);
// The calling thread's last error.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// The platform's version: major in the low byte, minor in the next, build number in
// the high word. Controls pick their bevelled look from major 4 on.
inline constexpr BYTE kPlatformMajorVersion = 6;
inline constexpr BYTE kPlatformMinorVersion = 1;
inline constexpr WORD kPlatformBuild = 1;
DWORD GetVersion();

// A module may export `extern "C" BOOL GyroModuleMain(HMODULE, DWORD reason)`; the
// loader calls it after the first load and before the last free; FALSE at attach fails
// the load with ERROR_DLL_INIT_FAILED. A module only registered by address (loaded by
// other means) is never attached, detached or unloaded by the loader.
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
using GyroModuleMainFn = BOOL (*)(HMODULE hModule, DWORD reason);

// Resource types.
inline constexpr LPCSTR RT_STRING = "STRING";
inline constexpr LPCSTR RT_MENU = "MENU";
inline constexpr LPCSTR RT_TOOLBAR = "TOOLBAR";
inline constexpr LPCSTR RT_BITMAP = "BITMAP";
inline constexpr LPCSTR RT_CURSOR = "CURSOR";
inline constexpr LPCSTR RT_DIALOG = "DIALOG";
inline constexpr LPCSTR RT_REGISTRY = "REGISTRY";
inline constexpr LPCSTR RT_TYPELIB = "TYPELIB";

// The raw bytes of a resource of the module (type names compare case-insensitively; a
// null handle names the program); false when the module does not carry it. The bytes
// live as long as the module.
bool FindResourceData(HMODULE hModule, LPCSTR type, UINT id, std::span<const BYTE>* data);

// String resources: copies string id into the buffer, truncated to cchBufferMax - 1
// characters (never splitting a UTF-8 sequence) and terminated; returns the number of
// characters copied, 0 when the string is missing (the buffer then holds an empty
// string).
INT LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, INT cchBufferMax);
