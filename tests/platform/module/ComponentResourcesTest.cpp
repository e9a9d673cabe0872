/*
 * Checks the resources in the component's module and in its German counterpart, partly against
 * fixed tables and partly against each other. Both modules are loaded once for the whole suite,
 * and the tests read them through two shared static handles, which stay valid until the suite is
 * torn down. Text may differ between the languages, but ids, order, styles and layout have to
 * agree, because the same code works with either module. The registry script and the type library
 * belong to the English module alone.
 */
#include "platform/com/HResult.h"
#include "platform/module/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The component's resources (built from the component's script into a module of their
// own) and the German resource module, which must carry the same ids.
class ComponentResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The German module lies in a subfolder and therefore needs a full path, built from the
        // location of the executable so that the current folder does not matter. The other one is
        // found by its bare name.
        const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
        s_hEnglish = LoadLibraryA("testmod_component.dll");
        s_hGerman = LoadLibraryA((bin / "de" / "Gyrospect_res.dll").c_str());
    }
    static void TearDownTestSuite() {
        FreeLibrary(s_hGerman);
        FreeLibrary(s_hEnglish);
    }
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // handle.
    void SetUp() override { ASSERT_TRUE(s_hEnglish && s_hGerman); }

    // A failed load gives a marker instead of an empty string, so a missing string shows up
    // clearly in a comparison and is not mistaken for one that exists but is empty.
    static std::string String(HMODULE hModule, UINT id) {
        std::string strText;
        return LoadStringResource(hModule, id, &strText) ? strText : "<missing>";
    }

    static inline HMODULE s_hEnglish, s_hGerman;
};

TEST_F(ComponentResourcesTest, BothModulesCarryEveryUserVisibleResource) {
    const UINT strings[] = {101,   102,   103,   104,   105,   107,   108,   109,   110,
                            20616, 32603, 32604, 32770, 32772, 32790, 32791, 32793, 32794,
                            32802, 32883, 32884, 32886, 32887, 32888, 32889, 32890, 32891};
    // The same number may occur under several types, as 211 does for the toolbar and its bitmap,
    // so a resource is identified by type and id together.
    const std::pair<LPCSTR, std::vector<UINT>> others[] = {
        {RT_DIALOG, {106, 212, 213}},
        {RT_CURSOR, {203, 204, 205, 207, 208, 209}},
        {RT_MENU, {102}},
        {RT_TOOLBAR, {211}},
        {RT_BITMAP, {211}}};
    // Only the success of the lookup counts here; the span is an output that nobody reads.
    std::span<const BYTE> data;
    for (HMODULE hModule : {s_hEnglish, s_hGerman}) {
        for (UINT id : strings)
            EXPECT_NE(String(hModule, id), "<missing>") << id;
        for (const auto& [type, ids] : others) {
            for (UINT id : ids)
                EXPECT_TRUE(FindResourceData(hModule, type, id, &data)) << type << " " << id;
        }
    }
    // These two are not text to translate, and the German module must not carry copies of them.
    EXPECT_TRUE(FindResourceData(s_hEnglish, RT_REGISTRY, 102, &data));
    EXPECT_TRUE(FindResourceData(s_hEnglish, RT_TYPELIB, 1, &data));
    EXPECT_FALSE(FindResourceData(s_hGerman, RT_REGISTRY, 102, &data));
    EXPECT_FALSE(FindResourceData(s_hGerman, RT_TYPELIB, 1, &data));
}

TEST_F(ComponentResourcesTest, StringsAreTranslatedWhereTheyAreText) {
    // Rows whose two columns are equal hold strings that must stay the same in German. In the
    // others the ampersand may move to a different letter, as in "See&k" and "An&fliegen", and the
    // line break has to survive the translation.
    struct Case {
        UINT id;
        std::string english;
        std::string german;
    } cases[] = {
        {32884, "Navigation Preferences", "Navigationseinstellungen"},
        {32886, "Examine", "Untersuchen"},
        {102, "See&k", "An&fliegen"},
        {32603, "Go to the previously saved view.\nPrevious View",
         "Zur zuvor gespeicherten Ansicht wechseln.\nVorherige Ansicht"},
        {105, " -X", " -X"},
        {32889, "3", "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(s_hEnglish, c.id), c.english);
        EXPECT_EQ(String(s_hGerman, c.id), c.german);
    }
}

TEST_F(ComponentResourcesTest, MenuHasTheSameCommandsInBothLanguages) {
    MenuTemplate english, german;
    ASSERT_TRUE(LoadMenuTemplate(s_hEnglish, 102, &english));
    ASSERT_TRUE(LoadMenuTemplate(s_hGerman, 102, &german));
    // The template has one top-level popup. Its presence is asserted, not just expected, because
    // everything below indexes items[0].
    ASSERT_EQ(english.items.size(), 1u);
    ASSERT_EQ(german.items.size(), 1u);
    const auto& items = english.items[0].items;
    std::vector<UINT> ids;
    // Separators are written as 0, so one list fixes both the commands and the grouping. Positions
    // count the separators too: index 5 is command 32772 and index 12 is 32794, the last entry.
    for (const MenuItemTemplate& item : items)
        ids.push_back(item.kind == MenuItemTemplate::Kind::Separator ? 0 : item.id);
    EXPECT_EQ(english.items[0].text, "&Navigation");
    EXPECT_EQ(ids, (std::vector<UINT>{0, 32603, 32604, 0, 32770, 32772, 32883, 0, 32793, 32790,
                                      32791, 0, 32794}));
    EXPECT_EQ(items[5].text, "Z&oom Area");
    EXPECT_EQ(items[12].text, "Pre&ferences...");
    // Equal lengths are needed before the loop, which uses one index for both menus.
    ASSERT_EQ(german.items[0].items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(german.items[0].items[i].kind, items[i].kind) << i;
        EXPECT_EQ(german.items[0].items[i].id, items[i].id) << i;
    }
    EXPECT_EQ(german.items[0].items[12].text, "&Einstellungen...");
}

TEST_F(ComponentResourcesTest, DisplayPageTemplateHoldsExactlyItsControls) {
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(s_hEnglish, 213, &dialog));
    EXPECT_TRUE(dialog.extended);
    EXPECT_EQ(dialog.style, 0x40C800C0u);
    EXPECT_EQ(dialog.caption, "Display");
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.weight, 0);
    EXPECT_FALSE(dialog.italic);
    EXPECT_EQ(dialog.charSet, 1);
    EXPECT_EQ((SIZE{dialog.cx, dialog.cy}), (SIZE{209, 207}));
    struct Item {
        INT id;
        const char* className;
        const char* text;
        DWORD style, exStyle;
        // The RECT is only a carrier for four numbers here: its right and bottom fields hold a
        // width and a height, so {13, 20, 141, 10} is 141 wide and 10 high.
        RECT rect; // x, y, cx, cy
    } expected[] = {
        {207, "BUTTON", "Draw crosshairs", 0x50010003, 0, {13, 20, 141, 10}},
        {229, "STATIC", "Color Well", 0x50020200, 0x4, {126, 37, 58, 14}},
        {230, "COMBOBOX", "", 0x50210103, 0, {126, 63, 40, 60}},
        {-1, "BUTTON", "Crosshairs", 0x50000007, 0, {7, 7, 195, 80}},
        {227, "STATIC", "Color:", 0x50020000, 0, {25, 41, 55, 8}},
        {228, "STATIC", "Line Width:", 0x50020200, 0, {25, 63, 87, 12}},
        {208, "BUTTON", "Set as default", 0x50010003, 0, {13, 190, 125, 10}},
    };
    // The loop runs over the loaded items but indexes the table as well, so a differing count has
    // to stop the test first.
    ASSERT_EQ(dialog.items.size(), std::size(expected));
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
        const DialogItemTemplate& item = dialog.items[i];
        EXPECT_EQ(item.id, expected[i].id) << i;
        EXPECT_EQ(item.className, expected[i].className) << i;
        EXPECT_EQ(item.text, expected[i].text) << i;
        EXPECT_EQ(item.style, expected[i].style) << i;
        EXPECT_EQ(item.exStyle, expected[i].exStyle) << i;
        EXPECT_EQ((RECT{item.x, item.y, item.cx, item.cy}), expected[i].rect) << i;
    }
}

TEST_F(ComponentResourcesTest, PageControlsCarryTheirStyleBits) {
    struct Case {
        UINT dialog;
        INT id;
        DWORD style;
    } cases[] = {
        {106, 202, 0x50010003}, {106, 203, 0x50010011}, {106, 201, 0x50810080},
        {106, 225, 0x50020000}, {106, 272, 0x50210003}, {106, 32885, 0x50020000},
        {212, 221, 0x50010011}, {212, 222, 0x50810080}, {212, 226, 0x50020000},
    };
    for (const Case& c : cases) {
        // A fresh template for each row keeps one page's controls from mixing with those of
        // another, at the price of loading a page several times.
        DialogTemplate dialog;
        ASSERT_TRUE(LoadDialogTemplate(s_hEnglish, c.dialog, &dialog));
        EXPECT_EQ(dialog.style, 0x40C800C0u);
        // Controls are searched by id here, so their position in the template plays no part in
        // this test.
        auto item = std::find_if(dialog.items.begin(), dialog.items.end(),
                                 [&](const DialogItemTemplate& i) { return i.id == c.id; });
        // Has to be fatal, since the next line dereferences the iterator.
        ASSERT_NE(item, dialog.items.end()) << c.dialog << "/" << c.id;
        EXPECT_EQ(item->style, c.style) << c.dialog << "/" << c.id;
    }
}

TEST_F(ComponentResourcesTest, GermanPagesKeepTheLayoutAndTranslateTheTexts) {
    // The count is the number of controls on the page; the 7 for page 213 matches the full table
    // in the test of the display page.
    struct Page {
        UINT id;
        std::size_t count;
        const char* english;
        const char* german;
    } pages[] = {{106, 15, "General", "Allgemein"},
                 {212, 7, "Seek", "Anfliegen"},
                 {213, 7, "Display", "Anzeige"}};
    for (const Page& page : pages) {
        DialogTemplate english, german;
        ASSERT_TRUE(LoadDialogTemplate(s_hEnglish, page.id, &english));
        ASSERT_TRUE(LoadDialogTemplate(s_hGerman, page.id, &german));
        EXPECT_EQ(english.caption, page.english);
        EXPECT_EQ(german.caption, page.german);
        EXPECT_EQ((RECT{german.x, german.y, german.cx, german.cy}),
                  (RECT{english.x, english.y, english.cx, english.cy}));
        EXPECT_EQ(german.style, english.style);
        EXPECT_EQ(german.extended, english.extended);
        EXPECT_EQ(german.fontName, english.fontName);
        ASSERT_EQ(english.items.size(), page.count);
        ASSERT_EQ(german.items.size(), english.items.size());
        for (std::size_t i = 0; i < english.items.size(); ++i) {
            const DialogItemTemplate& e = english.items[i];
            const DialogItemTemplate& g = german.items[i];
            // Everything but the text of a control is compared. A translation therefore has to fit
            // the rectangle of the English text, since a control widened for a longer word would
            // fail here.
            EXPECT_EQ(std::tie(g.id, g.className, g.style, g.exStyle, g.x, g.y, g.cx, g.cy),
                      std::tie(e.id, e.className, e.style, e.exStyle, e.x, e.y, e.cx, e.cy))
                << page.id << "/" << i;
        }
    }
}

TEST_F(ComponentResourcesTest, CursorsAreMonochromeWithTheHotSpotInTheMiddle) {
    for (HMODULE hModule : {s_hEnglish, s_hGerman}) {
        // Both modules must supply the full set, so the cursors do not depend on the language.
        for (UINT id : {203u, 204u, 205u, 207u, 208u, 209u}) {
            HCURSOR hCursor = LoadCursorA(hModule, id);
            CursorImage image;
            ASSERT_TRUE(GetCursorImage(hCursor, &image)) << id;
            EXPECT_EQ(image.hotSpot, (POINT{15, 15})) << id;
            // A pixel at the edge of the image has to let the screen show through; a mask read
            // wrongly would paint a solid block around the shape.
            EXPECT_EQ(image.PixelAt(0, 31), CursorImage::Pixel::Transparent) << id;
            // Each cursor is destroyed once its image has been checked, before the next one is
            // loaded.
            DestroyCursor(hCursor);
        }
    }
}

TEST_F(ComponentResourcesTest, ToolbarStripHoldsFiveImagesOnTheMaskColour) {
    ToolbarTemplate toolbar;
    ASSERT_TRUE(LoadToolbarTemplate(s_hEnglish, 211, &toolbar));
    EXPECT_EQ((SIZE{toolbar.cxButton, toolbar.cyButton}), (SIZE{16, 16}));
    // The 0 stands for a separator and has no picture. Six entries less one separator leave five
    // buttons, which matches the strip: 80 pixels / 16 per button = 5 images.
    EXPECT_EQ(toolbar.commandIds, (std::vector<UINT>{32772, 32883, 0, 32793, 32790, 32791}));
    BitmapResource bitmap;
    // The strip comes from the German module and the button list from the English one, so the test
    // also shows that the two fit together.
    ASSERT_TRUE(LoadBitmapResource(s_hGerman, 211, &bitmap));
    EXPECT_EQ(bitmap.width, 80);
    EXPECT_EQ(bitmap.height, 16);
    EXPECT_EQ(bitmap.bitsPerPixel, 4);
    for (INT image = 0; image < 5; ++image) {
        // Samples one corner pixel of each image, for image 3 the one at x = 48. It must equal the
        // mask colour exactly, because a near match would not be treated as background.
        EXPECT_EQ(bitmap.PixelColor(image * 16, 15), TOOLBAR_MASK_COLOR) << image;
        int nDrawn = 0;
        for (INT y = 0; y < 16; ++y) {
            // Adding the comparison counts the pixels that differ from the mask. More than 30 of
            // the 256 in a cell must do so, which catches a strip whose images are blank or
            // shifted away.
            for (INT x = image * 16; x < image * 16 + 16; ++x)
                nDrawn += bitmap.PixelColor(x, y) != TOOLBAR_MASK_COLOR;
        }
        EXPECT_GT(nDrawn, 30) << "image " << image << " is nearly empty";
    }
}

TEST_F(ComponentResourcesTest, RegistryScriptNamesTheReplacementParameters) {
    std::span<const BYTE> data;
    ASSERT_TRUE(FindResourceData(s_hEnglish, RT_REGISTRY, 102, &data));
    // Resource data carries no promise of a terminating null, so the string is built from the
    // range and not from a pointer.
    const std::string strScript(data.begin(), data.end());
    // The placeholders must still be in the stored script as they are written, since they are
    // filled in only when the script is run.
    EXPECT_NE(strScript.find("NoRemove %PRODUCT%"), std::string::npos);
    EXPECT_NE(strScript.find("InprocServer32 = s '%MODULE%'"), std::string::npos);
    EXPECT_NE(strScript.find("ForceRemove {02871491-5ED0-11D2-AEDB-00E02914DF89}"),
              std::string::npos);
}

} // namespace
