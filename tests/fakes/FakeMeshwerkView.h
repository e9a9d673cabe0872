// The host's rendering-toolkit view, which may offer the display configuration, and
// that configuration.
#pragma once

#include "FakeObject.h"
#include "gyrospect/HostServices.h"

namespace gyro::fakes {

class FakeDisplayConfig final : public I3DDisplayConfig, public FakeObject {
public:
    explicit FakeDisplayConfig(CallLog& log, std::string strName = "displayConfig");

    static std::span<const InterfaceEntry<FakeDisplayConfig>> Interfaces();

    void SetImmersiveMode(BOOL bImmersive) { m_bImmersive = bImmersive; }
    void SetLayoutMode(BOOL bLayout) { m_bLayout = bLayout; }

    GYRO_FAKE_IUNKNOWN

    HRESULT IsImmersiveMode(BOOL* pImmersive) override;
    HRESULT IsLayoutMode(BOOL* pLayout) override;

private:
    BOOL m_bImmersive = 0;
    BOOL m_bLayout = 0;
};

class FakeMeshwerkView final : public IMeshwerkView, public FakeObject {
public:
    explicit FakeMeshwerkView(CallLog& log, std::string strName = "meshwerk");

    static std::span<const InterfaceEntry<FakeMeshwerkView>> Interfaces();

    void SetHasSensorScale(SHORT bHasScale) { m_bHasScale = bHasScale; }
    void SetSensorScale(FLOAT fScale) { m_fScale = fScale; }
    // QueryInterface for I3DDisplayConfig answers with this one (null: refused).
    void OfferDisplayConfig(I3DDisplayConfig* pConfig) {
        OfferInterface(IID_I3DDisplayConfig, pConfig);
    }

    // The cursor shown over the view: set by SetViewCursor(h, nonzero), cleared by
    // SetViewCursor(h, 0) for that same cursor.
    HCURSOR ShownCursor() const { return m_hShown; }

    GYRO_FAKE_IUNKNOWN

    HRESULT HasSensorScale(SHORT* pHasScale) override;
    HRESULT GetSensorScale(FLOAT* pScale) override;
    HRESULT SetViewCursor(HCURSOR hCursor, BOOL bShow) override;

private:
    SHORT m_bHasScale = 0;
    FLOAT m_fScale = 0.0f;
    HCURSOR m_hShown;
};

} // namespace gyro::fakes
