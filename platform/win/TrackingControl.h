// A control that follows the pointer while its button is held (the colour dialog's field
// and bar): the press takes the capture and reports, every move while it holds the
// capture reports, the release or a lost capture ends it.
#pragma once

#include "Control.h"

namespace gyro::win {

class TrackingControl : public Control {
public:
    using Control::Control;

protected:
    // The pointer at pt (client coordinates); bAlways on the press, so that a click on
    // the value already shown still reports it.
    virtual void Track(POINT pt, bool bAlways) = 0;

    void OnLButtonDown(POINT pt, WPARAM wKeys) override;
    void OnMouseMove(POINT pt, WPARAM wKeys) override;
    void OnLButtonUp(POINT pt, WPARAM wKeys) override;
    void OnCaptureChanged() override { m_bTracking = false; }

private:
    bool m_bTracking = false;
};

} // namespace gyro::win
