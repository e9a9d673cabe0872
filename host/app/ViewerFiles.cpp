// Models, sessions, screenshots and the camera as text.
#include "FramePng.h"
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
    options.progress = [&fraction](double f) { fraction.store(f); };
    options.pCancel = &bCancel;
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
        Refuse(result.error);
        return false;
    }
    SetScene(std::make_shared<host::Scene>(std::move(*result.scene)), strPath);
    if (!bKeepCamera)
        m_pNav->Command(ID_FIT_ALL);
    m_pWindow->SetStatusText("Opened " + strPath);
    return true;
}

bool Viewer::SaveSession(const std::string& strPath) {
    SessionData session;
    session.camera = m_pState->ViewCamera();
    session.bEdges = m_bEdges;
    session.bLayoutMode = m_pState->IsLayoutMode();
    session.bImmersiveMode = m_pState->IsImmersiveMode();
    session.uNavMode = m_pNav->NavMode();
    session.bModeActive = m_pNav->IsActive();
    session.iFieldTag = kSessionFieldTag;
    session.componentStream = m_pNav->SessionStream(kSessionFieldTag);
    std::string strError;
    if (!WriteSessionFile(strPath, session, strError)) {
        Refuse(strError);
        return false;
    }
    m_pWindow->SetStatusText("Saved the session in " + strPath);
    return true;
}

bool Viewer::RestoreSession(const std::string& strPath) {
    std::string strError;
    std::optional<SessionData> session = ReadSessionFile(strPath, strError);
    // The mode's settings first: switching its up-vector lock on may turn the camera,
    // and the saved camera is the one to end with.
    if (session && !RestoreModesField(*session)) {
        session.reset();
        strError = "the navigation settings it holds are not this mode's";
    }
    if (!session) {
        Refuse("Session not restored: " + strError);
        return false;
    }
    m_bEdges = session->bEdges;
    m_pState->SetLayoutMode(session->bLayoutMode);
    m_pState->SetImmersiveMode(session->bImmersiveMode);
    m_pNav->SetActive(session->bModeActive);
    m_pNav->SetNavMode(session->uNavMode);
    ForgetCenterPickIfModeChanged();
    host::Camera camera = session->camera;
    camera.aspect = m_pState->ViewCamera().aspect;
    m_pState->SetCamera(camera);
    UpdateToolbar();
    m_pWindow->SetStatusText("Restored the session from " + strPath);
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
    if (!m_display.SaveWindowPng(Frame(), strPath)) {
        Refuse("cannot write " + strPath);
        return false;
    }
    return true;
}

bool Viewer::SaveCamera(const std::string& strPath) const {
    host::Camera c = m_pState->ViewCamera();
    std::FILE* pFile = std::fopen(strPath.c_str(), "w");
    if (!pFile)
        return false;
    std::fprintf(pFile, "eye %.17g %.17g %.17g\n", c.eye.x, c.eye.y, c.eye.z);
    std::fprintf(pFile, "target %.17g %.17g %.17g\n", c.target.x, c.target.y, c.target.z);
    std::fprintf(pFile, "up %.17g %.17g %.17g\n", c.up.x, c.up.y, c.up.z);
    std::fprintf(pFile, "fov %.17g\n", c.fovYDegrees);
    std::fprintf(pFile, "distance %.17g\n", c.Distance());
    return std::fclose(pFile) == 0;
}

void Viewer::AskAndOpen() {
    if (std::optional<std::string> path = AskForPath(Frame(), "Open a model file:", m_strLastDir)) {
        m_strLastDir = path->substr(0, path->find_last_of('/') + 1);
        OpenModel(*path, m_bKeepCamera);
    }
}

void Viewer::AskAndSaveSession() {
    if (std::optional<std::string> path =
            AskForPath(Frame(), "Save the session as:", m_strLastDir + "view.gyrosession"))
        SaveSession(*path);
}

void Viewer::AskAndRestoreSession() {
    if (std::optional<std::string> path =
            AskForPath(Frame(), "Restore the session from:", m_strLastDir + "view.gyrosession"))
        RestoreSession(*path);
}

void Viewer::AskAndSaveScreenshot() {
    if (std::optional<std::string> path =
            AskForPath(Frame(), "Save the 3D view as PNG:", m_strLastDir + "view.png")) {
        if (SaveFrame(*path))
            m_pWindow->SetStatusText("Saved " + *path);
    }
}

} // namespace gyro::app
