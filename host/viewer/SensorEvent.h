// One event of a 3D mouse as the navigation mode reads it, and the translation of the
// device's motion and buttons into such events.
#pragma once

#include "LiveObjects.h"
#include "ViewState.h"
#include "include/gyrospect/HostServices.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <memory>

namespace gyro::host {

// Event categories and the two speed events.
inline constexpr LONG kSensorButtonCategory = 0;
inline constexpr LONG kSensorMotionCategory = 3;
inline constexpr LONG kSensorSlowerEvent = 0x303;
inline constexpr LONG kSensorFasterEvent = 0xC0C;
inline constexpr DWORD kSensorStateOn = 2;
// The one bit of each motion group that a device direction sets.
inline constexpr DWORD kSensorUp = 0x00000001;    // rotate and pan up, zoom out
inline constexpr DWORD kSensorDown = 0x00000004;  // rotate and pan down, zoom in
inline constexpr DWORD kSensorLeft = 0x00000010;  // rotate and pan left
inline constexpr DWORD kSensorRight = 0x00000040; // rotate and pan right
// Every event carries data of this type.
inline constexpr UINT kSensorDataType = 1;
// The command of every sensor event.
inline constexpr USHORT kSensorCommand = 1;

struct SensorEventData {
    DWORD dwButtonEvents = 0; // category 0; nonzero for a speed button
    DWORD dwMotionEvents = 0; // category 3: the groups above
    DWORD dwSlowerState = 0;  // kSensorStateOn while the slower button is pressed
    DWORD dwFasterState = 0;
};

// The six axes of a 3D mouse: translation and rotation, as the device reports them.
struct SensorMotion {
    INT tx = 0, ty = 0, tz = 0;
    INT rx = 0, ry = 0, rz = 0;
};

// Motion within the dead zone on every axis means no direction; pushing up or
// tilting back goes up, pulling toward the user zooms in, moving or turning right
// goes right. Null when nothing passes the dead zone.
std::optional<SensorEventData> SensorEventFromMotion(const SensorMotion& motion, INT iDeadZone);
// Button 0 halves the speed, button 1 doubles it; releases and other buttons do
// nothing.
std::optional<SensorEventData> SensorEventFromButton(INT iButton, bool bPressed);

class SensorEventAccessor final : public ISensorEventAccessor,
                                  public RefCountedObject<SensorEventAccessor> {
public:
    static ComPtr<SensorEventAccessor> Create(std::shared_ptr<ViewState> pState,
                                              const SensorEventData& data);
    static std::span<const InterfaceEntry<SensorEventAccessor>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    HRESULT GetDataType(UINT* pType) override;
    HRESULT GetVisEvents(LONG category, DWORD* pEventBits) override;
    HRESULT GetEventState(LONG category, LONG eventName, DWORD* pState) override;
    HRESULT GetSensorEventMgr(ISensorEventMgr** ppMgr) override;

private:
    SensorEventAccessor(std::shared_ptr<ViewState> pState, const SensorEventData& data)
        : m_pState(std::move(pState)), m_data(data) {}

    LiveObjectToken m_token;
    std::shared_ptr<ViewState> m_pState;
    SensorEventData m_data;
};

// Keeps the sensor cursor index in the view.
class SensorEventMgr final : public ISensorEventMgr, public RefCountedObject<SensorEventMgr> {
public:
    static ComPtr<SensorEventMgr> Create(std::shared_ptr<ViewState> pState);
    static std::span<const InterfaceEntry<SensorEventMgr>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    HRESULT SetCursorIndex(LONG index) override;

private:
    explicit SensorEventMgr(std::shared_ptr<ViewState> pState) : m_pState(std::move(pState)) {}

    LiveObjectToken m_token;
    std::shared_ptr<ViewState> m_pState;
};

} // namespace gyro::host
