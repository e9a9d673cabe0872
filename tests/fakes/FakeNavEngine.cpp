/*
 * Stands in for the navigation engine behind three interfaces on one object. Most methods just
 * record their arguments and return the HRESULT that Record gives, moving no camera. Real state is
 * kept for two things: the timer sinks, which Tick calls on the test's demand, and the view
 * history, held as a count and a current index without any view contents. State changes only after
 * the recorded call has succeeded, so a failing call leaves it as it was.
 */
#include "FakeNavEngine.h"

#include <algorithm>

namespace gyro::fakes {

namespace {

// Lists the methods of all three interfaces; the spellings match the strings the methods below
// pass when recording.
constexpr std::string_view kMethods[] = {"FitAll",
                                         "SetCameraTransitionTime",
                                         "SetCameraTransitionsEnabled",
                                         "ZoomArea",
                                         "SetView3DObjects",
                                         "Seek",
                                         "Rotate",
                                         "Zoom",
                                         "Pan",
                                         "SetAccelDefaultMode",
                                         "SetAccelMultiplier",
                                         "SetEngineOptionA",
                                         "PixelToView",
                                         "SetEngineOptionB",
                                         "SetRotationCenterAt",
                                         "DrawZoomRectangle",
                                         "EraseZoomRectangle",
                                         "ShowCrosshairs",
                                         "SetCrosshairColor",
                                         "SetCrosshairLineWidth",
                                         "SetCrosshairPosition",
                                         "SetEngineOptionC",
                                         "SetCenterRotatePointEnabled",
                                         "BeginRotation",
                                         "Prepare",
                                         "UpdateView",
                                         "BeginInteraction",
                                         "AddTimerSink",
                                         "RemoveTimerSink",
                                         "SaveView",
                                         "GetViewCount",
                                         "GetCurrentViewIndex",
                                         "PreviousView",
                                         "NextView"};

} // namespace

// The pixel mapping starts as a division by 100, so pixel (250, 40) becomes (2.5, 0.4). The three
// interface pointers have different addresses, so they are named one by one and the log shows
// which of them was passed.
FakeNavEngine::FakeNavEngine(CallLog& log)
    : FakeObject(log, "engine", kMethods),
      m_pixelToView([](FLOAT x, FLOAT y) { return std::pair(x / 100.0f, y / 100.0f); }) {
    NameInLog(static_cast<INavEngine*>(this), "engine");
    NameInLog(static_cast<INavEngineServices*>(this), "services");
    NameInLog(static_cast<IViewHistory*>(this), "history");
}

// IUnknown is answered through INavEngine alone: COM identity requires the same IUnknown pointer
// whichever interface is asked, and the three bases would give three.
std::span<const InterfaceEntry<FakeNavEngine>> FakeNavEngine::Interfaces() {
    static constexpr InterfaceEntry<FakeNavEngine> kTable[] = {
        EntryAs<INavEngine, FakeNavEngine>(IID_IUnknown),
        EntryFor<INavEngine, FakeNavEngine>(),
        EntryFor<INavEngineServices, FakeNavEngine>(),
        EntryFor<IViewHistory, FakeNavEngine>(),
    };
    return kTable;
}

bool FakeNavEngine::HasTimerSink(const INavTimerSink* pSink) const {
    return std::find(m_timerSinks.begin(), m_timerSinks.end(), pSink) != m_timerSinks.end();
}

// Returns the number of NavTimer calls made, which can be less than the number of sinks registered
// at the start.
int FakeNavEngine::Tick(FLOAT fFramerate) {
    int called = 0;
    // Iterates over a copy because NavTimer may add or remove sinks, which would invalidate
    // iterators into the member vector. A sink added during a tick waits for the next one.
    const std::vector<INavTimerSink*> sinks = m_timerSinks;
    for (INavTimerSink* pSink : sinks) {
        // A sink removed by an earlier one in this tick may already be destroyed, so it must not
        // be called.
        if (!HasTimerSink(pSink))
            continue;
        pSink->NavTimer(fFramerate);
        ++called;
    }
    return called;
}

HRESULT FakeNavEngine::FitAll() {
    return Record("FitAll", {});
}

HRESULT FakeNavEngine::SetCameraTransitionTime(FLOAT fSeconds) {
    return Record("SetCameraTransitionTime", {fSeconds});
}

HRESULT FakeNavEngine::SetCameraTransitionsEnabled(BOOL bEnabled) {
    return Record("SetCameraTransitionsEnabled", {bEnabled});
}

// Y comes before x in both pairs, and the record keeps that order, so expected texts must list y
// first.
HRESULT FakeNavEngine::ZoomArea(FLOAT anchorY, FLOAT anchorX, FLOAT releaseY, FLOAT releaseX) {
    return Record("ZoomArea", {anchorY, anchorX, releaseY, releaseX});
}

HRESULT FakeNavEngine::SetView3DObjects(IUnknown* pView3DObjects) {
    return Record("SetView3DObjects", {Arg::Pointer(pView3DObjects)});
}

HRESULT FakeNavEngine::Seek(LONG x, LONG y, FLOAT fPercentage, BOOL bAlignToFace, LONG reserved) {
    return Record("Seek", {x, y, fPercentage, bAlignToFace, reserved});
}

HRESULT FakeNavEngine::Rotate(FLOAT dx, FLOAT dy, FLOAT dz) {
    return Record("Rotate", {dx, dy, dz});
}

HRESULT FakeNavEngine::Zoom(FLOAT step) {
    return Record("Zoom", {step});
}

HRESULT FakeNavEngine::Pan(FLOAT dx, FLOAT dy) {
    return Record("Pan", {dx, dy});
}

HRESULT FakeNavEngine::SetAccelDefaultMode(BOOL bDefault) {
    return Record("SetAccelDefaultMode", {bDefault});
}

HRESULT FakeNavEngine::SetAccelMultiplier(FLOAT fMult) {
    return Record("SetAccelMultiplier", {fMult});
}

HRESULT FakeNavEngine::SetEngineOptionA(LONG value) {
    return Record("SetEngineOptionA", {value});
}

// The record holds just the input pixel; the outputs are not logged. On failure, or when either
// output is null, neither is written.
HRESULT FakeNavEngine::PixelToView(FLOAT px, FLOAT py, FLOAT* vx, FLOAT* vy) {
    HRESULT hr = Record("PixelToView", {px, py});
    if (FAILED(hr))
        return hr;
    if (!vx || !vy)
        return E_POINTER;
    std::tie(*vx, *vy) = m_pixelToView(px, py);
    return hr;
}

HRESULT FakeNavEngine::SetEngineOptionB(LONG value) {
    return Record("SetEngineOptionB", {value});
}

HRESULT FakeNavEngine::SetRotationCenterAt(LONG x, LONG y, LONG reserved) {
    return Record("SetRotationCenterAt", {x, y, reserved});
}

HRESULT FakeNavEngine::DrawZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX,
                                         LONG prevY, LONG newX, LONG newY) {
    return Record("DrawZoomRectangle", {hWnd, anchorX, anchorY, prevX, prevY, newX, newY});
}

HRESULT FakeNavEngine::EraseZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX,
                                          LONG prevY) {
    return Record("EraseZoomRectangle", {hWnd, anchorX, anchorY, prevX, prevY});
}

HRESULT FakeNavEngine::ShowCrosshairs(BOOL bShow) {
    return Record("ShowCrosshairs", {bShow});
}

// Recorded as an unsigned decimal number: 0x0000FF reads as 255 in the log.
HRESULT FakeNavEngine::SetCrosshairColor(COLORREF color) {
    return Record("SetCrosshairColor", {color});
}

HRESULT FakeNavEngine::SetCrosshairLineWidth(INT width) {
    return Record("SetCrosshairLineWidth", {width});
}

HRESULT FakeNavEngine::SetCrosshairPosition(LONG x, LONG y) {
    return Record("SetCrosshairPosition", {x, y});
}

HRESULT FakeNavEngine::SetEngineOptionC(LONG value) {
    return Record("SetEngineOptionC", {value});
}

HRESULT FakeNavEngine::SetCenterRotatePointEnabled(BOOL bEnabled) {
    return Record("SetCenterRotatePointEnabled", {bEnabled});
}

HRESULT FakeNavEngine::BeginRotation(LONG value) {
    return Record("BeginRotation", {value});
}

HRESULT FakeNavEngine::Prepare() {
    return Record("Prepare", {});
}

HRESULT FakeNavEngine::UpdateView(BOOL bInteractionEnded, LONG reserved, BOOL bInteractionEnded2) {
    return Record("UpdateView", {bInteractionEnded, reserved, bInteractionEnded2});
}

HRESULT FakeNavEngine::BeginInteraction() {
    return Record("BeginInteraction", {});
}

// Keeps the bare pointer without AddRef, so a sink must be removed before it is destroyed or a
// later Tick would call a dead object. Adding a sink twice stores it twice.
HRESULT FakeNavEngine::AddTimerSink(INavTimerSink* pSink) {
    HRESULT hr = Services("AddTimerSink", {Arg::Pointer(pSink)});
    if (SUCCEEDED(hr) && pSink)
        m_timerSinks.push_back(pSink);
    return hr;
}

HRESULT FakeNavEngine::RemoveTimerSink(INavTimerSink* pSink) {
    HRESULT hr = Services("RemoveTimerSink", {Arg::Pointer(pSink)});
    if (FAILED(hr))
        return hr;
    // Takes out one entry, so a sink added twice needs two removals. An unknown sink is still
    // recorded and is not an error.
    auto found = std::find(m_timerSinks.begin(), m_timerSinks.end(), pSink);
    if (found != m_timerSinks.end())
        m_timerSinks.erase(found);
    return hr;
}

// The new view goes last and becomes current: with 2 views saved, the index becomes 2 and the
// count 3. Views after the current one are kept, not cut off.
HRESULT FakeNavEngine::SaveView() {
    HRESULT hr = History("SaveView");
    if (SUCCEEDED(hr))
        m_viewIndex = m_viewCount++;
    return hr;
}

HRESULT FakeNavEngine::GetViewCount(LONG* pCount) {
    HRESULT hr = History("GetViewCount");
    if (FAILED(hr))
        return hr;
    if (!pCount)
        return E_POINTER;
    *pCount = m_viewCount;
    return hr;
}

HRESULT FakeNavEngine::GetCurrentViewIndex(LONG* pIndex) {
    HRESULT hr = History("GetCurrentViewIndex");
    if (FAILED(hr))
        return hr;
    if (!pIndex)
        return E_POINTER;
    *pIndex = m_viewIndex;
    return hr;
}

// At the first view the index stays at 0 and the call still succeeds, so a test sees the limit
// through GetCurrentViewIndex rather than the HRESULT.
HRESULT FakeNavEngine::PreviousView() {
    HRESULT hr = History("PreviousView");
    if (SUCCEEDED(hr) && m_viewIndex > 0)
        --m_viewIndex;
    return hr;
}

HRESULT FakeNavEngine::NextView() {
    // Adding 1 to the index, rather than taking 1 from the count, handles an empty history too.
    // With 3 views, index 1 moves to 2 and then stays there.
    HRESULT hr = History("NextView");
    if (SUCCEEDED(hr) && m_viewIndex + 1 < m_viewCount)
        ++m_viewIndex;
    return hr;
}

} // namespace gyro::fakes
