/*
 * Loads compiled test modules and reads their resources back through the platform's loaders,
 * comparing them with values and art written out here. The three modules are loaded once for the
 * suite and shared by its tests through static handles. Each loader takes a module and an id and
 * fills a caller's record; failure is told by the return value, with the reason in the thread's
 * last error. The later tests use deliberately damaged resources to check that reason and that a
 * failure harms neither its neighbours nor the caller's record.
 */
#include "platform/com/HResult.h"
#include "platform/module/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

class ResourceTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. A failed load is not reported here but by
    // SetUp, for each test.
    static void SetUpTestSuite() {
        s_hA = LoadLibraryA("testmod_a.dll");
        s_hB = LoadLibraryA("testmod_b.dll");
        s_hDependent = LoadLibraryA("testmod_dependent.dll");
    }
    static void TearDownTestSuite() {
        // Frees in the reverse order of loading, so the module that links B goes before B's own
        // handle is given up.
        FreeLibrary(s_hDependent);
        FreeLibrary(s_hB);
        FreeLibrary(s_hA);
    }
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null module
    // handle, which would mean the program itself.
    void SetUp() override { ASSERT_TRUE(s_hA && s_hB && s_hDependent); }

    // The marker keeps a failed lookup apart from a string that exists but is empty.
    static std::string String(HMODULE hModule, UINT id) {
        std::string strText;
        return LoadStringResource(hModule, id, &strText) ? strText : "<missing>";
    }

    static inline HMODULE s_hA, s_hB, s_hDependent;
};

TEST_F(ResourceTest, EachModuleSeesItsOwnResources) {
    EXPECT_EQ(String(s_hA, 1), "Module A");
    EXPECT_EQ(String(s_hB, 1), "Module B");
    // A null module stands for the running program, which has a string 1 of its own.
    EXPECT_EQ(String(nullptr, 1), "Test program");
    // It links module B, whose resources must not pass for its own.
    EXPECT_EQ(String(s_hDependent, 1), "<missing>");
    // A module with no resources at all gives a different error from one that has resources but
    // not the id asked for, which the later tests see as ERROR_RESOURCE_NAME_NOT_FOUND.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_EQ(String(HMODULE(0xFFFFFF), 1), "<missing>");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ResourceTest, LoadStringCopiesTruncatedAndTerminated) {
    // "Größe" is 7 bytes; a cut inside "ö" or "ß" backs off to the character before.
    struct Case {
        // The size counts the terminator, the result does not. With size 6 there is room for 5
        // bytes: "Grö" takes 4 and "ß" needs two more, so the result is 4. With size 4 there is
        // room for 3, "ö" would end at byte 4, and 2 bytes remain.
        UINT id;
        INT size;
        INT result;
        std::string text;
    } cases[] = {
        {1, 64, 8, "Module A"},
        {1, 9, 8, "Module A"},
        {1, 8, 7, "Module "},
        {1, 1, 0, ""},
        {2, 64, 7, "Größe"},
        {2, 4, 2, "Gr"},
        {2, 5, 4, "Grö"},
        {2, 6, 4, "Grö"},
        {3, 8, 0, ""},
        {999, 8, 0, ""},
        {4, 64, 21, "Line one\nLine \"two\"\t\\"},
    };
    for (const Case& c : cases) {
        // The filler is longer than the largest size in the table, 64, so buffer[c.size] stays in
        // range and still holds '#' unless the call wrote past its limit.
        std::string buffer(70, '#');
        EXPECT_EQ(LoadStringA(s_hA, c.id, buffer.data(), c.size), c.result)
            << c.id << "/" << c.size;
        // An empty string (id 3) and a missing one (id 999) both return 0, and both must leave a
        // terminated, empty buffer.
        EXPECT_STREQ(buffer.c_str(), c.text.c_str()) << c.id << "/" << c.size;
        EXPECT_EQ(buffer[c.size], '#') << c.id << "/" << c.size;
    }
    // With size 0 there is no room even for the terminator, so the buffer must stay untouched.
    char unused = '#';
    EXPECT_EQ(LoadStringA(s_hA, 1, &unused, 0), 0);
    EXPECT_EQ(unused, '#');
}

TEST_F(ResourceTest, RawResourcesAreTheIncludedFileVerbatimWhateverTheTypesCase) {
    // Reads the source file in binary, since the comparison is byte for byte, line ends included.
    std::ifstream in(std::string(GYRO_TEST_FIXTURES) + "/art/registry.txt", std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    std::span<const BYTE> data;
    ASSERT_TRUE(FindResourceData(s_hA, "registry", 60, &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), expected.str());
    // The same resource answers to the type constant as well as to the lower-case spelling above.
    // Id 60 under another type is not found, so the type is part of the key.
    EXPECT_TRUE(FindResourceData(s_hA, RT_REGISTRY, 60, &data));
    EXPECT_FALSE(FindResourceData(s_hA, RT_TYPELIB, 60, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourceTest, MenuIsATreeOfPopupsItemsAndSeparators) {
    using Kind = MenuItemTemplate::Kind;
    MenuTemplate menu;
    ASSERT_TRUE(LoadMenuTemplate(s_hA, 10, &menu));
    // Sizes are asserted before indexing throughout, so a short list stops the test instead of
    // reading past its end.
    ASSERT_EQ(menu.items.size(), 2u);
    const MenuItemTemplate& file = menu.items[0];
    EXPECT_EQ(file.kind, Kind::Popup);
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].kind, Kind::Command);
    EXPECT_EQ(file.items[0].text, "&Open...");
    EXPECT_EQ(file.items[0].id, 100u);
    EXPECT_EQ(file.items[1].kind, Kind::Separator);
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].text, "&Recent");
    EXPECT_EQ(file.items[2].items[0].text, "One && Two");
    EXPECT_EQ(file.items[2].items[0].id, 101u);
    EXPECT_EQ(menu.items[1].kind, Kind::Command);
    EXPECT_EQ(menu.items[1].id, 102u);

    // Loads into the record already filled from module A: one item afterwards shows that a load
    // replaces the contents and does not append.
    ASSERT_TRUE(LoadMenuTemplate(s_hB, 10, &menu));
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].id, 900u);
}

TEST_F(ResourceTest, ToolbarListsButtonsAndSeparators) {
    ToolbarTemplate toolbar;
    ASSERT_TRUE(LoadToolbarTemplate(s_hA, 20, &toolbar));
    EXPECT_EQ(toolbar.cxButton, 16);
    EXPECT_EQ(toolbar.cyButton, 15);
    // A separator appears as command id 0 in its place among the buttons.
    EXPECT_EQ(toolbar.commandIds, (std::vector<UINT>{200, 0, 201}));
}

TEST_F(ResourceTest, BitmapsOfEachDepthReadBackTheirArt) {
    // The rows are the expected picture, one character per pixel with the top row first, and
    // colors maps each character to its colour. Five pixels at 4 bits and ten at 1 bit end partway
    // through a byte, so the packing of a row's tail is covered too.
    struct Case {
        UINT id;
        WORD bits;
        std::vector<std::string> rows;
        std::map<char, COLORREF> colors;
    } cases[] = {
        {30,
         4,
         {".#r.#", "r...#"},
         {{'.', RGB(0xC0, 0xC0, 0xC0)}, {'#', RGB(0, 0, 0)}, {'r', RGB(0xFF, 0, 0)}}},
        {31, 1, {"kwkwkwkwkk", "wwwwwwwwwk"}, {{'w', RGB(255, 255, 255)}, {'k', RGB(0, 0, 0)}}},
        {32, 24, {"ab", "ba"}, {{'a', RGB(0x10, 0x20, 0x30)}, {'b', RGB(0xA0, 0xB0, 0xC0)}}},
    };
    for (const Case& c : cases) {
        BitmapResource bitmap;
        ASSERT_TRUE(LoadBitmapResource(s_hA, c.id, &bitmap)) << c.id;
        EXPECT_EQ(bitmap.bitsPerPixel, c.bits);
        ASSERT_EQ(bitmap.height, static_cast<INT>(c.rows.size()));
        ASSERT_EQ(bitmap.width, static_cast<INT>(c.rows[0].size()));
        // The palette holds just the colours of the art, 3 for the 4-bit bitmap and not 16. Above
        // 8 bits, pixels carry their colour themselves and the palette is empty.
        EXPECT_EQ(bitmap.palette.size(), c.bits <= 8 ? c.colors.size() : 0u);
        for (INT y = 0; y < bitmap.height; ++y) {
            for (INT x = 0; x < bitmap.width; ++x)
                EXPECT_EQ(bitmap.PixelColor(x, y), c.colors.at(c.rows[y][x]))
                    << c.id << " " << x << "," << y;
        }
        // The column just past the right edge is out of range and reads as 0.
        EXPECT_EQ(bitmap.PixelColor(bitmap.width, 0), 0u);
    }
}

TEST_F(ResourceTest, CursorGivesMasksHotSpotAndOneSharedHandle) {
    using Pixel = CursorImage::Pixel;
    HCURSOR hCursor = LoadCursorA(s_hA, 40);
    ASSERT_TRUE(hCursor);
    CursorImage image;
    ASSERT_TRUE(GetCursorImage(hCursor, &image));
    // The hot spot is x 1, y 2; unequal values would expose swapped coordinates.
    EXPECT_EQ(image.hotSpot, (POINT{1, 2}));
    EXPECT_EQ(image.PixelAt(0, 0), Pixel::Black);
    EXPECT_EQ(image.PixelAt(1, 0), Pixel::White);
    EXPECT_EQ(image.PixelAt(2, 0), Pixel::Inverted);
    EXPECT_EQ(image.PixelAt(3, 0), Pixel::Transparent);
    // The corners and edges are sampled because a mask read in the wrong bit or row order would
    // move them.
    EXPECT_EQ(image.PixelAt(31, 0), Pixel::Transparent);
    EXPECT_EQ(image.PixelAt(0, 1), Pixel::Transparent);
    EXPECT_EQ(image.PixelAt(3, 1), Pixel::Black);
    EXPECT_EQ(image.PixelAt(31, 31), Pixel::Black);
    EXPECT_EQ(image.PixelAt(30, 31), Pixel::Transparent);

    // Loading again returns the same handle and counts one more use. After two loads the first
    // DestroyCursor leaves the image readable, the second ends it, and a third fails.
    HCURSOR hAgain = LoadCursorA(s_hA, 40);
    EXPECT_EQ(hAgain, hCursor);
    EXPECT_TRUE(DestroyCursor(hAgain));
    EXPECT_TRUE(GetCursorImage(hCursor, &image));
    EXPECT_TRUE(DestroyCursor(hCursor));
    EXPECT_FALSE(GetCursorImage(hCursor, &image));
    EXPECT_FALSE(DestroyCursor(hCursor));
    EXPECT_FALSE(LoadCursorA(s_hB, 40));
}

TEST_F(ResourceTest, DialogTemplateCarriesFrameFontAndControls) {
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(s_hA, 50, &dialog));
    EXPECT_TRUE(dialog.extended);
    EXPECT_EQ(dialog.style, 0x40C00000u | 0x80u | 0x40u); // DS_SETFONT added by FONT
    EXPECT_EQ(dialog.caption, "Test");
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.weight, 700);
    EXPECT_TRUE(dialog.italic);
    EXPECT_EQ(dialog.charSet, 0);
    EXPECT_EQ(dialog.cx, 120);
    EXPECT_EQ(dialog.cy, 60);
    ASSERT_EQ(dialog.items.size(), 2u);
    const DialogItemTemplate& ok = dialog.items[0];
    EXPECT_EQ(ok.className, "BUTTON");
    EXPECT_EQ(ok.text, "&OK");
    EXPECT_EQ(ok.id, 1);
    EXPECT_EQ(ok.style, 0x50010000u);
    EXPECT_EQ(ok.exStyle, 0x4u);
    // RECT serves here only to compare four numbers at once: its last two fields hold width and
    // height, not right and bottom.
    EXPECT_EQ((RECT{ok.x, ok.y, ok.cx, ok.cy}), (RECT{5, 40, 50, 14}));
    const DialogItemTemplate& label = dialog.items[1];
    // Both the id and the position must keep their sign through the template.
    EXPECT_EQ(label.id, -1);
    EXPECT_EQ(label.x, -2);
    EXPECT_EQ(label.style, 0x50020000u);

    // The record still holds dialog 50, so the empty font name and item list show that the load
    // cleared them.
    ASSERT_TRUE(LoadDialogTemplate(s_hA, 51, &dialog));
    EXPECT_FALSE(dialog.extended);
    EXPECT_EQ(dialog.fontName, "");
    EXPECT_TRUE(dialog.items.empty());
}

TEST_F(ResourceTest, MalformedResourcesFailAloneAndMissingOnesSaySo) {
    MenuTemplate menu;
    ToolbarTemplate toolbar;
    BitmapResource bitmap;
    CursorImage cursor;
    DialogTemplate dialog;
    // Gives the loaders one shape, id in and success out, so the loop below can treat all kinds
    // alike.
    std::map<std::string, std::function<bool(UINT)>> loaders = {
        {"menu", [&](UINT id) { return LoadMenuTemplate(s_hA, id, &menu); }},
        {"toolbar", [&](UINT id) { return LoadToolbarTemplate(s_hA, id, &toolbar); }},
        {"bitmap", [&](UINT id) { return LoadBitmapResource(s_hA, id, &bitmap); }},
        {"cursor",
         [&](UINT id) {
             // Returning at once on a null handle keeps the last error as LoadCursorA set it.
             // Otherwise the handle is destroyed again, so that repeated loads don't pile up uses.
             HCURSOR hCursor = LoadCursorA(s_hA, id);
             if (!hCursor)
                 return false;
             const bool bOk = GetCursorImage(hCursor, &cursor);
             DestroyCursor(hCursor);
             return bOk;
         }},
        {"dialog", [&](UINT id) { return LoadDialogTemplate(s_hA, id, &dialog); }},
    };
    // Each fault sits beside a resource of the same kind that differs only in the fault.
    const std::map<std::string, std::vector<UINT>> good = {{"menu", {10, 80}},
                                                           {"toolbar", {20}},
                                                           {"bitmap", {30, 100}},
                                                           {"cursor", {40, 110}},
                                                           {"dialog", {50, 120}}};
    const std::map<std::string, std::vector<UINT>> bad = {{"menu", {81, 82, 83, 84, 85, 86}},
                                                          {"toolbar", {90, 91}},
                                                          {"bitmap", {101, 102, 103, 104, 105}},
                                                          {"cursor", {111, 112, 113}},
                                                          {"dialog", {121, 122, 123, 124, 125}}};
    // The kind is the key into all three maps, so a new kind needs an entry in each: good.at
    // throws for a missing one, and calling an absent loader throws as well.
    for (const auto& [kind, ids] : bad) {
        for (UINT id : ids) {
            // Clears the error first, so that a code left by the previous id can't pass for this
            // one's.
            SetLastError(0);
            EXPECT_FALSE(loaders[kind](id)) << kind << " " << id;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << kind << " " << id;
        }
        // Runs after the damaged ids of the same kind, to show that their failures don't stop
        // intact resources in the same module from loading.
        for (UINT id : good.at(kind))
            EXPECT_TRUE(loaders[kind](id)) << kind << " " << id;
        SetLastError(0);
        EXPECT_FALSE(loaders[kind](999)) << kind;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << kind;
    }
}

// The two items of menu 10 must survive the failed load of menu 82, so a loader may hand over its
// result only once the whole resource has been read.
TEST_F(ResourceTest, FailedLoadLeavesTheCallersRecordAlone) {
    MenuTemplate menu;
    ASSERT_TRUE(LoadMenuTemplate(s_hA, 10, &menu));
    EXPECT_FALSE(LoadMenuTemplate(s_hA, 82, &menu));
    EXPECT_EQ(menu.items.size(), 2u);
}

} // namespace
