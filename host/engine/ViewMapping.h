// Pixels, view coordinates and pick rays.
//
// View coordinates have their origin at the centre of the view, y up, and one unit is
// half the view's height, so a step means the same on any window size.
#pragma once

#include "host/math/Camera.h"
#include "host/math/Ray.h"
#include "platform/com/Types.h"

namespace gyro::host {

// The width over the height of a usable viewport, else 1.
double ViewportAspect(SIZE viewport);

// The camera with the viewport's aspect, when the viewport is usable.
Camera WithViewportAspect(Camera camera, SIZE viewport);

// A pixel's centre in view coordinates; the origin for an empty viewport. Inline, as
// every step of a drag asks for it.
inline Vec2d PixelToView(double px, double py, SIZE viewport) {
    if (viewport.cx <= 0 || viewport.cy <= 0)
        return {};
    double half = viewport.cy / 2.0;
    return {(px + 0.5 - viewport.cx / 2.0) / half, (half - py - 0.5) / half};
}

// The ray from the eye through a point given in view coordinates.
Ray ViewRay(const Camera& camera, Vec2d view);

// The world offset that a step in view coordinates spans at the target's depth.
Vec3d ViewStepAtTarget(const Camera& camera, Vec2d step);

} // namespace gyro::host
