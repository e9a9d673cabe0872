/*
 * Exercises the module loader through its Win32-style calls on real ELF shared objects: finding,
 * loading, counting, naming and freeing them, and the error left behind when a call fails. The
 * test modules report their entry point calls to a shared event list, which the fixture empties
 * before each test, while a direct question to the system loader shows whether a file is really
 * mapped. Load counts belong to the process, so a test has to free what it loads or later ones in
 * the same process start from a different state.
 */
#include "EventLog.h"
#include "TempDir.h"
#include "platform/com/HResult.h"
#include "platform/module/Module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <link.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Taken from the running executable and not from the current folder, which some of the tests
// change.
fs::path BinFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string ModulePath(HMODULE hModule) {
    char buffer[4096];
    // A result of 0 means failure and gives an empty string, so a handle that is no longer valid
    // can be compared like any other.
    return GetModuleFileNameA(hModule, buffer, sizeof buffer) ? buffer : "";
}

bool IsMapped(const fs::path& path) {
    // With RTLD_NOLOAD, dlopen returns a handle only if the file is already mapped, and never maps
    // it. A success still adds a reference, so it has to be closed again; otherwise the question
    // itself would keep the module in memory and spoil the later checks for unloading.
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
    // The relative path below is resolved against the current folder, so that has to be the one
    // holding the module.
    ASSERT_EQ(chdir(BinFolder().c_str()), 0);
    HMODULE hAbsolute = LoadLibraryA(path.c_str());
    HMODULE hRelative = LoadLibraryA("./testmod_b.dll");
    HMODULE hBare = LoadLibraryA("testmod_b.dll");
    ASSERT_TRUE(hAbsolute);
    EXPECT_EQ(hRelative, hAbsolute);
    EXPECT_EQ(hBare, hAbsolute);

    // Three loads gave a count of 3. Two frees leave 1, so the file stays mapped and its exports
    // can still be found; the third unmaps it.
    EXPECT_TRUE(FreeLibrary(hAbsolute));
    EXPECT_TRUE(FreeLibrary(hAbsolute));
    EXPECT_TRUE(IsMapped(path));
    EXPECT_NE(GetProcAddress(hAbsolute, "TestModuleName"), nullptr);
    EXPECT_TRUE(FreeLibrary(hAbsolute));
    EXPECT_FALSE(IsMapped(path));

    // The error is cleared first, so the value read afterwards can only come from the call under
    // test. Other tests here do the same.
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(hAbsolute));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ModulePath(hAbsolute), "");
}

TEST_F(ModuleLoadTest, FailedLoadsSayWhy) {
    gyro::test::TempDir dir;
    // The temporary stream is closed at the end of the statement, so the contents are in the file
    // before any load is tried.
    std::ofstream(dir.File("junk.dll")) << "not a module";
    // A sound module under a name that exists only here: the bare name has to fail because of the
    // search rule, and "./elsewhere.dll" has to succeed.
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

// A module the project builds, as bytes, with the file ranges its headers name.
struct BuiltModule {
    // Expects a readable ELF file of the program's own class. Headers are copied out with memcpy
    // because the byte string does not guarantee the alignment their types need.
    explicit BuiltModule(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        bytes = text.str();
        std::memcpy(&header, bytes.data(), sizeof header);
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            ElfW(Phdr) segment;
            std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment,
                        sizeof segment);
            // Segments without file bytes, such as pure zero-filled ones, are left out: there is
            // nothing in the file to cut short, and size - 1 would wrap around for them.
            if (segment.p_type == PT_LOAD && segment.p_filesz > 0)
                loads.push_back(segment);
        }
    }
    // The offset of the first loaded segment's program header.
    std::size_t FirstLoadHeader() const {
        // The loop has no upper bound, so the file must contain a loaded segment. The caller
        // asserts that before it calls.
        for (std::size_t i = 0;; ++i) {
            ElfW(Phdr) segment;
            std::size_t offset = header.e_phoff + i * sizeof segment;
            std::memcpy(&segment, bytes.data() + offset, sizeof segment);
            if (segment.p_type == PT_LOAD)
                return offset;
        }
    }

    std::string bytes;
    ElfW(Ehdr) header{};
    std::vector<ElfW(Phdr)> loads;
};

// The system loader maps the segments a file's headers describe at their full length; a
// page past the end of a cut-short file killed the process with SIGBUS when touched.
TEST_F(ModuleLoadTest, CutShortOrForeignModuleFilesAreRefusedAndTheWholeFileLoads) {
    gyro::test::TempDir dir;
    const BuiltModule module(BinFolder() / "de" / "Gyrospect_res.dll");
    ASSERT_GE(module.loads.size(), 2u);
    struct Case {
        std::string what;
        std::string bytes;
        LONG error;
    };
    const std::size_t phoff = module.header.e_phoff;
    // One past the last program header. With headers at 64 and nine of 56 bytes each this is 568,
    // and the cut in their middle falls at (64 + 568) / 2 = 316.
    const std::size_t phend = phoff + module.header.e_phnum * sizeof(ElfW(Phdr));
    // The lengths aim at different stages of reading: 10 bytes end inside the 16-byte
    // identification, and 40 end after it but before the header is complete.
    std::vector<Case> cases = {
        {"empty", "", ERROR_BAD_EXE_FORMAT},
        {"cut inside the identification", module.bytes.substr(0, 10), ERROR_BAD_EXE_FORMAT},
        {"cut inside the ELF header", module.bytes.substr(0, 40), ERROR_BAD_EXE_FORMAT},
        {"cut inside the program headers", module.bytes.substr(0, (phoff + phend) / 2),
         ERROR_BAD_EXE_FORMAT},
        {"cut one byte short of the program headers", module.bytes.substr(0, phend - 1),
         ERROR_BAD_EXE_FORMAT},
        {"cut at 1,000 bytes", module.bytes.substr(0, 1000), ERROR_BAD_EXE_FORMAT},
    };
    // Each segment is cut in its middle and again just before its last byte. For one at offset
    // 4096 with 1000 bytes the files are 4596 and 5095 bytes long, where 5096 are needed.
    for (std::size_t i = 0; i < module.loads.size(); ++i) {
        const std::size_t begin = module.loads[i].p_offset, size = module.loads[i].p_filesz;
        cases.push_back({"cut inside loaded segment " + std::to_string(i),
                         module.bytes.substr(0, begin + size / 2), ERROR_BAD_EXE_FORMAT});
        cases.push_back({"cut one byte short of loaded segment " + std::to_string(i) + "'s end",
                         module.bytes.substr(0, begin + size - 1), ERROR_BAD_EXE_FORMAT});
    }
    // Copies the whole file and overwrites as many bytes as the value's type has. The type must
    // therefore have the exact width of the field, which is why the callers spell it out; a plain
    // int would also overwrite the neighbouring field.
    auto patched = [&](std::size_t offset, auto value) {
        std::string bytes = module.bytes;
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return bytes;
    };
    const std::size_t load = module.FirstLoadHeader();
    // A well-formed file for a different machine or word size gets an error of its own, apart from
    // the one for damaged files.
    cases.push_back({"another machine",
                     patched(offsetof(ElfW(Ehdr), e_machine), ElfW(Half){EM_S390}),
                     ERROR_EXE_MACHINE_TYPE_MISMATCH});
    cases.push_back({"another class", patched(EI_CLASS, std::uint8_t{ELFCLASS32}),
                     ERROR_EXE_MACHINE_TYPE_MISMATCH});
    // 0xFFF0 is 65,520 headers. At 56 bytes each they would take over 3.6 million bytes, so the
    // count has to be checked against the file size before the headers are read.
    cases.push_back({"program headers past the end",
                     patched(offsetof(ElfW(Ehdr), e_phnum), ElfW(Half){0xFFF0}),
                     ERROR_BAD_EXE_FORMAT});
    // The offset is the largest value its type can hold. Adding a size of 1000 wraps around to
    // 999, which would look like an end well inside the file, so comparing the sum alone is not
    // enough.
    cases.push_back({"a segment whose end wraps around",
                     patched(load + offsetof(ElfW(Phdr), p_offset), ElfW(Off){~ElfW(Off){0}}),
                     ERROR_BAD_EXE_FORMAT});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string path = dir.File("case" + std::to_string(i) + ".dll");
        std::ofstream(path, std::ios::binary) << cases[i].bytes;
        SetLastError(0);
        EXPECT_FALSE(LoadLibraryA(path.c_str())) << cases[i].what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(cases[i].error)) << cases[i].what;
    }

    // The same bytes, undamaged and in the same folder, must load. This shows that the refusals
    // above come from the damage and not from the place or the way the files were written.
    const std::string whole = dir.File("whole.dll");
    std::ofstream(whole, std::ios::binary) << module.bytes;
    HMODULE hWhole = LoadLibraryA(whole.c_str());
    ASSERT_TRUE(hWhole) << "error " << GetLastError();
    char text[64] = {};
    EXPECT_GT(LoadStringA(hWhole, 101, text, sizeof text), 0);
    FreeLibrary(hWhole);
}

TEST_F(ModuleLoadTest, EntryPointRunsAfterTheFirstLoadAndBeforeTheLastFree) {
    HMODULE hFirst = LoadLibraryA("testmod_a.dll");
    HMODULE hAgain = LoadLibraryA("testmod_a.dll");
    ASSERT_TRUE(hFirst);
    // Two loads bring a single attach event, and it carries the very handle that LoadLibraryA
    // returned.
    EXPECT_EQ(ModuleEvents(), (std::vector<ModuleEvent>{{"A", DLL_PROCESS_ATTACH, hFirst.value}}));
    // This free only lowers the count from 2 to 1, so no event may be added.
    FreeLibrary(hAgain);
    EXPECT_EQ(ModuleEvents().size(), 1u);
    FreeLibrary(hFirst);
    EXPECT_EQ(ModuleEvents(), (std::vector<ModuleEvent>{{"A", DLL_PROCESS_ATTACH, hFirst.value},
                                                        {"A", DLL_PROCESS_DETACH, hFirst.value}}));

    // A reload is a new first load with a new handle.
    HMODULE hReloaded = LoadLibraryA("testmod_a.dll");
    // Because the value differs, a handle kept from before the unload does not reach the newly
    // loaded module.
    EXPECT_NE(hReloaded, hFirst);
    EXPECT_EQ(ModuleEvents().size(), 3u);
    FreeLibrary(hReloaded);
}

TEST_F(ModuleLoadTest, FailingEntryPointFailsTheLoadAndUnloads) {
    SetLastError(0);
    EXPECT_FALSE(LoadLibraryA("testmod_failing.dll"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    // The attach call that failed is the only event: a module whose start was refused gets no
    // detach call, but it still has to be unmapped.
    ASSERT_EQ(ModuleEvents().size(), 1u);
    EXPECT_EQ(ModuleEvents()[0].reason, DLL_PROCESS_ATTACH);
    EXPECT_FALSE(IsMapped(BinFolder() / "testmod_failing.dll"));
}

TEST_F(ModuleLoadTest, ModuleLookingItselfUpWhileLoadingGetsTheLoadsHandle) {
    HMODULE hModule = LoadLibraryA("testmod_selfreg.dll");
    ASSERT_TRUE(hModule);
    auto pSelf = reinterpret_cast<std::uint32_t (*)()>(GetProcAddress(hModule, "SelfHandle"));
    ASSERT_NE(pSelf, nullptr);
    // Looking itself up must not register the module a second time, or it would hold a different
    // handle than its caller. The single attach and single detach event below confirm that there
    // is one entry.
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
    // A number that stands for no loaded module reports a bad handle, not a missing export.
    EXPECT_EQ(GetProcAddress(HMODULE(0xFFFFFF), "DependentName"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleLoadTest, FileNameIsTruncatedAndTerminated) {
    HMODULE hModule = LoadLibraryA("testmod_a.dll");
    const std::string strPath = ModulePath(hModule);
    const DWORD n = static_cast<DWORD>(strPath.size());
    // The size includes the terminating null. A path of n characters needs n + 1; with a size of n
    // only n - 1 characters fit, and the result equals the size, which is how a caller recognises
    // the cut. A size of 5 leaves 4 characters, and a size of 1 just the terminator.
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
        // The buffer is longer than any size passed in and filled with a marker, so the element
        // just after the permitted range exists and shows whether it was touched.
        std::string buffer(n + 8, '#');
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameA(hModule, buffer.data(), c.size), c.result) << c.size;
        EXPECT_STREQ(buffer.c_str(), c.text.c_str()) << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "written past the buffer at size " << c.size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.size;
    }
    char untouched = '#';
    // With no room at all, not even the terminator may be written.
    EXPECT_EQ(GetModuleFileNameA(hModule, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    FreeLibrary(hModule);
}

TEST_F(ModuleLoadTest, HandleFromAddressRegistersModulesLoadedOtherwise) {
    // A static variable lives in the image of the program itself, so its address leads to the
    // program's module; asking again must give the same handle.
    static int s_local = 0;
    HMODULE hProgram = GetModuleHandleFromAddress(&s_local);
    ASSERT_TRUE(hProgram);
    EXPECT_EQ(ModulePath(hProgram), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(GetModuleHandleFromAddress(&s_local), hProgram);
    // A null handle stands for the program.
    EXPECT_EQ(ModulePath(nullptr), ModulePath(hProgram));

    // This library was brought in by the system loader and not by LoadLibraryA, yet an address
    // inside it must still lead to a handle with a name.
    HMODULE hPlatform = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&LoadLibraryA));
    ASSERT_TRUE(hPlatform);
    EXPECT_NE(hPlatform, hProgram);
    EXPECT_EQ(fs::path(ModulePath(hPlatform)).filename(), "libgyro_module.so");
    // A module the loader did not load is not the loader's to free.
    EXPECT_FALSE(FreeLibrary(hPlatform));

    HMODULE hModule = LoadLibraryA("testmod_b.dll");
    // For a module that LoadLibraryA did load, the address leads back to the existing handle
    // instead of a new one.
    EXPECT_EQ(GetModuleHandleFromAddress(GetProcAddress(hModule, "TestModuleName")), hModule);
    FreeLibrary(hModule);

    // Stack memory belongs to no module, and neither does a null address.
    int onStack = 0;
    EXPECT_FALSE(GetModuleHandleFromAddress(&onStack));
    EXPECT_FALSE(GetModuleHandleFromAddress(nullptr));
}

TEST_F(ModuleLoadTest, LastErrorIsPerThread) {
    SetLastError(42);
    DWORD dwOther = 0;
    // The thread is joined before its result is read, so there is no race on dwOther. Its 7 must
    // not replace the 42 set here.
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
    // The major version sits in bits 0 to 7, the minor in bits 8 to 15 and the build in the upper
    // half: major 5, minor 1 and build 100 would be 0x00640105. Comparing the whole number would
    // therefore not order versions correctly.
    EXPECT_EQ(version & 0xFF, kPlatformMajorVersion);
    EXPECT_EQ((version >> 8) & 0xFF, kPlatformMinorVersion);
    EXPECT_EQ(version >> 16, kPlatformBuild);
}

} // namespace
