#include "EventLog.h"
#include "TempDir.h"
#include "platform/com/HResult.h"
#include "platform/module/Module.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path BinFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string ModulePath(HMODULE hModule) {
    char buffer[4096];
    return GetModuleFileNameA(hModule, buffer, sizeof buffer) ? buffer : "";
}

bool IsMapped(const fs::path& path) {
    void* pDl = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (pDl)
        dlclose(pDl);
    return pDl != nullptr;
}

using NameFn = const char* (*)();

class ModuleLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ModuleEvents().clear(); }
};

TEST_F(ModuleLoadTest, BareNameIsFoundBesideTheProgram) {
    HMODULE hModule = LoadLibraryA("testmod_a.dll");
    ASSERT_TRUE(hModule);
    EXPECT_EQ(ModulePath(hModule), (BinFolder() / "testmod_a.dll").string());
    auto pName = reinterpret_cast<NameFn>(GetProcAddress(hModule, "TestModuleName"));
    ASSERT_NE(pName, nullptr);
    EXPECT_STREQ(pName(), "A");
    EXPECT_TRUE(FreeLibrary(hModule));
}

TEST_F(ModuleLoadTest, PathsAndBareNameOfOneFileShareAHandleAndCount) {
    const fs::path path = BinFolder() / "testmod_b.dll";
    ASSERT_EQ(chdir(BinFolder().c_str()), 0);
    HMODULE hAbsolute = LoadLibraryA(path.c_str());
    HMODULE hRelative = LoadLibraryA("./testmod_b.dll");
    HMODULE hBare = LoadLibraryA("testmod_b.dll");
    ASSERT_TRUE(hAbsolute);
    EXPECT_EQ(hRelative, hAbsolute);
    EXPECT_EQ(hBare, hAbsolute);

    EXPECT_TRUE(FreeLibrary(hAbsolute));
    EXPECT_TRUE(FreeLibrary(hAbsolute));
    EXPECT_TRUE(IsMapped(path));
    EXPECT_NE(GetProcAddress(hAbsolute, "TestModuleName"), nullptr);
    EXPECT_TRUE(FreeLibrary(hAbsolute));
    EXPECT_FALSE(IsMapped(path));

    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(hAbsolute));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ModulePath(hAbsolute), "");
}

TEST_F(ModuleLoadTest, FailedLoadsSayWhy) {
    gyro::test::TempDir dir;
    std::ofstream(dir.File("junk.dll")) << "not a module";
    fs::copy_file(BinFolder() / "testmod_b.dll", dir.Path() / "elsewhere.dll");
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    struct Case {
        std::string name;
        LONG error;
    } cases[] = {
        {"", ERROR_INVALID_PARAMETER},
        {"missing.dll", ERROR_MOD_NOT_FOUND},
        {dir.File("missing.dll"), ERROR_MOD_NOT_FOUND},
        {dir.File("junk.dll"), ERROR_BAD_EXE_FORMAT},
        // A bare name is not looked for in the current folder.
        {"elsewhere.dll", ERROR_MOD_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(LoadLibraryA(c.name.c_str())) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.name;
    }
    EXPECT_FALSE(LoadLibraryA(nullptr));
    HMODULE hElsewhere = LoadLibraryA("./elsewhere.dll");
    EXPECT_TRUE(hElsewhere);
    FreeLibrary(hElsewhere);
}

TEST_F(ModuleLoadTest, EntryPointRunsAfterTheFirstLoadAndBeforeTheLastFree) {
    HMODULE hFirst = LoadLibraryA("testmod_a.dll");
    HMODULE hAgain = LoadLibraryA("testmod_a.dll");
    ASSERT_TRUE(hFirst);
    EXPECT_EQ(ModuleEvents(), (std::vector<ModuleEvent>{{"A", DLL_PROCESS_ATTACH, hFirst.value}}));
    FreeLibrary(hAgain);
    EXPECT_EQ(ModuleEvents().size(), 1u);
    FreeLibrary(hFirst);
    EXPECT_EQ(ModuleEvents(), (std::vector<ModuleEvent>{{"A", DLL_PROCESS_ATTACH, hFirst.value},
                                                        {"A", DLL_PROCESS_DETACH, hFirst.value}}));

    // A reload is a new first load with a new handle.
    HMODULE hReloaded = LoadLibraryA("testmod_a.dll");
    EXPECT_NE(hReloaded, hFirst);
    EXPECT_EQ(ModuleEvents().size(), 3u);
    FreeLibrary(hReloaded);
}

TEST_F(ModuleLoadTest, FailingEntryPointFailsTheLoadAndUnloads) {
    SetLastError(0);
    EXPECT_FALSE(LoadLibraryA("testmod_failing.dll"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    ASSERT_EQ(ModuleEvents().size(), 1u);
    EXPECT_EQ(ModuleEvents()[0].reason, DLL_PROCESS_ATTACH);
    EXPECT_FALSE(IsMapped(BinFolder() / "testmod_failing.dll"));
}

TEST_F(ModuleLoadTest, ModuleLookingItselfUpWhileLoadingGetsTheLoadsHandle) {
    HMODULE hModule = LoadLibraryA("testmod_selfreg.dll");
    ASSERT_TRUE(hModule);
    auto pSelf = reinterpret_cast<std::uint32_t (*)()>(GetProcAddress(hModule, "SelfHandle"));
    ASSERT_NE(pSelf, nullptr);
    EXPECT_EQ(pSelf(), hModule.value);
    EXPECT_EQ(ModuleEvents().size(), 1u);
    FreeLibrary(hModule);
    EXPECT_EQ(ModuleEvents().size(), 2u);
    EXPECT_FALSE(IsMapped(BinFolder() / "testmod_selfreg.dll"));
}

TEST_F(ModuleLoadTest, ProcAddressFindsOnlyTheModulesOwnExports) {
    HMODULE hDependent = LoadLibraryA("testmod_dependent.dll");
    ASSERT_TRUE(hDependent);
    EXPECT_NE(GetProcAddress(hDependent, "DependentName"), nullptr);
    SetLastError(0);
    // Module B, which it links, defines this one.
    EXPECT_EQ(GetProcAddress(hDependent, "TestModuleName"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(hDependent, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetProcAddress(hDependent, nullptr), nullptr);
    FreeLibrary(hDependent);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(HMODULE(0xFFFFFF), "DependentName"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleLoadTest, FileNameIsTruncatedAndTerminated) {
    HMODULE hModule = LoadLibraryA("testmod_a.dll");
    const std::string strPath = ModulePath(hModule);
    const DWORD n = static_cast<DWORD>(strPath.size());
    struct Case {
        DWORD size;
        DWORD result;
        std::string text;
        LONG error;
    } cases[] = {
        {n + 1, n, strPath, 0},
        {n, n, strPath.substr(0, n - 1), ERROR_INSUFFICIENT_BUFFER},
        {5, 5, strPath.substr(0, 4), ERROR_INSUFFICIENT_BUFFER},
        {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Case& c : cases) {
        std::string buffer(n + 8, '#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameA(hModule, buffer.data(), c.size), c.result) << c.size;
        EXPECT_STREQ(buffer.c_str(), c.text.c_str()) << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "written past the buffer at size " << c.size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.size;
    }
    char untouched = '#';
    EXPECT_EQ(GetModuleFileNameA(hModule, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    FreeLibrary(hModule);
}

TEST_F(ModuleLoadTest, HandleFromAddressRegistersModulesLoadedOtherwise) {
    static int s_local = 0;
    HMODULE hProgram = GetModuleHandleFromAddress(&s_local);
    ASSERT_TRUE(hProgram);
    EXPECT_EQ(ModulePath(hProgram), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(GetModuleHandleFromAddress(&s_local), hProgram);
    EXPECT_EQ(ModulePath(nullptr), ModulePath(hProgram));

    HMODULE hPlatform = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&LoadLibraryA));
    ASSERT_TRUE(hPlatform);
    EXPECT_NE(hPlatform, hProgram);
    EXPECT_EQ(fs::path(ModulePath(hPlatform)).filename(), "libgyro_module.so");
    // A module the loader did not load is not the loader's to free.
    EXPECT_FALSE(FreeLibrary(hPlatform));

    HMODULE hModule = LoadLibraryA("testmod_b.dll");
    EXPECT_EQ(GetModuleHandleFromAddress(GetProcAddress(hModule, "TestModuleName")), hModule);
    FreeLibrary(hModule);

    int onStack = 0;
    EXPECT_FALSE(GetModuleHandleFromAddress(&onStack));
    EXPECT_FALSE(GetModuleHandleFromAddress(nullptr));
}

TEST_F(ModuleLoadTest, LastErrorIsPerThread) {
    SetLastError(42);
    DWORD dwOther = 0;
    std::thread([&] {
        SetLastError(7);
        dwOther = GetLastError();
    }).join();
    EXPECT_EQ(dwOther, 7u);
    EXPECT_EQ(GetLastError(), 42u);
}

} // namespace

namespace {

TEST(PlatformVersion, MajorInTheLowByteMinorNextBuildAbove) {
    DWORD version = GetVersion();
    EXPECT_GE(version & 0xFF, 4u) << "controls choose their modern look from major 4 on";
    EXPECT_EQ(version & 0xFF, kPlatformMajorVersion);
    EXPECT_EQ((version >> 8) & 0xFF, kPlatformMinorVersion);
    EXPECT_EQ(version >> 16, kPlatformBuild);
}

} // namespace
