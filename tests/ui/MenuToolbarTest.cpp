/*
 * Checks what the object gives its host for menus and toolbars: the entries registered on the
 * manager, the mode's menu text, the button list, the mode command and the resource handle. Each
 * test calls Create() from the fixture first, then uses one interface directly and compares the
 * out-parameters or the host's call log.
 */
#include "GyrospectFixture.h"
#include "navigation/ComponentModule.h"

#include <gmock/gmock.h>

#include <cstring>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;

using MenuToolbarTest = GyrospectTest;

TEST_F(MenuToolbarTest, AttachingTheManagerRegistersTheMenuEntries) {
    Create();
    // Emptied so that the exact, ordered list below holds only the calls that attaching the
    // manager causes.
    ClearLog();
    EXPECT_EQ(site->SetNavManagerInterface(host.ManagerUnknown()), S_OK);
    const std::string clsid = "{02871491-5ED0-11D2-AEDB-00E02914DF89}";
    EXPECT_THAT(CallsTo("manager"),
                ElementsAre("manager.QueryInterface(INavManager)",
                            "manager.AddModeMenu(" + clsid + ", 102)",
                            "manager.AddViewMenuItem(" + clsid + ", \"Fit &All\", 32770, 0)",
                            "manager.AddViewMenuItem(" + clsid + ", \"\", 0, 1)",
                            "manager.AddObjectMenuItem(" + clsid + ", \"Fit &All\", 32770, 2)",
                            "manager.AddObjectMenuItem(" + clsid + ", \"\", 0, 3)",
                            "manager.AddObjectMenuItem(" + clsid + ", \"See&k\", 32884, 9)"));
}

TEST_F(MenuToolbarTest, MenuItemTextIsCappedForTheHostsBuffer) {
    Create();
    char buffer[256];
    // The fill holds no terminator, so a length of 63 means the call wrote its own null at index
    // 63.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(menus->GetNavigationModeMenuItem(buffer), S_OK);
    EXPECT_EQ(std::strlen(buffer), 63u);
    EXPECT_EQ(std::string(buffer, 7), "Examine");
    EXPECT_EQ(buffer[64], 'x') << "nothing is written past the cap";
    EXPECT_EQ(menus->GetNavigationModeMenuItem(nullptr), E_INVALIDARG);
}

TEST_F(MenuToolbarTest, ToolbarHasFiveButtonsAndASeparator) {
    Create();
    UINT id = 0;
    UINT count = 0;
    // The first six entries must be overwritten, the separator with 0. The two 77s behind them
    // show that writing stops at the reported count.
    UINT buttons[8] = {1, 1, 1, 1, 1, 1, 77, 77};
    EXPECT_EQ(menus->GetToolbarData(&id, &count, buttons), S_OK);
    EXPECT_EQ(id, 211u);
    EXPECT_EQ(count, 6u);
    EXPECT_THAT(buttons, ElementsAre(32772, 32883, 0, 32793, 32790, 32791, 77, 77));
    EXPECT_EQ(menus->GetToolbarData(nullptr, &count, buttons), E_INVALIDARG);
    EXPECT_EQ(menus->GetToolbarData(&id, nullptr, buttons), E_INVALIDARG);
    EXPECT_EQ(menus->GetToolbarData(&id, &count, nullptr), E_INVALIDARG);
}

TEST_F(MenuToolbarTest, ModeCommandResourceHandleAndExecutablePath) {
    Create();
    UINT command = 0;
    EXPECT_EQ(modeCommand->GetModeCommandId(&command), S_OK);
    EXPECT_EQ(command, 32802u);
    EXPECT_EQ(modeCommand->GetModeCommandId(nullptr), E_INVALIDARG);

    // The handle lives outside the fixture, so it is put back before the checks to keep it from
    // reaching other tests.
    HINSTANCE hSaved = ResourceModuleHandle();
    SetResourceModuleHandle(HINSTANCE{0x1234});
    ULONG hInst = 0;
    EXPECT_EQ(commands->GetInProcResourceHandle(&hInst), S_OK);
    SetResourceModuleHandle(hSaved);
    EXPECT_EQ(hInst, 0x1234u);
    EXPECT_EQ(commands->GetInProcResourceHandle(nullptr), E_INVALIDARG);

    // The call is expected to succeed and still leave the buffer as it was.
    char path[16] = "unchanged";
    EXPECT_EQ(commands->GetExecutablePath(path, sizeof path), S_OK);
    EXPECT_STREQ(path, "unchanged");
}

} // namespace
} // namespace gyro::test
