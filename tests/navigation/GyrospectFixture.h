// The fixture of the navigation object's tests: the recording fake host (whose engine
// is the engine class while it lives), an in-memory per-user store in place of the
// registry, and a navigation object created as the server creates it.
#pragma once

#include "FakeHost.h"
#include "navigation/Gyrospect.h"
#include "settings/UserStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gyro::test {

class MemoryUserStore final : public IUserStore {
public:
    struct Value {
        DWORD dwType = 0;
        std::vector<BYTE> data;
    };
    using Key = std::pair<std::string, std::string>;

    bool ReadValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD* pdwType, BYTE* pData,
                   DWORD* pcbData) override;
    bool WriteValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD dwType, const BYTE* pData,
                    DWORD cbData) override;

    std::map<Key, Value> values;
    int writes = 0;
};

// The key path and value name of the stored defaults under the built-in root.
inline const MemoryUserStore::Key kDefaultsKey{"Software\\Quorvex\\Lumora\\6.0\\\\Gyrospect",
                                               "Gyrospect"};

// Puts a store in place of the registry while it lives.
class ScopedUserStore {
public:
    explicit ScopedUserStore(IUserStore* pStore) : m_pPrevious(SetUserStore(pStore)) {}
    ~ScopedUserStore() { SetUserStore(m_pPrevious); }
    ScopedUserStore(const ScopedUserStore&) = delete;
    ScopedUserStore& operator=(const ScopedUserStore&) = delete;

private:
    IUserStore* m_pPrevious;
};

class GyrospectTest : public ::testing::Test {
protected:
    void TearDown() override;

    // CreateGyrospect as the server calls it, then every host-facing interface.
    void Create();
    // View handle 7, manager, view objects, rendering-toolkit view, an 800 x 600
    // client, active in the given mode; the log is cleared afterwards.
    void Attach(SHORT nMode = NAV_ROTATE);
    // Drops every reference the test holds on the object.
    void ReleaseObject();

    // One mouse message through NavMouseEvent; returns bConsumed.
    LONG Mouse(UINT message, LONG x, LONG y, WPARAM wParam, INT iKeys = 0);
    LONG Move(LONG x, LONG y, WPARAM wParam, INT iKeys = 0) {
        return Mouse(WM_MOUSEMOVE, x, y, wParam, iKeys);
    }
    LONG LeftDown(LONG x, LONG y, INT iKeys = 0) {
        return Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON, iKeys);
    }
    LONG LeftUp(LONG x, LONG y, INT iKeys = 0) { return Mouse(WM_LBUTTONUP, x, y, 0, iKeys); }
    LONG LeftDrag(LONG x, LONG y, INT iKeys = 0) { return Move(x, y, MK_LBUTTON, iKeys); }

    // The calls recorded on one fake, as text.
    std::vector<std::string> CallsTo(std::string_view object) {
        return host.Log().StringsTo(object);
    }
    // Engine calls without the pixel conversions and crosshair updates of every message.
    std::vector<std::string> MotionCalls();
    std::size_t Count(std::string_view name) { return host.Log().Count(name); }
    void ClearLog() { host.Log().Clear(); }

    // The object's cursors, as the test resources define them.
    static HCURSOR Cursor(UINT id);

    fakes::FakeHost host;
    MemoryUserStore store;
    ScopedUserStore storeInUse{&store};
    ComPtr<IUnknown> unknown;
    ComPtr<IGyrospect> settings;
    ComPtr<INavViewSite2> site;
    ComPtr<INavEventsSink2> events;
    ComPtr<INavTimerSink> timer;
    ComPtr<IOrlUIExchangeDyn> commands;
    ComPtr<INavManagerUIExchange> menus;
    ComPtr<INavModeCommand> modeCommand;
};

} // namespace gyro::test
