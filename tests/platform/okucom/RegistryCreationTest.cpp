/*
 * Creates objects through class keys that point at module files, and resolves reference ids the
 * same way, to check which source answers and what a failing one returns. The value a probe
 * reports tells its origin: 42 comes from the server module, 7 from a factory registered in this
 * process. What the process holds itself is asked before the registry in both kinds of lookup.
 */
#include "ServerFixture.h"

#include <filesystem>

namespace {

using namespace gyro::test;

constexpr CLSID kOtherClass = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000D2}");

class RegistryCreationTest : public ServerTest {};

TEST_F(RegistryCreationTest, ClassKeyNamesTheModuleWhichStaysUntilUnused) {
    SetInprocServer("CLSID", kServerClass, OKU_TEST_SERVER);
    ComPtr<IProbe> probe;
    ASSERT_EQ(CreateProbe(kServerClass, &probe), S_OK);
    EXPECT_EQ(probe->Value(), 42);
    EXPECT_EQ(ServerCreatedSinceLoad(), 1);

    // The live probe keeps the server's lock count above 0, so DllCanUnloadNow answers S_FALSE and
    // the sweep has to pass the module over. Unloading it here would leave the next Value() call
    // without code to run.
    OKUFreeUnusedLibraries();
    EXPECT_EQ(probe->Value(), 42) << "a live object keeps its module loaded";
    EXPECT_EQ(ServerCreatedSinceLoad(), 1);

    probe.Reset();
    EXPECT_EQ(OKUFreeUnusedLibraries(), S_OK);
    // The helper loads the module again, and its counter starts at 0 only in a fresh load. A
    // module that had stayed would still answer 1.
    EXPECT_EQ(ServerCreatedSinceLoad(), 0) << "the module was freed and loads afresh";
}

TEST_F(RegistryCreationTest, ProductKeyRecordedByRegisterClassIsSearched) {
    setenv("OKU_DEVELOPER_ENV", "Quorvex\\Tests", 1);
    SetInprocServer("Quorvex\\Tests", kServerClass, OKU_TEST_SERVER);
    ComPtr<IProbe> probe;
    // The server is listed under the product key only, and no entry names that product for the
    // class yet, so the search does not reach it.
    EXPECT_EQ(CreateProbe(kServerClass, &probe), REGDB_E_CLASSNOTREG);

    HMODULE hServer = LoadLibraryA(OKU_TEST_SERVER);
    ASSERT_EQ(OKURegisterClass(kServerClass, hServer), S_OK);
    ASSERT_EQ(CreateProbe(kServerClass, &probe), S_OK);
    EXPECT_EQ(probe->Value(), 42);

    ASSERT_EQ(OKUUnregisterClass(kServerClass, hServer), S_OK);
    EXPECT_EQ(CreateProbe(kServerClass, &probe), REGDB_E_CLASSNOTREG);
    FreeLibrary(hServer);
}

TEST_F(RegistryCreationTest, RegistryFailuresAreReportedAndHandOutNothing) {
    SetInprocServer("CLSID", kServerClass, m_dir.File("gone.dll"));
    SetInprocServer("CLSID", kOtherClass, OKU_TEST_NOEXPORT);
    const std::string cut = m_dir.File("cut.dll");
    std::filesystem::copy_file(OKU_TEST_SERVER, cut);
    // The first 1000 bytes still make a file that exists but cannot be loaded, which has to be
    // told apart from a missing one.
    std::filesystem::resize_file(cut, 1000);
    struct Case {
        const char* what;
        const char* path; // null: the class key is left as it is
        HRESULT expected;
    } cases[] = {
        {"missing module", nullptr, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
        {"no DllGetClassObject", OKU_TEST_NOEXPORT, CLASS_E_CLASSNOTAVAILABLE},
        {"server without the class", OKU_TEST_SERVER, CLASS_E_CLASSNOTAVAILABLE},
        {"empty path", "", REGDB_E_CLASSNOTREG},
        {"module cut short", cut.c_str(), HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT)},
    };
    for (const Case& c : cases) {
        // The null path selects kServerClass, whose key names gone.dll from above. The other cases
        // rewrite the key of kOtherClass, so they do not disturb it.
        CLSID clsid = c.path ? kOtherClass : kServerClass;
        if (c.path)
            SetInprocServer("CLSID", kOtherClass, c.path);
        // A non-null start value makes the later null check prove that the failing call cleared
        // the pointer.
        int garbage = 0;
        void* pv = &garbage;
        EXPECT_EQ(OKUCoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IProbe, &pv),
                  c.expected)
            << c.what;
        EXPECT_EQ(pv, nullptr) << c.what;
    }
}

TEST_F(RegistryCreationTest, InProcessClassObjectComesFirst) {
    SetInprocServer("CLSID", kServerClass, OKU_TEST_SERVER);
    ComPtr<ProbeFactory> factory(new ProbeFactory(7));
    DWORD cookie = 0;
    ASSERT_EQ(OKURegisterClassObject(kServerClass, factory.Get(), &cookie), S_OK);
    ComPtr<IProbe> probe;
    ASSERT_EQ(CreateProbe(kServerClass, &probe), S_OK);
    EXPECT_EQ(probe->Value(), 7);
    OKURevokeClassObject(cookie);
    ASSERT_EQ(CreateProbe(kServerClass, &probe), S_OK);
    EXPECT_EQ(probe->Value(), 42);
}

TEST_F(RegistryCreationTest, RegistryMapsReferenceIdsAfterThisProcess) {
    constexpr CLSID kSentinel = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000DF}");
    const std::string key = "OKUComCreate\\ReferenceGUIDs\\" + GuidToString(kOtherClass);
    SetClassesString(key, nullptr, GuidToString(kServerClass));
    CLSID out = kSentinel;
    ASSERT_EQ(OKUGetReferenceGUID(kOtherClass, &out), S_OK);
    EXPECT_EQ(out, kServerClass);

    ASSERT_EQ(OKUMapReferenceGUID(kOtherClass, kSentinel), S_OK);
    EXPECT_EQ(OKUGetReferenceGUID(kOtherClass, &out), S_OK);
    EXPECT_EQ(out, kSentinel) << "this process's mapping comes first";
    // While this mapping stood it would answer first, and the malformed registry text below would
    // not be reached.
    OKUMapReferenceGUID(kOtherClass, GUID_NULL);

    SetClassesString(key, nullptr, "not an id");
    out = kSentinel;
    EXPECT_EQ(OKUGetReferenceGUID(kOtherClass, &out), E_FAIL);
    EXPECT_EQ(out, kSentinel);
}

} // namespace
