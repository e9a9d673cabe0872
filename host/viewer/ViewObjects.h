// The view's collection of 3D objects: redraw requests, the 3D view, and the engine's
// way to the view it works on.
#pragma once

#include "View3D.h"

namespace gyro::host {

class ViewObjects final : public IView3DObjects,
                          public IGyroViewContext,
                          public RefCountedObject<ViewObjects> {
public:
    static ComPtr<ViewObjects> Create(std::shared_ptr<ViewState> pState);
    static std::span<const InterfaceEntry<ViewObjects>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    // Asks for a frame; the frame is drawn later, at most one per refresh.
    HRESULT Redraw() override;
    HRESULT Get3DView(IView3D** ppView) override;

    HRESULT GetEngineView(EngineView** ppView) override;

private:
    ViewObjects(std::shared_ptr<ViewState> pState, ComPtr<View3D> pView3D)
        : m_pState(std::move(pState)), m_pView3D(std::move(pView3D)) {}

    LiveObjectToken m_token;
    std::shared_ptr<ViewState> m_pState;
    ComPtr<View3D> m_pView3D;
};

} // namespace gyro::host
