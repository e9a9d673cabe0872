// What the viewer shows and offers: overlays in the frames, the menus and the toolbar
// with the mode's states, the context menu, the inactive mode, the display modes, the
// component's registration, the file commands through the file dialog, the progress dialog
// and the refusal box.
#include "E2eFixture.h"

#include "host/app/AppCommands.h"
#include "include/gyrospect/Ids.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/com/automation/RegistryKeys.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;

// Masks off the top byte of a pixel so that comparisons look at colour alone.
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

class FrameTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        // The eye is 10 from the box's centre on +z, so the face at z = 1 fills the middle of the
        // view, around pixel (200, 150).
        Place({0, 0, 10}, {0, 0, 0});
    }
    HeadlessBackend& Screen() { return *m_pDisplay->Headless(); }
    UINT ButtonState(UINT uId) {
        // States are worked out during the update, so it comes before the read. It can also change
        // the navigation mode: a one-shot mode whose button becomes unavailable is dropped here.
        ToolbarUpdateButtons(m_pViewer->Toolbar());
        return ToolbarGetButtonState(m_pViewer->Toolbar(), uId);
    }
    // The command items of the menu bar's pop-up with that title, with their states
    // as they are when the pop-up opens.
    std::vector<std::string> MenuItems(const std::string& strTitle) {
        HMENU hBar = GetMenu(m_pViewer->Frame());
        for (INT i = 0; i < GetMenuItemCount(hBar); ++i) {
            char szTitle[64] = {};
            GetMenuStringA(hBar, static_cast<UINT>(i), szTitle, sizeof(szTitle), MF_BYPOSITION);
            // The title is compared with its ampersand, as in "&Navigation". A title that is not
            // found gives an empty list.
            if (strTitle != szTitle)
                continue;
            HMENU hPopup = GetSubMenu(hBar, i);
            // Stands in for opening the pop-up: the viewer sets the grayed and checked states
            // here, so reading them earlier would give old ones.
            m_pViewer->OnInitMenuPopup(hPopup);
            std::vector<std::string> items;
            for (INT k = 0; k < GetMenuItemCount(hPopup); ++k) {
                char szText[128] = {};
                GetMenuStringA(hPopup, static_cast<UINT>(k), szText, sizeof(szText), MF_BYPOSITION);
                UINT uState = GetMenuState(hPopup, static_cast<UINT>(k), MF_BYPOSITION);
                // Separators are left out, so an index into the result counts commands only.
                if (uState & MF_SEPARATOR)
                    continue;
                std::string strItem = szText;
                // Drops the shortcut text after the tab. Without a tab, find returns npos and the
                // whole text stays.
                strItem = strItem.substr(0, strItem.find('\t'));
                if (uState & MF_GRAYED)
                    strItem += " (off)";
                if (uState & MF_CHECKED)
                    strItem += " (on)";
                items.push_back(strItem);
            }
            return items;
        }
        return {};
    }
};

TEST_F(FrameTest, FramesShowTheCrosshairsDuringADragAndNotAfter) {
    // The script ends with the button still down, so the next shot falls in the middle of the
    // drag.
    Run("set crosshairs 1\n"
        "set crosshair-color 0x0000FF\n"
        "set crosshair-width 3\n"
        "command rotate\n"
        "press left 100 80\n"
        "move 110 80\n"
        "move 120 82\n");
    FrameImage during = Shot();
    // The lines cross at the press point (100, 80), not at the pointer, now at (120, 82). With a
    // width of 3 they cover rows 79 to 81 and columns 99 to 101. The colour 0x0000FF is a COLORREF
    // with red in the low byte, which reads as 0xFF0000 in a pixel.
    for (POINT pt : {POINT{5, 80}, POINT{390, 79}, POINT{100, 5}, POINT{99, 290}, POINT{101, 150}})
        EXPECT_EQ(during.At(pt.x, pt.y) & kRgb, 0xFF0000u) << pt.x << ", " << pt.y;
    // Row 84 lies outside the three rows, so a line drawn too thick is caught.
    EXPECT_NE(during.At(5, 84) & kRgb, 0xFF0000u);
    Run("release left 120 82\n");
    EXPECT_NE(Shot().At(5, 80) & kRgb, 0xFF0000u);
}

TEST_F(FrameTest, FramesShowTheRubberBandOfAZoomAreaDrag) {
    // Taken before the drag, to tell pixels the band painted from ones that were already light or
    // dark.
    FrameImage before = Shot();
    Run("command zoom-area\n"
        "press left 100 75\n"
        "move 150 110\n"
        "move 200 150\n");
    FrameImage during = Shot();
    int iLight = 0, iDark = 0, iChanged = 0;
    for (INT x = 100; x <= 200; ++x) {
        // The top and bottom edges of the band from (100, 75) to (200, 150): 101 columns on two
        // rows make the 202 pixels expected below.
        for (INT y : {75, 150}) {
            std::uint32_t px = during.At(x, y) & kRgb;
            iLight += px == 0xFFFFFFu;
            iDark += px == 0;
            iChanged += px != (before.At(x, y) & kRgb);
        }
    }
    EXPECT_EQ(iLight + iDark, 202) << "every pixel of the top and bottom edges is dashed";
    // A minimum for each colour shows that the line is dashed, since a solid one would also reach
    // 202.
    EXPECT_GT(iLight, 40);
    EXPECT_GT(iDark, 40);
    EXPECT_GT(iChanged, 100);
    EXPECT_EQ(during.At(150, 110) & kRgb, before.At(150, 110) & kRgb) << "inside stays clear";
    Run("release left 200 150\n");
    FrameImage after = Shot();
    EXPECT_NE(after.At(150, 75) & kRgb, during.At(150, 75) & kRgb) << "erased with the zoom";
}

TEST_F(FrameTest, TheNavigationMenuAndToolbarShowTheModesStates) {
    EXPECT_THAT(MenuItems("&Navigation"),
                ElementsAre("Examine (on)", "Previous &View (off)", "Ne&xt View (off)", "Fit &All",
                            "Z&oom Area", "&Seek", "&Rotate (on)", "&Pan", "&Zoom",
                            "Pre&ferences..."));
    EXPECT_EQ(ToolbarGetButtonCount(m_pViewer->Toolbar()), 6);
    EXPECT_EQ(ButtonState(ID_ROTATE), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(ButtonState(ID_PAN), TBSTATE_ENABLED);

    Run("key p\n"); // the pan shortcut
    EXPECT_EQ(ButtonState(ID_PAN), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(ButtonState(ID_ROTATE), TBSTATE_ENABLED);
    // A finished drag gives the view history something to go back to, so Previous View loses its
    // "(off)".
    Run("command rotate\n"
        "drag left 200 150 240 150 4\n");
    EXPECT_THAT(MenuItems("&Navigation")[1], "Previous &View");

    RECT rc;
    ToolbarGetButtonRect(m_pViewer->Toolbar(), 4, &rc); // pan, after a separator
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    // The button's rectangle is in toolbar coordinates, while the simulated mouse takes screen
    // coordinates.
    ClientToScreen(m_pViewer->Toolbar(), &pt);
    Screen().MouseMove(pt.x, pt.y);
    // The tooltip appears only after the pointer has rested, so the virtual clock is moved on
    // before the texts are read.
    Screen().Advance(600);
    EXPECT_EQ(StatusBarGetShownText(m_pViewer->StatusBar()), "Pan 3D View");
    EXPECT_EQ(ToolbarGetShownTooltip(m_pViewer->Toolbar()), "Pan");
    Screen().Click(pt.x, pt.y);
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_PAN));
}

TEST_F(FrameTest, LayoutAndImmersiveModesTakeZoomAreaAndSeekAway) {
    Run("command zoom-area\n");
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_ZOOMAREA));
    Run("command layout\n");
    // Zero means neither enabled nor checked. These reads must come before the mode check below,
    // because updating the buttons is what ends the zoom-area mode.
    EXPECT_EQ(ButtonState(ID_ZOOM_AREA), 0u);
    EXPECT_EQ(ButtonState(ID_SEEK), 0u);
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_ROTATE))
        << "the one-shot mode gives way when its button is updated";
    // The command toggles, so this second one leaves layout mode and the next check sees the
    // effect of immersive mode alone.
    Run("command layout\n"
        "command immersive\n");
    EXPECT_EQ(ButtonState(ID_SEEK), 0u);
    Run("command immersive\n");
    EXPECT_EQ(ButtonState(ID_SEEK), TBSTATE_ENABLED);
    EXPECT_THAT(MenuItems("&View"),
                ElementsAre("Fit &All", "Pick Rotation &Center", "&Edges", "&Layout Mode",
                            "&Immersive Mode", "&Keep Camera on Open"));
}

TEST_F(FrameTest, TheContextMenuOffersSeekOverTheModelAndSeeksTheClickedPoint) {
    std::vector<std::vector<UINT>> offered;
    m_pViewer->SetContextChooser([&](const std::vector<UINT>& commands) {
        offered.push_back(commands);
        // Choosing nothing leaves the camera at (0, 0, 10), which the distance check further down
        // relies on.
        return 0u;
    });
    // Pixel (10, 10) shows empty space and (200, 150) the box, so the two lists differ just by
    // what lies under the pointer.
    Screen().Click(ScreenOf(10, 10).x, ScreenOf(10, 10).y, MouseButton::Right);
    Screen().Click(ScreenOf(200, 150).x, ScreenOf(200, 150).y, MouseButton::Right);
    EXPECT_THAT(offered, ElementsAre(std::vector<UINT>{ID_FIT_ALL},
                                     std::vector<UINT>{ID_FIT_ALL, 0, ID_SEEK_CONTEXT}));

    Run("set seek-percentage-on 1\n"
        "set seek-percentage 0.5\n"
        "context 210 140 seek-here\n");
    EXPECT_NEAR(Cam().target.z, 1, 1e-9) << "aimed at the front face";
    // Half of the way from the old eye to the point hit is left: the front face is a little over 9
    // away along this slanted ray, so the new distance is a little over 4.5.
    EXPECT_NEAR(Cam().Distance(), 0.5 * Length(Cam().target - Vec3d{0, 0, 10}), 1e-6);
    Run("context 10 10 seek-here\n", false); // not offered over empty space
}

TEST_F(FrameTest, WithTheModeInactiveTheViewerAnswersAndModeCommandsSwitchItBackOn) {
    // The E key toggles the mode, which is active after the start.
    Run("key e\n");
    EXPECT_FALSE(m_pViewer->Navigation().IsActive());
    Camera before = Cam();
    Run("drag left 200 150 260 150 6\n");
    EXPECT_EQ(Cam().eye, before.eye) << "drags do nothing while inactive";
    Run("context 210 140 seek-here\n", false); // the context menu's Seek is off
    // Enabled but not checked: the button can still be pressed, and pressing it is a way to switch
    // the mode back on.
    EXPECT_EQ(ButtonState(ID_ROTATE), TBSTATE_ENABLED);
    EXPECT_THAT(MenuItems("&Navigation")[0], "Examine");
    EXPECT_THAT(MenuItems("&Navigation")[1], "Previous &View (off)");

    // Looks along +x from beside the box, so the target can only reach the origin if fit-all
    // really ran.
    Place({30, 0, 40}, {31, 0, 40});
    Run("command fit-all\n"); // done by the viewer itself
    EXPECT_FALSE(m_pViewer->Navigation().IsActive());
    ExpectNear(Cam().target, {0, 0, 0}, 1e-9);

    Run("command pan\n");
    EXPECT_TRUE(m_pViewer->Navigation().IsActive());
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_PAN));
}

// No one can answer a dialog or a menu in a script: a right click dismisses its menu
// and the shortcuts that ask for a file are refused, so the virtual clock never runs on
// while something waits (the glide below would end).
// The steps after one that opens a dialog run inside it: they answer it, and the script
// goes on after it closes. A right click's context menu waits for no answer.
TEST_F(FrameTest, AScriptAnswersTheDialogsItsStepsOpen) {
    // Starts far from the fitted view, so that fit-all has a long glide to make while the dialogs
    // are open.
    Place({30, 0, 40}, {31, 0, 40});
    Run("set transitions 1\n"
        "set transition-time 5\n"
        "command fit-all\n"
        "click right 200 150\n");
    std::string strShot = m_dir.File("asked.png");
    std::string strClear;
    for (int i = 0; i < 20; ++i)
        strClear += "key backspace\n"; // whatever name the dialog suggests
    // F12 opens the screenshot dialog and the steps up to Enter run inside it. Ctrl+O then opens a
    // second dialog, which Escape cancels.
    Run("key f12\n"
        "desktop asking\n" +
        strClear + "type " + strShot +
        "\n"
        "key enter\n"
        "key ctrl+o\n"
        "key escape\n");
    EXPECT_TRUE(std::filesystem::exists(strShot)) << "the screenshot the dialog was given";
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("asking.png"))) << "the screen with it";
    // The glide is still under way after two dialogs and a menu, so waiting on them did not run
    // the virtual clock past its end.
    EXPECT_TRUE(Engine().IsTransitionRunning());
    // Exactly one of the two presses may count. If Ctrl+E toggled as well, the mode would be
    // active again and the next check would fail.
    Run("modifiers control\nkey e\nmodifiers none\nkey e\n"); // not a shortcut, then one
    EXPECT_FALSE(m_pViewer->Navigation().IsActive());
}

TEST_F(FrameTest, EdgesShowInTheFrameWhenSwitchedOn) {
    FrameImage plain = Shot();
    Run("command edges\n");
    FrameImage edged = Shot();
    EXPECT_TRUE(m_pViewer->Edges());
    int iDiffering = 0;
    // Counts over the 80 by 80 pixels around the view's centre, where the box is. Asking for just
    // over 20 changed pixels out of 6400 keeps the test independent of how exactly the lines are
    // drawn.
    for (INT y = 110; y < 190; ++y)
        for (INT x = 160; x < 240; ++x)
            iDiffering += (plain.At(x, y) & kRgb) != (edged.At(x, y) & kRgb);
    EXPECT_GT(iDiffering, 20);
}

// The file dialog that has the focus, its fields and list, driven as a user would.
class FileDialogDriver {
public:
    explicit FileDialogDriver(HeadlessBackend& screen) : m_screen(screen) {}
    // Found anew from the focus at each call, so no handle outlives its dialog. The helpers
    // therefore work only while the dialog is open and has the focus.
    static HWND Dialog() { return GetAncestor(GetFocus(), GA_ROOT); }
    static std::string Text(INT iId) {
        char sz[1024] = {};
        GetDlgItemTextA(Dialog(), iId, sz, sizeof sz);
        return sz;
    }
    static std::string FolderShown() {
        HWND hCombo = GetDlgItem(Dialog(), kFileDialogFolderChoice);
        char sz[1024] = {};
        // The inner message asks which entry is selected, and the outer one fetches that entry's
        // text.
        SendMessageA(hCombo, CB_GETLBTEXT, WPARAM(SendMessageA(hCombo, CB_GETCURSEL, 0, 0)),
                     reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    static std::vector<std::string> Rows() {
        HWND hList = GetDlgItem(Dialog(), kFileDialogList);
        std::vector<std::string> rows;
        for (LRESULT i = 0; i < SendMessageA(hList, LB_GETCOUNT, 0, 0); ++i) {
            char sz[512] = {};
            SendMessageA(hList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(sz));
            rows.push_back(sz);
        }
        return rows;
    }
    // Clicks into the name field, replaces its text and presses Enter.
    void Type(const std::string& strText) {
        RECT rc;
        GetWindowRect(GetDlgItem(Dialog(), kFileDialogName), &rc);
        m_screen.Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        // Ctrl+A and Delete clear the suggested name first. Control is released before the typing,
        // or the letters would arrive as shortcuts.
        m_screen.KeyDown(VK_CONTROL);
        m_screen.Key('A');
        m_screen.KeyUp(VK_CONTROL);
        m_screen.Key(VK_DELETE);
        m_screen.Text(strText);
        m_screen.Key(VK_RETURN);
    }

private:
    HeadlessBackend& m_screen;
};

// Open, Save Session, Restore Session and Save Screenshot ask through the file dialog,
// each starting in the folder used last; Cancel changes nothing.
TEST_F(FrameTest, TheFileCommandsGoThroughTheFileDialog) {
    std::filesystem::create_directory(m_dir.Path() / "models");
    std::string strFolder = (m_dir.Path() / "models").string();
    WriteBoxStl(strFolder + "/wide.stl", {0, 0, 0}, {3, 1, 1});
    FileDialogDriver dialog(Screen());
    // Holding the old scene keeps it alive, so a new scene cannot reuse its address and the
    // pointer comparisons below stay meaningful.
    std::shared_ptr<const host::Scene> pBefore = m_pViewer->Scene();
    // Queued before the command because OnCommand does not return until the dialog closes. The
    // callback runs inside the dialog's own message loop once that has nothing left to do. The
    // later steps of this test follow the same order.
    Screen().WhenIdle([&] { Screen().Key(VK_ESCAPE); });
    m_pViewer->OnCommand(ID_APP_OPEN);
    EXPECT_EQ(m_pViewer->Scene(), pBefore) << "Cancel opens nothing";

    std::vector<std::string> rows;
    std::string strTitle;
    // Two callbacks answer one dialog. Entering a folder name leaves it open, showing that folder,
    // and the second callback then reads the list and picks the file.
    Screen().WhenIdle([&] {
        char sz[64] = {};
        GetWindowTextA(dialog.Dialog(), sz, sizeof sz);
        strTitle = sz;
        dialog.Type(strFolder); // into the folder
    });
    Screen().WhenIdle([&] {
        rows = dialog.Rows();
        dialog.Type("wide.stl");
    });
    m_pViewer->OnCommand(ID_APP_OPEN);
    EXPECT_EQ(strTitle, "Open a model");
    EXPECT_THAT(rows, ElementsAre("[..]", "wide.stl"));
    EXPECT_NE(m_pViewer->Scene(), pBefore);
    EXPECT_EQ(m_pViewer->Scene()->MeshCount(), 1u);

    Camera saved = Cam();
    std::string strStart, strName;
    Screen().WhenIdle([&] {
        strStart = dialog.FolderShown();
        strName = dialog.Text(kFileDialogName);
        // Enter alone accepts the suggested name, so the session lands in the folder the dialog
        // started in.
        Screen().Key(VK_RETURN);
    });
    m_pViewer->OnCommand(ID_APP_SAVE_SESSION);
    EXPECT_EQ(strStart, strFolder) << "the folder of the model opened";
    EXPECT_EQ(strName, "view.gyrosession");
    EXPECT_TRUE(std::filesystem::exists(strFolder + "/view.gyrosession"));

    Screen().WhenIdle([&] {
        rows = dialog.Rows();
        dialog.Type("view.gyrosession");
    });
    // Moves the camera away from the saved view, so that the check after the restore cannot pass
    // by itself.
    Place({0, 0, 30}, {0, 0, 0});
    m_pViewer->OnCommand(ID_APP_RESTORE_SESSION);
    // The folder also holds wide.stl, so its absence from the rows shows the filter at work.
    EXPECT_THAT(rows, ElementsAre("[..]", "view.gyrosession")) << "sessions only";
    ExpectNear(Cam().eye, saved.eye, 1e-6, "the session's camera is back");

    Screen().WhenIdle([&] { dialog.Type("shot"); }); // the PNG extension is added
    m_pViewer->OnCommand(ID_APP_SCREENSHOT);
    EXPECT_TRUE(std::filesystem::exists(strFolder + "/shot.png"));
}

TEST_F(FrameTest, TheProgressBarStaysUntilTheWorkEndsAndEscapeAsksItToStop) {
    std::atomic<double> fraction{0.5};
    std::atomic<bool> bCancel{false};
    int iPolls = 0;
    // The last argument is polled until it returns true, which happens first on the sixth call.
    // With no key pressed, the cancel flag must stay false.
    ShowProgress(m_pViewer->Frame(), "Opening", fraction, bCancel, [&] { return ++iPolls > 5; });
    EXPECT_GT(iPolls, 5);
    EXPECT_FALSE(bCancel);

    // The dialog's bar shows the fraction; Escape or a click on Cancel asks the work to
    // stop and the dialog stays, saying so, until the work has.
    struct Case {
        const char* pszName;
        bool bClick;
    };
    for (const Case& c : {Case{"Escape", false}, Case{"click on Cancel", true}}) {
        SCOPED_TRACE(c.pszName);
        // The flag is still set from the previous round, and would otherwise count as a cancel
        // before this one begins.
        bCancel = false;
        HWND hDialog;
        LRESULT pos = -1;
        std::string strPrompt, strAfter;
        bool bSeen = false;
        // The first callback reads the dialog while the work is running and then cancels. The
        // prompt has to be copied before that, since cancelling replaces it.
        Screen().WhenIdle([&] {
            hDialog = GetAncestor(GetFocus(), GA_ROOT);
            pos = SendDlgItemMessageA(hDialog, 101, PBM_GETPOS, 0, 0);
            char sz[64] = {};
            GetDlgItemTextA(hDialog, 100, sz, sizeof sz);
            strPrompt = sz;
            RECT rc;
            GetWindowRect(GetDlgItem(hDialog, IDCANCEL), &rc);
            if (c.bClick)
                Screen().Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
            else
                Screen().Key(VK_ESCAPE);
        });
        // Runs once the cancel has been handled, so it sees the changed prompt. bSeen then lets
        // the work end.
        Screen().WhenIdle([&] {
            char sz[64] = {};
            GetDlgItemTextA(hDialog, 100, sz, sizeof sz);
            strAfter = sz;
            bSeen = true;
            Screen().Advance(100);
        });
        ShowProgress(m_pViewer->Frame(), "Opening", fraction, bCancel,
                     [&] { return bCancel && bSeen; });
        EXPECT_EQ(strPrompt, "Opening");
        EXPECT_EQ(pos, 500) << "half of the bar's 1000 steps";
        EXPECT_TRUE(bCancel);
        EXPECT_EQ(strAfter, "Cancelling...");
        EXPECT_FALSE(IsWindow(hDialog));
        EXPECT_TRUE(IsWindowEnabled(m_pViewer->Frame()));
    }
}

// A refusal comes in a message box with the error icon, over the frame; Enter closes it
// and the view has the keys again.
TEST_F(FrameTest, ARefusalIsAnErrorBoxOverTheFrame) {
    // Gives the view the focus beforehand, so that the last check can tell whether the box hands
    // it back.
    SetFocus(m_pViewer->View());
    HWND hBox;
    std::string strText;
    bool bOverFrame = false;
    Screen().WhenIdle([&] {
        hBox = GetAncestor(GetFocus(), GA_ROOT);
        char sz[128] = {};
        // The text of a standard message box is a static control with id -1, which is 0xFFFF in 16
        // bits.
        GetDlgItemTextA(hBox, 0xFFFF, sz, sizeof sz);
        strText = sz;
        // Has to be tested from inside the callback, because the frame is disabled only while the
        // box is open.
        bOverFrame =
            GetWindow(hBox, GW_OWNER) == m_pViewer->Frame() && !IsWindowEnabled(m_pViewer->Frame());
        Screen().Key(VK_RETURN);
    });
    ShowMessage(m_pViewer->Frame(), "Cannot open that.\nThe model shown is kept.");
    EXPECT_EQ(strText, "Cannot open that.\nThe model shown is kept.");
    EXPECT_TRUE(bOverFrame);
    EXPECT_FALSE(IsWindow(hBox));
    EXPECT_EQ(GetFocus(), m_pViewer->View());
}

// Built on ViewerTest and not FrameTest, so nothing has started a viewer before the test body and
// its registry is still unregistered.
class RegistrationTest : public ViewerTest {};

TEST_F(RegistrationTest, AnUnregisteredComponentIsRegisteredAndSaidSoOnce) {
    Start();
    ASSERT_EQ(m_pViewer->Messages().size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(m_pViewer->Messages()[0].rfind("Registered the navigation component ", 0), 0u);
    EXPECT_EQ(GetWindowTextLengthA(m_pViewer->StatusBar()) > 0, true);
    // Taken down in the fixture's order, users first. The temporary folder and its registry file
    // stay, so the next Start finds the registration made by the first.
    m_pRunner.reset();
    m_pViewer.reset();
    m_pDisplay.reset();
    Start();
    EXPECT_TRUE(m_pViewer->Messages().empty());

    // A registration whose file has gone (a build folder moved or removed) is renewed.
    m_pRunner.reset();
    m_pViewer.reset();
    m_pDisplay.reset();
    // A null value name addresses the key's default value, which holds the path of the component's
    // file. The new path names a file that does not exist, so the next Start has to register again
    // and say so.
    ASSERT_TRUE(regkeys::SetString("CLSID\\" + GuidToString(CLSID_Gyrospect) + "\\InprocServer32",
                                   nullptr, m_dir.File("gone/Gyrospect.dll")));
    Start();
    ASSERT_EQ(m_pViewer->Messages().size(), 1u);
    EXPECT_EQ(m_pViewer->Messages()[0].rfind("Registered the navigation component ", 0), 0u);
}

} // namespace
} // namespace gyro::test
