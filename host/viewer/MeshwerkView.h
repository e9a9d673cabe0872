// The view as a rendering surface: the cursor over it, the 3D-mouse scale, and the
// display configuration whose layout and immersive modes the View menu switches.
#pragma once

#include "LiveObjects.h"
#include "ViewState.h"
#include "include/gyrospect/HostServices.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <memory>

namespace gyro::host {

class MeshwerkView final : public IMeshwerkView,
                           public I3DDisplayConfig,
                           public RefCountedObject<MeshwerkView> {
public:
    static ComPtr<MeshwerkView> Create(std::shared_ptr<ViewState> pState);
    static std::span<const InterfaceEntry<MeshwerkView>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    HRESULT HasSensorScale(SHORT* pHasScale) override;
    HRESULT GetSensorScale(FLOAT* pScale) override;
    HRESULT SetViewCursor(HCURSOR hCursor, BOOL bShow) override;

    HRESULT IsImmersiveMode(BOOL* pImmersive) override;
    HRESULT IsLayoutMode(BOOL* pLayout) override;

private:
    explicit MeshwerkView(std::shared_ptr<ViewState> pState) : m_pState(std::move(pState)) {}

    LiveObjectToken m_token;
    std::shared_ptr<ViewState> m_pState;
};

} // namespace gyro::host
