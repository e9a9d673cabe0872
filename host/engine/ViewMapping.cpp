/*
 * Turns viewport sizes and view coordinates into aspects, pick rays and world offsets, using the
 * camera's frame and half-angle tangent.
 */
#include "ViewMapping.h"

namespace gyro::host {

double ViewportAspect(SIZE viewport) {
    if (viewport.cx <= 0 || viewport.cy <= 0)
        return 1.0;
    return static_cast<double>(viewport.cx) / viewport.cy;
}

Camera WithViewportAspect(Camera camera, SIZE viewport) {
    if (viewport.cx > 0 && viewport.cy > 0)
        camera.aspect = ViewportAspect(viewport);
    return camera;
}

Ray ViewRay(const Camera& camera, Vec2d view) {
    CameraFrame f = camera.Frame();
    double t = camera.TanHalfFovY();
    // At distance 1 half the view's height spans t, so y = 1 meets the top edge; x needs no
    // aspect, being in the same unit.
    Vec3d dir = -f.back + (f.right * view.x + f.up * view.y) * t;
    return {camera.eye, Normalize(dir)};
}

Vec3d ViewStepAtTarget(const Camera& camera, Vec2d step) {
    CameraFrame f = camera.Frame();
    double scale = camera.Distance() * camera.TanHalfFovY();
    return (f.right * step.x + f.up * step.y) * scale;
}

} // namespace gyro::host
