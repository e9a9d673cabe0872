/*
 * Keeps the table of window classes and answers questions about them. Registration copies the
 * caller's record into a shared WindowClass, stored in Sys().classes under its lower-case name,
 * and lookups by name build the same key. Windows point at that shared object, so the calls that
 * take a window handle reach the class without the table, and a write through one window is seen
 * by the others of its class. A class can leave the table only when its window count is zero.
 */
#include "BuiltInClasses.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/module/Module.h"

#include <algorithm>
#include <cstring>

using namespace gyro::win;

namespace {

// Gives null for a null or unknown name and sets no error, so each caller picks the code that
// suits it.
std::shared_ptr<WindowClass> FindClass(LPCSTR pszName) {
    if (!pszName)
        return nullptr;
    auto it = Sys().classes.find(ClassKey(pszName));
    return it == Sys().classes.end() ? nullptr : it->second;
}

// Keeps 14 bits of the name's hash and sets the top two, giving 0xC000 to 0xFFFF: hash bits 0x1234
// give 0xD234. The result is therefore never 0, which RegisterClassA uses for failure.
ATOM AtomOf(const WindowClass& windowClass) {
    return static_cast<ATOM>(0xC000u | (std::hash<std::string>{}(windowClass.strName) & 0x3FFFu));
}

} // namespace

namespace gyro::win {

// The name must not be null. Insertion, lookup and removal all have to use this key, or "Edit" and
// "EDIT" would become two classes.
std::string ClassKey(LPCSTR pszName) {
    std::string key(pszName);
    // Taken as unsigned char because std::tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

std::shared_ptr<WindowClass> MakeWindowClass(const WNDCLASSA& wc) {
    auto pClass = std::make_shared<WindowClass>();
    // Copies the text, so the caller's name buffer need not outlive the call; the pointer must not
    // be null.
    pClass->strName = wc.lpszClassName;
    pClass->uStyle = wc.style;
    pClass->pfnProc = wc.lpfnWndProc;
    pClass->cbWndExtra = wc.cbWndExtra;
    pClass->hInstance = wc.hInstance;
    pClass->hCursor = wc.hCursor;
    pClass->hbrBackground = wc.hbrBackground;
    return pClass;
}

std::shared_ptr<WindowClass> FindWindowClass(LPCSTR pszName) {
    return FindClass(pszName);
}

} // namespace gyro::win

ATOM RegisterClassA(const WNDCLASSA* lpWndClass) {
    // Checked before any lookup, since MakeWindowClass relies on a name being there.
    if (!lpWndClass || !lpWndClass->lpfnWndProc || !lpWndClass->lpszClassName ||
        !*lpWndClass->lpszClassName || lpWndClass->cbWndExtra < 0 ||
        lpWndClass->cbWndExtra > 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    std::shared_ptr<WindowClass> pClass = MakeWindowClass(*lpWndClass);
    Sys().classes.emplace(ClassKey(lpWndClass->lpszClassName), pClass);
    return AtomOf(*pClass);
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
    std::shared_ptr<WindowClass> pClass = FindClass(lpClassName);
    if (!pClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (pClass->iWindowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    Sys().classes.erase(ClassKey(lpClassName));
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass) {
    std::shared_ptr<WindowClass> pClass = FindClass(lpClassName);
    if (!pClass || !lpWndClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    lpWndClass->style = pClass->uStyle;
    lpWndClass->lpfnWndProc = pClass->pfnProc;
    lpWndClass->cbClsExtra = 0;
    lpWndClass->cbWndExtra = pClass->cbWndExtra;
    lpWndClass->hInstance = pClass->hInstance;
    lpWndClass->hCursor = pClass->hCursor;
    lpWndClass->hbrBackground = pClass->hbrBackground;
    lpWndClass->lpszMenuName = nullptr;
    // Points into the class's own string, so the caller must not free it or use it after the class
    // is gone.
    lpWndClass->lpszClassName = pClass->strName.c_str();
    return TRUE;
}

INT GetClassNameA(HWND hWnd, LPSTR lpClassName, INT nMaxCount) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !lpClassName || nMaxCount <= 0)
        return 0;
    const std::string& name = pWindow->pClass->strName;
    // Leaves room for the terminator: "Button" with nMaxCount 4 gives min(6, 3) = 3, so "But" is
    // stored and 3 returned.
    INT n = std::min<INT>(static_cast<INT>(name.size()), nMaxCount - 1);
    std::memcpy(lpClassName, name.data(), static_cast<std::size_t>(n));
    lpClassName[n] = '\0';
    return n;
}

ULONG_PTR GetClassLongPtrA(HWND hWnd, INT nIndex) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return 0;
    if (nIndex == GCLP_HCURSOR)
        return pWindow->pClass->hCursor.value;
    if (nIndex == GCL_STYLE)
        return pWindow->pClass->uStyle;
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

ULONG_PTR SetClassLongPtrA(HWND hWnd, INT nIndex, LONG_PTR dwNewLong) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return 0;
    WindowClass& windowClass = *pWindow->pClass;
    // Read before the write to return the previous value; for an unsupported index this call also
    // sets ERROR_INVALID_INDEX, and neither branch below then changes anything.
    ULONG_PTR old = GetClassLongPtrA(hWnd, nIndex);
    if (nIndex == GCLP_HCURSOR)
        windowClass.hCursor = HCURSOR(static_cast<std::uint32_t>(dwNewLong));
    else if (nIndex == GCL_STYLE)
        windowClass.uStyle = static_cast<UINT>(dwNewLong);
    return old;
}
