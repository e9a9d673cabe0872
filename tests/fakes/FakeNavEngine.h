// The navigation engine with its services and view history, as one object offering
// INavEngine, INavEngineServices and IViewHistory. Calls are logged as "engine.…",
// "services.…" and "history.…".
#pragma once

#include "FakeObject.h"
#include "gyrospect/NavigationMode.h"

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace gyro::fakes {

class FakeNavEngine final : public INavEngine,
                            public INavEngineServices,
                            public IViewHistory,
                            public FakeObject {
public:
    using PixelMapping = std::function<std::pair<FLOAT, FLOAT>(FLOAT, FLOAT)>;

    explicit FakeNavEngine(CallLog& log);

    static std::span<const InterfaceEntry<FakeNavEngine>> Interfaces();

    // Hands out an interface as a class object would, honouring scripted query failures,
    // without recording a query.
    HRESULT HandOutAs(REFIID riid, void** ppv) { return AnswerQuery(this, riid, ppv); }

    // PixelToView's mapping; the default is (x / 100, y / 100).
    void SetPixelToView(PixelMapping mapping) { m_pixelToView = std::move(mapping); }
    // The history's answers. SaveView appends (count + 1, index at the new last view);
    // PreviousView and NextView move the index within the list.
    void SetViewCount(LONG count) { m_viewCount = count; }
    void SetCurrentViewIndex(LONG index) { m_viewIndex = index; }
    LONG ViewCount() const { return m_viewCount; }
    LONG CurrentViewIndex() const { return m_viewIndex; }

    // Timer sinks are held without a reference, as the engine forgets a view's sinks with
    // the view; a sink added twice is held twice.
    std::size_t TimerSinkCount() const { return m_timerSinks.size(); }
    bool HasTimerSink(const INavTimerSink* pSink) const;
    // Calls NavTimer on each registered sink (a sink removed during the tick is skipped);
    // returns how many were called.
    int Tick(FLOAT fFramerate = 60.0f);

    GYRO_FAKE_IUNKNOWN

    // INavEngine
    HRESULT FitAll() override;
    HRESULT SetCameraTransitionTime(FLOAT fSeconds) override;
    HRESULT SetCameraTransitionsEnabled(BOOL bEnabled) override;
    HRESULT ZoomArea(FLOAT anchorY, FLOAT anchorX, FLOAT releaseY, FLOAT releaseX) override;
    HRESULT SetView3DObjects(IUnknown* pView3DObjects) override;
    HRESULT Seek(LONG x, LONG y, FLOAT fPercentage, BOOL bAlignToFace, LONG reserved) override;
    HRESULT Rotate(FLOAT dx, FLOAT dy, FLOAT dz) override;
    HRESULT Zoom(FLOAT step) override;
    HRESULT Pan(FLOAT dx, FLOAT dy) override;
    HRESULT SetAccelDefaultMode(BOOL bDefault) override;
    HRESULT SetAccelMultiplier(FLOAT fMult) override;
    HRESULT SetEngineOptionA(LONG value) override;
    HRESULT PixelToView(FLOAT px, FLOAT py, FLOAT* vx, FLOAT* vy) override;
    HRESULT SetEngineOptionB(LONG value) override;
    HRESULT SetRotationCenterAt(LONG x, LONG y, LONG reserved) override;
    HRESULT DrawZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX, LONG prevY,
                              LONG newX, LONG newY) override;
    HRESULT EraseZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX,
                               LONG prevY) override;
    HRESULT ShowCrosshairs(BOOL bShow) override;
    HRESULT SetCrosshairColor(COLORREF color) override;
    HRESULT SetCrosshairLineWidth(INT width) override;
    HRESULT SetCrosshairPosition(LONG x, LONG y) override;
    HRESULT SetEngineOptionC(LONG value) override;
    HRESULT SetCenterRotatePointEnabled(BOOL bEnabled) override;
    HRESULT BeginRotation(LONG value) override;
    HRESULT Prepare() override;
    HRESULT UpdateView(BOOL bInteractionEnded, LONG reserved, BOOL bInteractionEnded2) override;
    HRESULT BeginInteraction() override;

    // INavEngineServices
    HRESULT AddTimerSink(INavTimerSink* pSink) override;
    HRESULT RemoveTimerSink(INavTimerSink* pSink) override;

    // IViewHistory
    HRESULT SaveView() override;
    HRESULT GetViewCount(LONG* pCount) override;
    HRESULT GetCurrentViewIndex(LONG* pIndex) override;
    HRESULT PreviousView() override;
    HRESULT NextView() override;

private:
    HRESULT Services(std::string_view method, std::initializer_list<Arg> args) {
        return RecordAs("services", method, args);
    }
    HRESULT History(std::string_view method, std::initializer_list<Arg> args = {}) {
        return RecordAs("history", method, args);
    }

    PixelMapping m_pixelToView;
    LONG m_viewCount = 0;
    LONG m_viewIndex = 0;
    std::vector<INavTimerSink*> m_timerSinks;
};

} // namespace gyro::fakes
