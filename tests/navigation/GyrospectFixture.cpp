/*
 * Implements the in-memory settings store and the steps shared by the navigation tests. Create
 * obtains the object and its interfaces, Attach brings it to a working state with an empty log,
 * and the mouse helper feeds it messages. TearDown releases the object while the fake host still
 * lives and then checks that the host got every reference back.
 */
#include "GyrospectFixture.h"

#include "platform/module/Resources.h"

#include <algorithm>
#include <cstring>

namespace gyro::test {

bool MemoryUserStore::ReadValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD* pdwType, BYTE* pData,
                                DWORD* pcbData) {
    auto it = values.find({szKeyPath, szValueName});
    // *pcbData is the buffer size on entry and the value size on success. An 8-byte value read
    // into 4 bytes returns false and leaves all outputs untouched.
    if (it == values.end() || it->second.data.size() > *pcbData)
        return false;
    *pdwType = it->second.dwType;
    *pcbData = static_cast<DWORD>(it->second.data.size());
    std::copy(it->second.data.begin(), it->second.data.end(), pData);
    return true;
}

bool MemoryUserStore::WriteValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD dwType,
                                 const BYTE* pData, DWORD cbData) {
    values[{szKeyPath, szValueName}] = Value{dwType, std::vector<BYTE>(pData, pData + cbData)};
    // Counts every write, even one that stores the same data again.
    ++writes;
    return true;
}

void GyrospectTest::TearDown() {
    ReleaseObject();
    EXPECT_TRUE(host.AllReleased());
}

void GyrospectTest::Create() {
    ASSERT_EQ(CreateGyrospect(nullptr, IID_IUnknown, unknown.ReleaseAndGetVoidAddress()), S_OK);
    ASSERT_EQ(unknown.As(&settings), S_OK);
    ASSERT_EQ(unknown.As(&site), S_OK);
    ASSERT_EQ(unknown.As(&events), S_OK);
    ASSERT_EQ(unknown.As(&timer), S_OK);
    ASSERT_EQ(unknown.As(&commands), S_OK);
    ASSERT_EQ(unknown.As(&menus), S_OK);
    ASSERT_EQ(unknown.As(&modeCommand), S_OK);
}

void GyrospectTest::Attach(SHORT nMode) {
    if (!unknown)
        Create();
    // The handle precedes the manager so that the events sink is registered, and the client needs
    // a non-zero size for pixel conversion.
    ASSERT_EQ(site->SetViewHandle(7), S_OK);
    ASSERT_EQ(site->SetNavManagerInterface(host.ManagerUnknown()), S_OK);
    ASSERT_EQ(site->SetView3DObjectInterface(host.ViewObjectsUnknown()), S_OK);
    ASSERT_EQ(site->SetMeshwerkViewInterface(host.MeshwerkUnknown()), S_OK);
    ASSERT_EQ(events->ClientWindowSizeEvent(800, 600), S_OK);
    ASSERT_EQ(site->SetActiveStatus(1), S_OK);
    ASSERT_EQ(site->SetNavMode(static_cast<UINT>(nMode), 0), S_OK);
    ClearLog();
}

void GyrospectTest::ReleaseObject() {
    // Each pointer holds its own reference, so the object lives until the last one is cleared.
    settings = nullptr;
    site = nullptr;
    events = nullptr;
    timer = nullptr;
    commands = nullptr;
    menus = nullptr;
    modeCommand = nullptr;
    unknown = nullptr;
}

LONG GyrospectTest::Mouse(UINT message, LONG x, LONG y, WPARAM wParam, INT iKeys) {
    tagMSG msg = fakes::MakeMsg(message, x, y, wParam);
    // An arbitrary start value that lets tests see whether the object wrote the flag at all.
    LONG bConsumed = 0x5EED;
    EXPECT_EQ(events->NavMouseEvent(&bConsumed, &msg, iKeys), S_OK);
    return bConsumed;
}

std::vector<std::string> GyrospectTest::MotionCalls() {
    std::vector<std::string> calls;
    for (const fakes::Call& call : host.Log().Calls()) {
        if (call.strObject == "engine" &&
            (call.strMethod == "PixelToView" || call.strMethod == "ShowCrosshairs"))
            continue;
        if (call.strObject == "engine" || call.strObject == "history" ||
            call.strObject == "services")
            calls.push_back(call.ToString());
    }
    return calls;
}

HCURSOR GyrospectTest::Cursor(UINT id) {
    HCURSOR hCursor = LoadCursorA(HINSTANCE{}, id);
    // The handle is destroyed at once and serves only for comparison with the shown cursor; it
    // must not be used to draw.
    DestroyCursor(hCursor);
    return hCursor;
}

} // namespace gyro::test
