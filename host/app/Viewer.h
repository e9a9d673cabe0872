// The viewer gyroview: one frame window with its menus, toolbar and status bar, one 3D
// view with the navigation component attached, the scene, the frames and the
// commands, files and sessions. Everything runs on the UI thread.
#pragma once

#include "Display.h"
#include "FrameWindow.h"
#include "NavigationView.h"
#include "Popups.h"
#include "SessionFile.h"
#include "host/viewer/SpaceMouse.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gyro::app {

struct ViewerOptions {
    SIZE viewSize{1280, 720};
    std::string strModel; // empty: the built-in scene
    // Listens to a 3D mouse when the daemon runs (never in headless runs).
    bool bSpaceMouse = false;
};

// The field tag of the navigation mode's data in the viewer's session files.
inline constexpr INT kSessionFieldTag = 1;

class Viewer final : public WindowEvents {
public:
    // Windows, scene, navigation object and the first camera; the frame is shown and the
    // first frame requested. Null with the reason in strError. A model that cannot be
    // read fails a headless start; in a window the built-in scene is shown instead and
    // the reason is said (stderr, status bar and, once the window runs, a message box).
    // A view too large for the screen is made smaller, and that is said too.
    static std::unique_ptr<Viewer> Create(Display& display, const ViewerOptions& options,
                                          std::string& strError);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    HWND Frame() const { return m_pWindow->Frame(); }
    HWND View() const { return m_pWindow->View(); }
    HWND Toolbar() const { return m_pWindow->Toolbar(); }
    HWND StatusBar() const { return m_pWindow->StatusBar(); }
    FrameWindow& Window() { return *m_pWindow; }
    NavigationView& Navigation() { return *m_pNav; }
    host::ViewState& State() { return *m_pState; }
    host::Camera Camera() const { return m_pState->ViewCamera(); }
    std::shared_ptr<const host::Scene> Scene() const { return m_pState->GetScene(); }

    // What the viewer told the user (notices and refusals), in order.
    const std::vector<std::string>& Messages() const { return m_messages; }

    bool OpenModel(const std::string& strPath, bool bKeepCamera);
    bool SaveSession(const std::string& strPath);
    // A damaged or foreign file is refused with a message and changes nothing.
    bool RestoreSession(const std::string& strPath);
    // The 3D view, drawn now if a frame is due; as a PNG file.
    bool ReadFrame(host::FrameImage& image);
    bool SaveFrame(const std::string& strPath);
    // The whole frame window as the screen shows it.
    bool SaveWindow(const std::string& strPath);
    bool SaveCamera(const std::string& strPath);
    // Draws the frame that was asked for, if one was.
    void DrawPendingFrame();
    int FramesDrawn() const { return m_iFramesDrawn; }

    bool Edges() const { return m_bEdges; }

    // Chooses from the context menu instead of showing it (scripts): given the
    // enabled commands offered (0 for a separator), returns the one to run or 0.
    using ContextChooser = std::function<UINT(const std::vector<UINT>& commands)>;
    void SetContextChooser(ContextChooser fnChoose) { m_fnChooseContext = std::move(fnChoose); }

    // WindowEvents
    void OnCommand(UINT uId) override;
    void OnInitMenuPopup(HMENU hMenu) override;
    void OnMenuSelect(UINT uId, UINT uFlags) override;
    UINT ToolbarButtonState(UINT uId, UINT uState) override;
    void OnTick() override;
    void OnClose() override;
    void OnPosted(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnViewSize(SIZE size) override;
    void OnViewPaint(HDC hdc) override;
    void OnViewMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnViewKey(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnViewSetCursor() override;

private:
    static constexpr const char* kReady = "Ready";

    struct ItemState {
        bool bEnabled = true;
        bool bChecked = false;
    };

    Viewer(Display& display, const ViewerOptions& options);
    bool Start(std::string& strError);
    void SayIfTheViewDoesNotFit(SIZE got);
    void PlaceFirstCamera();
    void BuildMenus();
    void BuildToolbar();
    // strModel names the model's file; empty for the built-in scene.
    void SetScene(std::shared_ptr<const host::Scene> pScene, const std::string& strModel);
    void RequestFrame();
    void DrawFrame();
    void UpdatePaintedFrame();
    void Say(const std::string& strMessage);
    void Refuse(const std::string& strMessage);
    std::string StatusText() const;
    void ForgetOldError();
    void ShowWait();
    void UpdateToolbar();

    ItemState StateOf(UINT uId) const;
    void RunAppCommand(UINT uId);
    void AskAndOpen();
    void AskAndSaveSession();
    void AskAndRestoreSession();
    SessionData CurrentSession() const;
    bool ApplySession(const SessionData& session, std::string& strError);
    bool RestoreModesField(const SessionData& session);
    void AskAndSaveScreenshot();
    void ToggleExamine();
    void PickRotationCenter();
    UINT WaitingCommand() const;
    void RunInactiveCommand(UINT uId);
    std::string PromptOf(UINT uId) const;

    bool HandleShortcut(WPARAM wVirtualKey);
    void DefaultMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void ShowContextMenu(POINT ptClient);
    void TrackCapture(UINT uMsg, WPARAM wParam);
    void RestoreModeAfterCenterPick();
    void ForgetCenterPickIfModeChanged();

    Display& m_display;
    ViewerOptions m_options;
    ComponentLoader m_loader;
    std::shared_ptr<host::ViewState> m_pState = std::make_shared<host::ViewState>();
    std::unique_ptr<FrameWindow> m_pWindow;
    std::unique_ptr<ViewPresenter> m_pPresenter;
    std::unique_ptr<NavigationView> m_pNav;
    host::SpaceMouse m_spaceMouse;
    std::vector<std::string> m_messages;
    ContextChooser m_fnChooseContext;
    HBITMAP m_hFrameBitmap;
    bool m_bFrameWanted = false;
    int m_iFramesDrawn = 0;
    bool m_bEdges = false;
    bool m_bKeepCamera = false;
    std::optional<UINT> m_modeBeforeCenterPick;
    std::string m_strLastDir;
    // What the status bar was last given for a wait and for an error.
    std::string m_strWaitShown;
    std::string m_strErrorShown;
    std::string m_strStartRefusal;
};

} // namespace gyro::app
