// The base every built-in control stands on: classes registered at start, state that
// the window record owns, and the vocabulary the resource compiler shares.
#include "WinTestSupport.h"

#include "StyleNames.h"

using namespace gyro::wintest;

namespace {

// The frame is the parent for controls made by class name alone, without the control's own
// creation function.
class ControlFoundationTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN,
                                {0, 0, 400, 300});
    }
    HWND CreateByName(LPCSTR pszClass, UINT uId) {
        return CreateWindowExA(0, pszClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 30, hFrame,
                               HMENU(uId), HINSTANCE(), nullptr);
    }
    HWND hFrame;
};

TEST_F(ControlFoundationTest, BuiltInClassesAreThereFromTheStartAndCannotBeTakenAgain) {
    for (LPCSTR pszClass : {WC_BUTTON, WC_STATIC, WC_EDIT, TOOLBARCLASSNAME, STATUSCLASSNAME,
                            TOOLTIPS_CLASS, "toolbarwindow32"}) {
        // GetClassInfoA fills this record and RegisterClassA gets it back, so the registration is
        // tried with valid data and only the name is in the way. The lower-case toolbar name shows
        // that class names compare without case.
        WNDCLASSA wc;
        EXPECT_TRUE(GetClassInfoA(HINSTANCE(), pszClass, &wc)) << pszClass;
        wc.lpszClassName = pszClass;
        EXPECT_EQ(RegisterClassA(&wc), 0) << pszClass;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    }
}

TEST_F(ControlFoundationTest, AControlCreatedByClassNameIsWhole) {
    HWND hToolbar = CreateByName(TOOLBARCLASSNAME, 60);
    HWND hStatus = CreateByName(STATUSCLASSNAME, 61);
    ASSERT_TRUE(hToolbar && hStatus);
    // The toolbar and status bar functions must find their state although plain CreateWindowExA
    // made the windows.
    EXPECT_TRUE(ToolbarAddButtons(hToolbar, TestModule(), 211));
    EXPECT_EQ(ToolbarGetButtonCount(hToolbar), 4);
    EXPECT_TRUE(StatusBarSetPrompt(hStatus, "Opens a file"));
    EXPECT_EQ(StatusBarGetShownText(hStatus), "Opens a file");
}

// The state hangs on the window, not on its procedure: a subclassed control keeps it,
// and it goes with the window.
TEST_F(ControlFoundationTest, StateBelongsToTheWindowRecord) {
    HWND hStatus = CreateStatusBar(hFrame, 61);
    // Static because only a lambda without captures converts to a WNDPROC, so it can't reach a
    // local variable.
    static WNDPROC s_pfnOld = nullptr;
    s_pfnOld = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        hStatus, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND h, UINT u, WPARAM w, LPARAM l) -> LRESULT {
            return CallWindowProcA(s_pfnOld, h, u, w, l);
        })));
    SetWindowTextA(hStatus, "Ready");
    EXPECT_EQ(StatusBarGetShownText(hStatus), "Ready");
    // Called while the foreign procedure is installed, so the state can't be looked up by
    // comparing the window's procedure.
    EXPECT_TRUE(StatusBarSetPrompt(hStatus, "Saves"));
    EXPECT_EQ(StatusBarGetShownText(hStatus), "Saves");

    // A window of another class, and below a handle already destroyed, are refused instead of
    // being read as a status bar.
    EXPECT_FALSE(StatusBarSetPrompt(hFrame, "not a status bar"));
    DestroyWindow(hStatus);
    EXPECT_FALSE(StatusBarSetPrompt(hStatus, "gone"));
    EXPECT_EQ(StatusBarGetShownText(hStatus), "");
}

// A style name in a resource script must give the same bits as the constant the controls test, or
// a control would come up with another style.
TEST(ControlVocabulary, TheResourceCompilerKnowsTheStylesOfTheHeader) {
    struct Named {
        const char* pszName;
        DWORD dwValue;
    };
    for (Named named :
         {Named{"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, Named{"BS_GROUPBOX", BS_GROUPBOX},
          Named{"BS_OWNERDRAW", BS_OWNERDRAW}, Named{"TBS_AUTOTICKS", TBS_AUTOTICKS},
          Named{"TBS_NOTICKS", TBS_NOTICKS}, Named{"SS_LEFT", SS_LEFT},
          Named{"SS_CENTERIMAGE", SS_CENTERIMAGE}, Named{"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
          Named{"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST}, Named{"CBS_SORT", CBS_SORT},
          Named{"DS_MODALFRAME", DS_MODALFRAME}, Named{"DS_SETFONT", DS_SETFONT},
          Named{"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY}, Named{"WS_TABSTOP", WS_TABSTOP},
          Named{"WS_CHILD", WS_CHILD}}) {
        // An optional keeps an unknown name apart from a style whose value is zero, as SS_LEFT is.
        std::optional<std::uint32_t> value = rescomp::StyleValue(named.pszName);
        ASSERT_TRUE(value) << named.pszName;
        EXPECT_EQ(*value, named.dwValue) << named.pszName;
    }
    EXPECT_FALSE(rescomp::StyleValue("BS_NOSUCHSTYLE"));
    EXPECT_FALSE(rescomp::StyleValue("bs_groupbox")) << "names are exact";
}

} // namespace
