// Models, sessions, screenshots and the camera as text.
#include "FileChoice.h"
#include "FramePng.h"
#include "OutputFile.h"
#include "SessionFile.h"
#include "Viewer.h"
#include "host/scene/IsolatedImport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>

namespace gyro::app {

// The model is read on another thread; in a window a progress bar shows once reading
// takes longer than half a second, and it can be cancelled.
bool Viewer::OpenModel(const std::string& strPath, bool bKeepCamera) {
    m_pWindow->SetStatusText("Opening " + strPath + "...");
    std::atomic<double> fraction{0};
    std::atomic<bool> bCancel{false};
    host::ImportOptions options;
    options.progress = [&fraction](double f, host::ImportPhase) { fraction.store(f); };
    options.pCancel = &bCancel;
    // Picking works as soon as the model shows, and a cancel reaches the trees too.
    options.bBuildPicking = true;
    std::future<host::ImportResult> reading = std::async(std::launch::async, [&strPath, &options] {
        return host::ImportIsolated(strPath, options);
    });
    auto isDone = [&reading] {
        return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    if (!m_display.IsHeadless() &&
        reading.wait_for(std::chrono::milliseconds(500)) != std::future_status::ready)
        ShowProgress(Frame(), "Opening " + strPath, fraction, bCancel, isDone);
    host::ImportResult result = reading.get();
    if (result.cancelled) {
        m_pWindow->SetStatusText("Opening " + strPath + " was cancelled");
        return false;
    }
    if (!result) {
        Refuse(result.Message());
        return false;
    }
    SetScene(std::make_shared<host::Scene>(std::move(*result.scene)), strPath);
    if (!bKeepCamera)
        m_pNav->Command(ID_FIT_ALL);
    m_pWindow->SetStatusText("Opened " + strPath);
    return true;
}

SessionData Viewer::CurrentSession() const {
    SessionData session;
    session.camera = m_pState->ViewCamera();
    session.bEdges = m_bEdges;
    session.bLayoutMode = m_pState->IsLayoutMode();
    session.bImmersiveMode = m_pState->IsImmersiveMode();
    session.uNavMode = m_pNav->NavMode();
    session.bModeActive = m_pNav->IsActive();
    session.iFieldTag = kSessionFieldTag;
    session.componentStream = m_pNav->SessionStream(kSessionFieldTag);
    return session;
}

bool Viewer::SaveSession(const std::string& strPath) {
    std::string strError;
    if (!WriteSessionFile(strPath, CurrentSession(), strError)) {
        Refuse(strError);
        return false;
    }
    m_pWindow->SetStatusText("Saved the session in " + strPath);
    return true;
}

// The file is checked whole before anything changes, its camera by the engine's own
// rule. Only the mode can still pass over its field, which shows once it has read it:
// then the session the view had is applied again, so a refused file changes nothing.
bool Viewer::RestoreSession(const std::string& strPath) {
    std::string strError;
    std::optional<SessionData> session = ReadSessionFile(strPath, strError);
    if (session) {
        SessionData before = CurrentSession();
        if (!ApplySession(*session, strError)) {
            std::string strIgnored;
            ApplySession(before, strIgnored);
            session.reset();
        }
    }
    if (!session) {
        Refuse("Session not restored: " + strError);
        return false;
    }
    m_pWindow->SetStatusText("Restored the session from " + strPath);
    return true;
}

// The mode's settings first: switching its up-vector lock on may turn the camera, and
// the session's camera is the one to end with. What is as the session has it already is
// left alone, so applying the view's own session again disturbs nothing (a picked
// centre of rotation, a command waiting for a click).
bool Viewer::ApplySession(const SessionData& session, std::string& strError) {
    if (!RestoreModesField(session)) {
        strError = "the navigation settings it holds are not this mode's";
        return false;
    }
    m_bEdges = session.bEdges;
    m_pState->SetLayoutMode(session.bLayoutMode);
    m_pState->SetImmersiveMode(session.bImmersiveMode);
    if (m_pNav->IsActive() != session.bModeActive)
        m_pNav->SetActive(session.bModeActive);
    if (m_pNav->NavMode() != session.uNavMode)
        m_pNav->SetNavMode(session.uNavMode);
    ForgetCenterPickIfModeChanged();
    host::Camera camera = session.camera;
    camera.aspect = m_pState->ViewCamera().aspect;
    if (!(m_pState->ViewCamera() == camera))
        m_pState->SetCamera(camera);
    UpdateToolbar();
    if (!(m_pState->ViewCamera() == camera)) {
        strError = "the view it holds is not usable";
        return false;
    }
    return true;
}

// The mode reads its field whole, whatever its length word says: a field of another
// length than the one it writes is not given to it, as it would be cut short or lend
// the mode the bytes after it. A field the mode took reads back the same; one it passed
// over (another version) changed nothing.
bool Viewer::RestoreModesField(const SessionData& session) {
    auto tag = static_cast<std::uint32_t>(session.iFieldTag);
    std::optional<std::span<const BYTE>> field = FindField(session.componentStream, tag);
    std::vector<BYTE> written = m_pNav->SessionStream(session.iFieldTag);
    std::optional<std::span<const BYTE>> own = FindField(written, tag);
    if (!field || !own || own->size() != field->size())
        return false;
    m_pNav->RestoreSessionStream(session.componentStream, session.iFieldTag);
    written = m_pNav->SessionStream(session.iFieldTag);
    own = FindField(written, tag);
    return own && std::ranges::equal(*own, *field);
}

bool Viewer::ReadFrame(host::FrameImage& image) {
    if (m_bFrameWanted || m_iFramesDrawn == 0)
        DrawFrame();
    return m_pPresenter && m_pPresenter->Read(image);
}

bool Viewer::SaveFrame(const std::string& strPath) {
    host::FrameImage image;
    std::string strError;
    if (!ReadFrame(image) || !WriteFramePng(image, strPath, strError)) {
        Refuse(strError.empty() ? "cannot read the frame back" : strError);
        return false;
    }
    return true;
}

bool Viewer::SaveWindow(const std::string& strPath) {
    DrawPendingFrame();
    UpdateWindow(Frame());
    std::string strError;
    if (!m_display.SaveWindowPng(Frame(), strPath, strError)) {
        Refuse(strError.empty() ? "cannot read the window back" : strError);
        return false;
    }
    return true;
}

bool Viewer::SaveCamera(const std::string& strPath) {
    host::Camera c = m_pState->ViewCamera();
    OutputFile file(strPath);
    if (std::FILE* pFile = file.Open()) {
        bool bOk = std::fprintf(pFile, "eye %.17g %.17g %.17g\n", c.eye.x, c.eye.y, c.eye.z) > 0 &&
                   std::fprintf(pFile, "target %.17g %.17g %.17g\n", c.target.x, c.target.y,
                                c.target.z) > 0 &&
                   std::fprintf(pFile, "up %.17g %.17g %.17g\n", c.up.x, c.up.y, c.up.z) > 0 &&
                   std::fprintf(pFile, "fov %.17g\n", c.fovYDegrees) > 0 &&
                   std::fprintf(pFile, "distance %.17g\n", c.Distance()) > 0;
        if (!bOk)
            file.Failed();
    }
    if (!file.Commit()) {
        Refuse(file.Error());
        return false;
    }
    return true;
}

namespace {

// The dialog starts in the folder used last, which the choice then becomes.
std::optional<std::string> AskInLastFolder(HWND hOwner, const FileQuestion& question,
                                           std::string& strLastDir) {
    std::optional<std::string> path = AskForFile(hOwner, question, strLastDir);
    if (path)
        strLastDir = path->substr(0, path->find_last_of('/') + 1);
    return path;
}

} // namespace

void Viewer::AskAndOpen() {
    if (std::optional<std::string> path =
            AskInLastFolder(Frame(), {"Open a model", FileKind::kModel, false, ""}, m_strLastDir))
        OpenModel(*path, m_bKeepCamera);
}

void Viewer::AskAndSaveSession() {
    if (std::optional<std::string> path = AskInLastFolder(
            Frame(), {"Save the session", FileKind::kSession, true, "view.gyrosession"},
            m_strLastDir))
        SaveSession(*path);
}

void Viewer::AskAndRestoreSession() {
    if (std::optional<std::string> path = AskInLastFolder(
            Frame(), {"Restore a session", FileKind::kSession, false, ""}, m_strLastDir))
        RestoreSession(*path);
}

void Viewer::AskAndSaveScreenshot() {
    if (std::optional<std::string> path = AskInLastFolder(
            Frame(), {"Save the 3D view as PNG", FileKind::kPicture, true, "view.png"},
            m_strLastDir)) {
        if (SaveFrame(*path))
            m_pWindow->SetStatusText("Saved " + *path);
    }
}

} // namespace gyro::app
