// The host's navigation manager: records the menu entries and event-sink registrations
// it receives, answers the modifier keys and inactive-mode UI flags a test scripts, and
// forwards input to the registered events sink as the host would.
#pragma once

#include "FakeObject.h"
#include "gyrospect/NavigationMode.h"

#include <optional>

namespace gyro::fakes {

class FakeNavManager final : public INavManager, public FakeObject {
public:
    // The value bConsumed holds before a Send… call, to tell "not written" from 0.
    static constexpr LONG kNotWritten = 0x5EED;

    struct Delivery {
        HRESULT hr;
        LONG bConsumed; // kNotWritten when the sink left it alone
    };

    explicit FakeNavManager(CallLog& log, std::string strName = "manager");

    static std::span<const InterfaceEntry<FakeNavManager>> Interfaces();

    void SetModifierKeys(INT iKeys) { m_iKeys = iKeys; }
    // UpdateUIForView writes these flags; unscripted, it leaves the caller's flags alone.
    void SetUIFlagsForView(std::optional<INT> flags) { m_uiFlags = flags; }

    // The last sink registered (held without a reference, as the host keeps a view's
    // sink until the view closes) and the view handle it came with.
    INavEventsSink* EventsSink() const { return m_pSink; }
    ULONG EventsSinkView() const { return m_hSinkView; }

    // Deliver input to the registered sink; each fails the test when none is registered.
    Delivery SendMouse(const tagMSG& msg, INT iKeys);
    Delivery SendKey(const tagMSG& msg, INT iKeys);
    HRESULT SendClientSize(LONG iWidth, LONG iHeight);

    GYRO_FAKE_IUNKNOWN

    HRESULT AddModeMenu(CLSID clsid, UINT menuId) override;
    HRESULT AddViewMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) override;
    HRESULT AddObjectMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) override;
    HRESULT RegisterEventsSink(ULONG hView, INavEventsSink* pSink) override;
    HRESULT GetModifierKeys(INT* pKeys) override;
    HRESULT UpdateUIForView(INT menuId, INT* pUIFlags, ULONG hView) override;
    HRESULT UICommandForView(UINT menuId, ULONG hView) override;

private:
    INavEventsSink* RequireSink() const;

    INT m_iKeys = 0;
    std::optional<INT> m_uiFlags;
    INavEventsSink* m_pSink = nullptr;
    ULONG m_hSinkView = 0;
};

// A message record as the host builds it for the view's input events.
tagMSG MakeMsg(UINT message, LONG x, LONG y, WPARAM wParam = 0, HWND hWnd = HWND(1));

} // namespace gyro::fakes
