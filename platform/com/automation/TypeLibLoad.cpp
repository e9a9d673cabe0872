/*
 * Loading turns a file name into a library object in three stages: get the description text, parse
 * it, wrap the result. The text comes from a plain description file if the path names one,
 * otherwise from the resource of a module. Both sources also report the full path, which is needed
 * only when the caller asks for registration. The out-pointer is filled last, so a failure at any
 * stage leaves it null.
 */
#include "TypeLib.h"
#include "TypeLibObject.h"
#include "TypeLibParser.h"

#include "Guarded.h"
#include "platform/com/StringConv.h"
#include "platform/module/Module.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using gyro::automation::ParseTypeLibDescription;
using gyro::automation::TypeLibObject;

namespace {

struct Source {
    std::string text;
    std::string fullPath;
};

// A file that opens and is no shared object is taken for a description file.
bool ReadDescriptionFile(const std::string& path, Source* pSource) {
    std::error_code ec;
    // The error code overload reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    pSource->text = text.str();
    // An ELF file is left to the module loader. The literal is split because the hex escape would
    // otherwise take in the E.
    if (pSource->text.starts_with("\x7F"
                                  "ELF"))
        return false;
    pSource->fullPath = std::filesystem::absolute(path, ec).string();
    return true;
}

// The module stays loaded only while its resource is copied.
HRESULT ReadModuleResource(const std::string& path, Source* pSource) {
    HMODULE hModule = LoadLibraryA(path.c_str());
    if (!hModule)
        return TYPE_E_CANTLOADLIBRARY;
    std::span<const BYTE> data;
    bool found = FindResourceData(hModule, RT_TYPELIB, 1, &data);
    if (found) {
        pSource->text.assign(reinterpret_cast<const char*>(data.data()), data.size());
        char fullPath[4096];
        DWORD length = GetModuleFileNameA(hModule, fullPath, sizeof fullPath);
        // A returned length that fills the buffer means a cut-off path, so an empty one is stored
        // instead.
        pSource->fullPath.assign(fullPath, length < sizeof fullPath ? length : 0);
    }
    FreeLibrary(hModule);
    return found ? S_OK : TYPE_E_CANTLOADLIBRARY;
}

HRESULT Load(LPCOLESTR szFile, ComPtr<ITypeLib>* pLib, std::string* pFullPath) {
    std::string path = Utf16ToUtf8(szFile);
    Source source;
    if (!ReadDescriptionFile(path, &source)) {
        HRESULT hr = ReadModuleResource(path, &source);
        if (FAILED(hr))
            return hr;
    }
    // The parser's message is dropped here; callers see only the result code.
    auto parsed = ParseTypeLibDescription(source.text);
    if (!parsed.library)
        return TYPE_E_INVDATAREAD;
    *pLib = TypeLibObject::Create(std::move(*parsed.library));
    *pFullPath = source.fullPath;
    return S_OK;
}

// Keeps the trailing slash: "/opt/a.tlb" gives "/opt/", and a path without a slash gives an empty
// text.
std::u16string FolderOf(const std::u16string& path) {
    std::size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

} // namespace

extern "C" {

HRESULT LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib** pptlib) {
    if (!pptlib)
        return E_POINTER;
    *pptlib = nullptr;
    if (!szFile)
        return E_INVALIDARG;
    // Parsing and string building can throw, and this function has C linkage, so everything that
    // allocates runs inside the guard.
    return gyro::Guarded([&] {
        ComPtr<ITypeLib> lib;
        std::string fullPath;
        HRESULT hr = Load(szFile, &lib, &fullPath);
        if (SUCCEEDED(hr) && regkind == REGKIND_REGISTER) {
            std::u16string wide = Utf8ToUtf16(fullPath);
            hr = RegisterTypeLib(lib.Get(), wide.c_str(), FolderOf(wide).c_str());
        }
        // Detach hands the reference to the caller. If registration failed, the smart pointer
        // releases the library instead.
        if (SUCCEEDED(hr))
            *pptlib = lib.Detach();
        return hr;
    });
}

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) {
    return LoadTypeLibEx(szFile, REGKIND_DEFAULT, pptlib);
}

} // extern "C"
