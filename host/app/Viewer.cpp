/*
 * Runs the viewer: it ties the frame window, the view state, the navigation component and the
 * presenter together. Start builds the window, the presenter and the component in that order while
 * the model loads on another thread, then shows the window with its first frame drawn. Mouse and
 * key messages go to the component first, and the viewer's own handling follows. A change sets
 * m_bFrameWanted through RequestFrame, and OnTick or DrawPendingFrame draws later. Handlers check
 * m_pNav or m_pPresenter because the window exists before both and outlives them.
 */
#include "Viewer.h"

#include "AppCommands.h"
#include "Shortcuts.h"
#include "host/engine/ViewMapping.h"
#include "host/scene/BuiltInScene.h"
#include "host/scene/IsolatedImport.h"
#include "platform/gfx/Surface.h"

#include <cstdio>
#include <future>
#include <string>

namespace gyro::app {

namespace {

// Posted to the frame: make the mode active, then give it the command in wParam.
constexpr UINT WM_APP_ACTIVATE_FOR = FrameWindow::kFirstPostedMessage + 1;
// Posted to the frame: show the refusal of the model given at start in a message box,
// over the window that is already on the screen.
constexpr UINT WM_APP_SHOW_START_REFUSAL = FrameWindow::kFirstPostedMessage + 2;

// The state and the component's ticks both use this clock, so their times can be compared. It
// counts from system start: 2500 ms gives 2.5.
double ClockSeconds() {
    return static_cast<double>(GetTickCount64()) / 1000.0;
}

} // namespace

Viewer::Viewer(Display& display, const ViewerOptions& options)
    : m_display(display), m_options(options) {}

std::unique_ptr<Viewer> Viewer::Create(Display& display, const ViewerOptions& options,
                                       std::string& strError) {
    std::unique_ptr<Viewer> pViewer(new Viewer(display, options));
    if (!pViewer->Start(strError))
        return nullptr;
    return pViewer;
}

Viewer::~Viewer() {
    m_pNav.reset();
    // The presenter may be attached to the window's OpenGL view, so it must go before the window.
    m_pPresenter.reset();
    m_pWindow.reset();
    if (m_hFrameBitmap)
        DeleteObject(m_hFrameBitmap);
}

bool Viewer::Start(std::string& strError) {
    // The model is read while the windows, the OpenGL view and the component start.
    std::future<host::ImportResult> scene =
        std::async(std::launch::async, [strModel = m_options.strModel] {
            if (strModel.empty())
                return host::ImportResult{host::MakeBuiltInScene(), "", false};
            return host::ImportIsolated(strModel);
        });
    // The early returns before scene.get() still wait for the import to end, since a future from
    // std::async blocks in its destructor.
    m_pWindow = std::make_unique<FrameWindow>(*this, "Gyroview", m_options.viewSize);
    if (!m_pWindow->IsCreated()) {
        strError = "cannot create the viewer's window";
        return false;
    }
    m_pState->SetWindow(View());
    m_pState->SetViewportSize(m_pWindow->ViewSize());
    m_pState->SetClock(ClockSeconds);
    m_pState->SetFrameRequest([this] { RequestFrame(); });
    m_pState->SetTickRequest([this] { m_pWindow->SetTicking(true); });
    m_pPresenter = m_display.CreatePresenter(Frame(), m_pWindow->ViewRectInFrame(), strError);
    if (!m_pPresenter)
        return false;
    m_pNav = NavigationView::Create(m_loader, m_pState, strError);
    if (!m_pNav)
        return false;
    // Posting lets the component's call return first; the mode change and its command then run
    // from the message loop, in OnPosted.
    m_pNav->Manager().SetActivateRequest(
        [this](UINT uId, ULONG) { PostMessageA(Frame(), WM_APP_ACTIVATE_FOR, uId, 0); });
    if (!m_loader.RegistrationNotice().empty())
        Say(m_loader.RegistrationNotice());
    BuildMenus();
    BuildToolbar();
    // The menu bar took its room from the view.
    SayIfTheViewDoesNotFit(m_pWindow->SetViewSize(m_options.viewSize));
    host::ImportResult result = scene.get();
    std::string strRefusal;
    if (!result) {
        // A headless run stops; a person who started the viewer gets its window with
        // the built-in scene and the reason.
        if (m_display.IsHeadless()) {
            strError = result.Message();
            return false;
        }
        strRefusal = result.error + "; showing the built-in scene" +
                     (result.detail.empty() ? "" : "\n" + result.detail);
        result = host::ImportResult{host::MakeBuiltInScene(), "", false};
    }
    // A refused model leaves the document name empty, so the built-in scene is not shown under
    // that file's name.
    SetScene(std::make_shared<host::Scene>(std::move(*result.scene)),
             strRefusal.empty() ? m_options.strModel : std::string());
    PlaceFirstCamera();
    // A 3D mouse is polled at every tick.
    if (m_options.bSpaceMouse && m_spaceMouse.Open())
        m_pWindow->SetTicking(true);
    // The window goes on the screen whole: its first frame is drawn before it shows.
    DrawFrame();
    ShowWindow(Frame(), SW_SHOW);
    SetFocus(View());
    if (!strRefusal.empty()) {
        Say(strRefusal);
        // Kept for OnPosted, which shows it once the message loop runs; a message box here would
        // hold up Start until it was closed.
        m_strStartRefusal = strRefusal;
        PostMessageA(Frame(), WM_APP_SHOW_START_REFUSAL, 0, 0);
    }
    if (m_messages.empty())
        m_pWindow->SetStatusText("Ready");
    return true;
}

// The frame stays on the screen: a view asked larger than fits is made smaller.
void Viewer::SayIfTheViewDoesNotFit(SIZE got) {
    SIZE wanted = m_options.viewSize;
    if (got == wanted)
        return;
    auto text = [](SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); };
    Say("The view is " + text(got) + ": " + text(wanted) + " does not fit the screen");
}

// A view from the front, a little from the right and above, fitted to the scene.
void Viewer::PlaceFirstCamera() {
    host::Camera camera = m_pState->ViewCamera();
    camera.target = {};
    // Normalised, the eye lies at about (0.45, 0.37, 0.82), one unit from the target, which sets
    // the viewing direction. FitAll works on the scene in the state, so SetScene has to come
    // before this method.
    camera.eye = host::Normalize(host::Vec3d{0.55, 0.45, 1.0});
    camera.up = {0, 1, 0};
    m_pState->SetCamera(camera);
    m_pState->FitAll();
}

void Viewer::SetScene(std::shared_ptr<const host::Scene> pScene, const std::string& strModel) {
    // The raw pointer must be taken before the move below, which empties pScene.
    if (m_pPresenter)
        m_pPresenter->SetScene(pScene.get());
    m_pState->SetScene(std::move(pScene));
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole name stays;
    // "/models/gear.obj" gives "gear.obj".
    m_pWindow->SetDocumentName(strModel.substr(strModel.find_last_of('/') + 1));
}

void Viewer::Say(const std::string& strMessage) {
    std::fprintf(stderr, "gyroview: %s\n", strMessage.c_str());
    m_messages.push_back(strMessage);
    // The status bar has room for the first line; a second one holds details.
    m_pWindow->SetStatusText(strMessage.substr(0, strMessage.find('\n')));
}

void Viewer::Refuse(const std::string& strMessage) {
    Say(strMessage);
    m_strErrorShown = strMessage;
    // Headless there is nobody to close a modal box, so the message goes to stderr and the status
    // bar alone.
    if (!m_display.IsHeadless())
        ShowMessage(Frame(), strMessage);
}

std::string Viewer::StatusText() const {
    char szText[512] = {};
    GetWindowTextA(StatusBar(), szText, sizeof(szText));
    return szText;
}

// Once the user does something else, an error from before is no longer news.
void Viewer::ForgetOldError() {
    if (!m_strErrorShown.empty() && StatusText() == m_strErrorShown)
        m_pWindow->SetStatusText(kReady);
    m_strErrorShown.clear();
}

// Frames ---------------------------------------------------------------------------------

void Viewer::RequestFrame() {
    m_bFrameWanted = true;
    // Frames are drawn at ticks; headless runs draw only the frames that are looked at.
    if (m_pWindow && !m_display.IsHeadless())
        m_pWindow->SetTicking(true);
}

void Viewer::DrawPendingFrame() {
    if (m_bFrameWanted)
        DrawFrame();
}

void Viewer::DrawFrame() {
    if (!m_pPresenter)
        return;
    // Cleared before drawing, so a request that arrives during the draw stays pending for the next
    // tick.
    m_bFrameWanted = false;
    host::RenderStyle style = m_pPresenter->Style();
    style.bEdges = m_bEdges;
    m_pPresenter->SetStyle(style);
    host::NavEngine* pEngine = m_pState->Engine();
    m_pPresenter->Draw(m_pState->ViewCamera(), pEngine ? pEngine->Overlay() : host::OverlayState{});
    ++m_iFramesDrawn;
    UpdatePaintedFrame();
}

// Headless, the view window shows the frame with its 2D pixels.
void Viewer::UpdatePaintedFrame() {
    const host::FrameImage* pImage = m_pPresenter->PaintedFrame();
    if (!pImage || pImage->cx <= 0)
        return;
    BITMAP bm{};
    if (!m_hFrameBitmap || !GetObjectA(m_hFrameBitmap, sizeof(bm), &bm) ||
        bm.bmWidth != pImage->cx || bm.bmHeight != pImage->cy) {
        if (m_hFrameBitmap)
            DeleteObject(m_hFrameBitmap);
        m_hFrameBitmap = CreateBitmap(pImage->cx, pImage->cy, 1, 32, nullptr);
    }
    gfx::Surface* pSurface = gfx::GetBitmapSurface(m_hFrameBitmap);
    if (!pSurface)
        return;
    // Rows are copied one by one because the surface hands out its own row addresses, while the
    // source is packed: at 800 pixels wide, row 2 starts at pixel 1600. The mask clears the top
    // byte.
    for (INT y = 0; y < pImage->cy; ++y) {
        gfx::Pixel* pRow = pSurface->Row(y);
        const std::uint32_t* pSource =
            pImage->pixels.data() + static_cast<std::size_t>(y) * pImage->cx;
        for (INT x = 0; x < pImage->cx; ++x)
            pRow[x] = pSource[x] & 0x00FFFFFFu;
    }
    InvalidateRect(View(), nullptr, FALSE);
}

void Viewer::OnViewPaint(HDC hdc) {
    RECT rc;
    GetClientRect(View(), &rc);
    // When the presenter draws into the window itself no bitmap is ever made, so a paint fills
    // black and asks for a new frame.
    if (!m_hFrameBitmap) {
        FillSolidRect(hdc, &rc, RGB(0, 0, 0));
        if (!m_display.IsHeadless())
            RequestFrame();
        return;
    }
    HDC hdcBitmap = CreateCompatibleDC(hdc);
    HBITMAP hOld = SelectObject(hdcBitmap, m_hFrameBitmap);
    BitBlt(hdc, 0, 0, rc.right, rc.bottom, hdcBitmap, 0, 0, SRCCOPY);
    // The old bitmap goes back in before DeleteDC, so that m_hFrameBitmap is no longer selected
    // and can be deleted when the size changes.
    SelectObject(hdcBitmap, hOld);
    DeleteDC(hdcBitmap);
}

void Viewer::OnTick() {
    if (!m_pNav)
        return;
    // The component and the 3D mouse get their turn before the flag is read, so a frame they
    // request is drawn in this same tick.
    m_pNav->Tick(ClockSeconds());
    for (const host::SensorEventData& event : m_spaceMouse.Poll())
        m_pNav->ForwardSensor(event);
    bool bDrawing = m_bFrameWanted && !m_display.IsHeadless();
    if (bDrawing)
        DrawFrame();
    host::NavEngine* pEngine = m_pState->Engine();
    bool bEngineBusy = pEngine && pEngine->NeedsTicks();
    // A drawn frame keeps the ticks on for one more round. They stop after a tick with nothing
    // drawn, an idle engine and no 3D mouse; RequestFrame starts them again.
    m_pWindow->SetTicking(bDrawing || bEngineBusy || m_spaceMouse.IsOpen());
}

void Viewer::OnViewSize(SIZE size) {
    if (!m_pNav || !m_pPresenter || size.cx <= 0 || size.cy <= 0)
        return;
    std::string strError;
    if (!m_pPresenter->Place(m_pWindow->ViewRectInFrame(), strError))
        Say(strError);
    m_pNav->Resize(size);
    RequestFrame();
}

void Viewer::OnClose() {
    // The view's GPU objects go while the window's OpenGL context, which goes with the
    // window, still exists; no frame is drawn after this.
    m_pPresenter.reset();
    DestroyWindow(Frame());
}

void Viewer::OnPosted(UINT uMsg, WPARAM wParam, LPARAM) {
    if (uMsg == WM_APP_ACTIVATE_FOR)
        RunInactiveCommand(static_cast<UINT>(wParam));
    else if (uMsg == WM_APP_SHOW_START_REFUSAL)
        ShowMessage(Frame(), m_strStartRefusal);
}

// Input ----------------------------------------------------------------------------------

void Viewer::OnViewMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!m_pNav)
        return;
    TrackCapture(uMsg, wParam);
    LPARAM lClient = lParam;
    // Windows gives the wheel position in screen coordinates and the other mouse messages in
    // client coordinates; the component gets client coordinates for both.
    if (uMsg == WM_MOUSEWHEEL) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(View(), &pt);
        lClient = MAKELPARAM(pt.x, pt.y);
    }
    bool bPress = uMsg == WM_LBUTTONDOWN || uMsg == WM_MBUTTONDOWN || uMsg == WM_RBUTTONDOWN;
    // Done before forwarding, so that an error caused by this very input is not cleared.
    if (bPress || uMsg == WM_MOUSEWHEEL)
        ForgetOldError();
    bool bConsumed = m_pNav->ForwardMouse(uMsg, wParam, lClient);
    if (uMsg != WM_MOUSEMOVE) {
        UpdateToolbar();
        RestoreModeAfterCenterPick();
        ShowWait();
    }
    if (!bConsumed)
        DefaultMouse(uMsg, wParam, lClient);
}

void Viewer::TrackCapture(UINT uMsg, WPARAM wParam) {
    // On a release, wParam holds the buttons still down. With left and right pressed, letting go
    // of left leaves MK_RBUTTON set, so the capture lasts until right is released too, and a drag
    // that leaves the view keeps its messages.
    constexpr WPARAM kButtons = MK_LBUTTON | MK_MBUTTON | MK_RBUTTON;
    bool bPress = uMsg == WM_LBUTTONDOWN || uMsg == WM_MBUTTONDOWN || uMsg == WM_RBUTTONDOWN;
    bool bRelease = uMsg == WM_LBUTTONUP || uMsg == WM_MBUTTONUP || uMsg == WM_RBUTTONUP;
    if (bPress) {
        SetFocus(View());
        SetCapture(View());
    } else if (bRelease && (wParam & kButtons) == 0 && GetCapture() == View()) {
        ReleaseCapture();
    }
}

void Viewer::DefaultMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (uMsg == WM_MOUSEWHEEL) {
        host::NavEngine* pEngine = m_pState->Engine();
        // A delta of 240 is 2 notches and zooms by 0.4; -120 gives -0.2. Dividing in double keeps
        // the small steps of a fine wheel: 30 is 0.25 notch, not 0.
        double dNotches = static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        constexpr double kZoomPerNotch = 0.2;
        if (pEngine)
            pEngine->ZoomAtPixel(pt.x, pt.y, dNotches * kZoomPerNotch);
    } else if (uMsg == WM_RBUTTONUP && (wParam & (MK_LBUTTON | MK_MBUTTON)) == 0) {
        ShowContextMenu(pt);
    }
}

void Viewer::ShowContextMenu(POINT ptClient) {
    host::Camera camera = m_pState->ViewCamera();
    // The ray under the pointer decides the menu: a hit on the scene gives the object menu, a miss
    // the view menu.
    host::Ray ray = host::ViewRay(
        camera, host::PixelToView(ptClient.x, ptClient.y, m_pState->ViewportPixels()));
    host::ContextMenuKind kind =
        m_pState->Pick(ray) ? host::ContextMenuKind::Object : host::ContextMenuKind::View;
    std::vector<host::ContextMenuEntry> items = m_pNav->Manager().ContextItems(kind);
    if (items.empty())
        return;
    // When set, the chooser stands in for the pop-up and gets the separators and the enabled
    // commands; 0 means no choice.
    if (m_fnChooseContext) {
        std::vector<UINT> commands;
        for (const host::ContextMenuEntry& item : items)
            if (item.IsSeparator() || StateOf(item.uCommandId).bEnabled)
                commands.push_back(item.uCommandId);
        if (UINT uChoice = m_fnChooseContext(commands))
            OnCommand(uChoice);
        return;
    }
    HMENU hMenu = CreatePopupMenu();
    for (const host::ContextMenuEntry& item : items) {
        UINT uFlags = item.IsSeparator()                  ? MF_SEPARATOR
                      : StateOf(item.uCommandId).bEnabled ? MF_STRING
                                                          : MF_STRING | MF_GRAYED;
        // The temporary string lives to the end of the call, and AppendMenuA copies the text, so
        // c_str() is valid long enough.
        AppendMenuA(hMenu, uFlags, item.uCommandId,
                    item.IsSeparator()
                        ? nullptr
                        : MenuTextWithShortcut(item.strText, item.uCommandId).c_str());
    }
    POINT ptScreen = ptClient;
    ClientToScreen(View(), &ptScreen);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, rather
    // than send WM_COMMAND.
    UINT uChoice = static_cast<UINT>(TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                    ptScreen.x, ptScreen.y, 0, Frame(), nullptr));
    DestroyMenu(hMenu);
    if (uChoice)
        OnCommand(uChoice);
}

void Viewer::OnViewKey(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!m_pNav)
        return;
    m_pNav->ForwardKey(uMsg, wParam, lParam);
    // The component gets the other key messages too; a shortcut acts on the press alone, or the
    // release would run it again.
    if (uMsg == WM_KEYDOWN)
        HandleShortcut(wParam);
}

bool Viewer::OnViewSetCursor() {
    HCURSOR hCursor = m_pState->ViewCursor();
    if (!hCursor)
        return false;
    SetCursor(hCursor);
    return true;
}

} // namespace gyro::app
