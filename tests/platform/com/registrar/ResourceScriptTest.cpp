/*
 * Loads a real module and has the registrar run the script stored in it as resource 102, first
 * registering, then unregistering. The module path in the result comes from the fixture's MODULE
 * replacement, not from the module loaded here.
 */
#include "RegistrarFixture.h"

#include "platform/module/Module.h"

namespace gyro::test {
namespace {

using Lines = std::set<std::string>;
using ResourceScript = RegistrarTest;

TEST_F(ResourceScript, RegistersAndUnregistersTheModulesScript) {
    HMODULE module = LoadLibraryA(GYRO_SCRIPT_MODULE);
    ASSERT_TRUE(module) << GYRO_SCRIPT_MODULE;
    ASSERT_EQ(m_registrar.ResourceRegister(module, 102), S_OK) << m_registrar.LastErrorText();
    EXPECT_EQ(Everything(),
              (Lines{"HKCU:Software", "HKCU:Software\\Gyrospect.Test",
                     "HKCU:Software\\Gyrospect.Test|@=s'" + std::string(kModulePath) + "'"}));
    ASSERT_EQ(m_registrar.ResourceUnregister(module, 102), S_OK);
    // The script marks Software as NoRemove, so just the key below it goes.
    EXPECT_EQ(Everything(), Lines{"HKCU:Software"});

    // A missing resource and a handle that belongs to no loaded module are reported with the same
    // error.
    EXPECT_EQ(m_registrar.ResourceRegister(module, 103),
              HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(m_registrar.ResourceRegister(HMODULE(0x7777u), 102),
              HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
    FreeLibrary(module);
}

} // namespace
} // namespace gyro::test
