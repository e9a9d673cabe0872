/*
 * Keeps the state selected on each thread in a thread-local pointer and falls back to one
 * process-wide state when that pointer is null. The resource, instance and unload queries go
 * through this choice, so their answers depend on the AFX_MAINTAIN_STATE2 alive on the calling
 * thread.
 */
#include "ModuleState.h"

#include "platform/module/Module.h"

namespace {

AFX_MODULE_STATE& AppState() {
    static AFX_MODULE_STATE state{};
    return state;
}

thread_local AFX_MODULE_STATE* t_pState = nullptr;

} // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
    return t_pState ? t_pState : &AppState();
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return &AppState();
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) : m_pPrevState(t_pState) {
    t_pState = pNewState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    // Putting back the saved pointer rather than null lets scopes nest, as long as they end in
    // reverse order.
    t_pState = m_pPrevState;
}

HINSTANCE AfxLoadLibrary(LPCSTR lpszModuleName) {
    return LoadLibraryA(lpszModuleName);
}

BOOL AfxFreeLibrary(HINSTANCE hInstLibrary) {
    return FreeLibrary(hInstLibrary);
}

HRESULT AfxDllCanUnloadNow() {
    return AfxGetModuleState()->m_nObjectCount == 0 ? S_OK : S_FALSE;
}

LONG InterlockedExchange(LONG* target, LONG value) {
    return std::atomic_ref<LONG>(*target).exchange(value);
}
