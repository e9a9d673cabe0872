/*
 * Checks the process-wide module handles and lock count, restoring the handles afterwards because
 * they are shared by all tests.
 */
#include "navigation/ComponentModule.h"

#include <gtest/gtest.h>

namespace {

TEST(ComponentModule, ResourceModuleFollowsTheComponentUntilChosen) {
    HINSTANCE hSavedComponent = ComponentModuleHandle();
    HINSTANCE hSavedResources = ResourceModuleHandle();
    // Making both handles equal puts the resource module back into following the component,
    // whatever ran earlier.
    SetResourceModuleHandle(hSavedComponent);

    SetComponentModuleHandle(HINSTANCE{41});
    EXPECT_EQ(ResourceModuleHandle(), HINSTANCE{41});
    SetResourceModuleHandle(HINSTANCE{42});
    SetComponentModuleHandle(HINSTANCE{43});
    EXPECT_EQ(ComponentModuleHandle(), HINSTANCE{43});
    EXPECT_EQ(ResourceModuleHandle(), HINSTANCE{42}) << "a chosen resource module stays";
    SetResourceModuleHandle(ComponentModuleHandle());
    EXPECT_EQ(ResourceModuleHandle(), HINSTANCE{43});

    // The component goes first: the resource handle may follow it, and the second call then sets
    // the saved value.
    SetComponentModuleHandle(hSavedComponent);
    SetResourceModuleHandle(hSavedResources);
}

TEST(ComponentModule, LocksCountUpAndDown) {
    // Compared with a starting count, as other objects may hold locks.
    LONG before = ModuleLockCount();
    ModuleLock();
    ModuleLock();
    EXPECT_EQ(ModuleLockCount(), before + 2);
    ModuleUnlock();
    ModuleUnlock();
    EXPECT_EQ(ModuleLockCount(), before);
}

} // namespace
