// The view's camera as the navigation mode reaches it: the eye read and the look-at
// point and up direction written, in single precision.
#pragma once

#include "LiveObjects.h"
#include "ViewState.h"
#include "include/gyrospect/HostServices.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <optional>

namespace gyro::host {

class CameraObject final : public ICamera, public RefCountedObject<CameraObject> {
public:
    static ComPtr<CameraObject> Create(std::shared_ptr<ViewState> pState);
    static std::span<const InterfaceEntry<CameraObject>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    HRESULT GetEyePosition(FLOAT* x, FLOAT* y, FLOAT* z) override;
    // A point given relative to the eye last read keeps the double precision of that
    // eye, so a camera far from the origin turns exactly where it was asked to.
    HRESULT SetLookAtPoint(FLOAT x, FLOAT y, FLOAT z) override;
    HRESULT SetUpDirection(FLOAT x, FLOAT y, FLOAT z) override;

private:
    explicit CameraObject(std::shared_ptr<ViewState> pState) : m_pState(std::move(pState)) {}

    struct EyeRead {
        Vec3d eye;      // the camera's eye when it was read
        Vec3d reported; // what the floats said
    };

    LiveObjectToken m_token;
    std::shared_ptr<ViewState> m_pState;
    std::optional<EyeRead> m_lastEye;
};

} // namespace gyro::host
