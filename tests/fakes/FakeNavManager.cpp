/*
 * Works in both directions: calls from the component are logged and answered from scripted values,
 * while the Send methods push input into the sink that RegisterEventsSink stored. A registration
 * must therefore succeed before input is sent. The sink is a raw pointer and has to stay alive for
 * as long as a test sends to it.
 */
#include "FakeNavManager.h"

namespace gyro::fakes {

namespace {

// SetResult accepts just these names, so a new method needs its name here before a test can script
// it.
constexpr std::string_view kMethods[] = {
    "AddModeMenu",     "AddViewMenuItem", "AddObjectMenuItem", "RegisterEventsSink",
    "GetModifierKeys", "UpdateUIForView", "UICommandForView"};

} // namespace

FakeNavManager::FakeNavManager(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kMethods) {
    NameInLog(static_cast<INavManager*>(this), Name());
}

std::span<const InterfaceEntry<FakeNavManager>> FakeNavManager::Interfaces() {
    static constexpr InterfaceEntry<FakeNavManager> kTable[] = {
        EntryAs<INavManager, FakeNavManager>(IID_IUnknown),
        EntryFor<INavManager, FakeNavManager>(),
    };
    return kTable;
}

// The failure is recorded without stopping the test, so null still reaches the callers; each must
// check for it and then reports E_FAIL.
INavEventsSink* FakeNavManager::RequireSink() const {
    if (!m_pSink)
        ADD_FAILURE() << Name() << ": no events sink registered to deliver input to";
    return m_pSink;
}

FakeNavManager::Delivery FakeNavManager::SendMouse(const tagMSG& msg, INT iKeys) {
    Delivery delivery{E_FAIL, kNotWritten};
    // The sink gets a mutable pointer, so it works on a copy and the caller's message stays
    // unchanged.
    tagMSG copy = msg;
    if (INavEventsSink* pSink = RequireSink())
        delivery.hr = pSink->NavMouseEvent(&delivery.bConsumed, &copy, iKeys);
    return delivery;
}

FakeNavManager::Delivery FakeNavManager::SendKey(const tagMSG& msg, INT iKeys) {
    Delivery delivery{E_FAIL, kNotWritten};
    tagMSG copy = msg;
    if (INavEventsSink* pSink = RequireSink())
        delivery.hr = pSink->NavKeyboardEvent(&delivery.bConsumed, &copy, iKeys);
    return delivery;
}

HRESULT FakeNavManager::SendClientSize(LONG iWidth, LONG iHeight) {
    INavEventsSink* pSink = RequireSink();
    return pSink ? pSink->ClientWindowSizeEvent(iWidth, iHeight) : E_FAIL;
}

HRESULT FakeNavManager::AddModeMenu(CLSID clsid, UINT menuId) {
    return Record("AddModeMenu", {clsid, menuId});
}

HRESULT FakeNavManager::AddViewMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) {
    return Record("AddViewMenuItem", {clsid, Arg::Text(text), commandId, position});
}

HRESULT FakeNavManager::AddObjectMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) {
    return Record("AddObjectMenuItem", {clsid, Arg::Text(text), commandId, position});
}

HRESULT FakeNavManager::RegisterEventsSink(ULONG hView, INavEventsSink* pSink) {
    HRESULT hr = Record("RegisterEventsSink", {hView, Arg::Pointer(pSink)});
    // A scripted failure keeps the earlier sink and view; a successful call with a null sink
    // clears the registration.
    if (SUCCEEDED(hr)) {
        m_pSink = pSink;
        m_hSinkView = hView;
    }
    return hr;
}

HRESULT FakeNavManager::GetModifierKeys(INT* pKeys) {
    HRESULT hr = Record("GetModifierKeys", {});
    if (FAILED(hr))
        return hr;
    if (!pKeys)
        return E_POINTER;
    *pKeys = m_iKeys;
    return hr;
}

HRESULT FakeNavManager::UpdateUIForView(INT menuId, INT* pUIFlags, ULONG hView) {
    // The flags are logged as they came in, before scripted ones can overwrite them.
    HRESULT hr = Record("UpdateUIForView",
                        {menuId, pUIFlags ? Arg(*pUIFlags) : Arg::Pointer(nullptr), hView});
    if (FAILED(hr))
        return hr;
    if (!pUIFlags)
        return E_POINTER;
    if (m_uiFlags)
        *pUIFlags = *m_uiFlags;
    return hr;
}

HRESULT FakeNavManager::UICommandForView(UINT menuId, ULONG hView) {
    return Record("UICommandForView", {menuId, hView});
}

tagMSG MakeMsg(UINT message, LONG x, LONG y, WPARAM wParam, HWND hWnd) {
    tagMSG msg{};
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    // Packs y into the high word and x into the low one: x = -1, y = 2 gives 0x0002FFFF. Without
    // the WORD cast the sign bits of a negative x would overwrite y.
    msg.lParam = static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | (static_cast<WORD>(x)));
    msg.pt = POINT{x, y};
    return msg;
}

} // namespace gyro::fakes
