/*
 * Computes new cameras from old ones: a move takes a camera and returns a changed copy, touching
 * no shared state, so the caller decides whether to show, animate or drop the result. Dolly,
 * DollyToward and ZoomToArea scale the eye-to-target distance and pass it through
 * DistanceLimits::Clamp. Seek and LookAt turn the camera, so they also choose a new up direction
 * through UpFor.
 */
#include "CameraMoves.h"

#include "ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace gyro::host {

namespace {

// The up direction for a camera looking along dir: preferred if it is usable, else the
// camera's own, else any.
Vec3d UpFor(Vec3d dir, std::optional<Vec3d> preferred, Vec3d current) {
    // A missing preference becomes the zero vector, which the strict comparison rejects. Scaling
    // by the candidate's length makes this a test of angle: with a unit dir, a candidate within
    // about 1e-6 radians of it is passed over.
    for (Vec3d candidate : {preferred.value_or(Vec3d{}), current}) {
        Vec3d side = Cross(dir, candidate);
        if (Length(side) > 1e-6 * Length(candidate))
            return Normalize(Cross(Normalize(side), dir));
    }
    return AnyPerpendicular(dir);
}

// dir must be a unit vector from eye to target, or the distance comes out wrong. The up direction
// is carried over, so a caller that turns the camera sets it afterwards.
Camera Placed(const Camera& camera, Vec3d target, Vec3d dir, double distance) {
    Camera c = camera;
    c.target = target;
    c.eye = target - dir * distance;
    return c;
}

} // namespace

DistanceLimits DistanceLimits::ForScene(double dRadius, Vec3d position) {
    // The negated comparison catches NaN too.
    if (!(dRadius > 0) || !std::isfinite(dRadius))
        dRadius = 1;
    // A hundred times what a usable camera needs, so rotations that round the distance
    // never take it below that.
    double dPrecision = 100 * kMinDistanceOverPosition * LargestCoordinate(position, position);
    // Near the origin a radius of 50 gives 0.005 to 500000. Raising both bounds to the same floor
    // keeps dMin <= dMax, which Clamp relies on.
    return {std::max(dRadius * 1e-4, dPrecision), std::max(dRadius * 1e4, dPrecision)};
}

double DistanceLimits::Clamp(double dDistance, double dCurrent) const {
    return std::clamp(dDistance, std::min(dMin, dCurrent), std::max(dMax, dCurrent));
}

Camera Dolly(const Camera& camera, double step, const DistanceLimits& limits) {
    double d = camera.Distance();
    // Exponential steps add up and opposite ones cancel: step 1 takes distance 10 to about 3.01
    // and step -1 brings it back, unless a limit cuts in.
    double next = limits.Clamp(d * std::exp(-kZoomPerViewUnit * step), d);
    return Placed(camera, camera.target, camera.ViewDir(), next);
}

Camera DollyToward(const Camera& camera, Vec3d point, double step, const DistanceLimits& limits) {
    double d = camera.Distance();
    // Taken after clamping, so the limit on the target distance also shortens the move toward the
    // point. Scaling eye and target about one point keeps the view direction.
    double factor = limits.Clamp(d * std::exp(-kZoomPerViewUnit * step), d) / d;
    Camera c = camera;
    c.eye = point + (camera.eye - point) * factor;
    c.target = point + (camera.target - point) * factor;
    return c;
}

Camera Pan(const Camera& camera, double dx, double dy) {
    Vec3d offset = ViewStepAtTarget(camera, {dx, dy});
    Camera c = camera;
    c.eye -= offset;
    c.target -= offset;
    return c;
}

Camera ZoomToArea(const Camera& camera, Vec2d cornerA, Vec2d cornerB,
                  const DistanceLimits& limits) {
    // Extents are shares of a view 2 * aspect wide and 2 high. At aspect 1.5, a rectangle of 1.5
    // by 0.5 gives 0.5 and 0.25, so the distance is halved.
    double extentX = std::abs(cornerA.x - cornerB.x) / (2 * camera.aspect);
    double extentY = std::abs(cornerA.y - cornerB.y) / 2;
    double fill = std::max(extentX, extentY);
    if (!(fill > 0))
        return camera;
    Vec3d center = camera.target + ViewStepAtTarget(camera, (cornerA + cornerB) * 0.5);
    double d = camera.Distance();
    return Placed(camera, center, camera.ViewDir(), limits.Clamp(d * fill, d));
}

Camera FitSphere(const Camera& camera, Sphere sphere) {
    double tanHalfY = camera.TanHalfFovY();
    // The narrower half angle decides. The sine is used below because the view's edge planes touch
    // the sphere: at 45 degrees, radius 1 needs distance 1.414, where the tangent would give 1 and
    // cut the sphere off.
    double halfAngle = std::min(std::atan(tanHalfY), std::atan(tanHalfY * camera.aspect));
    double radius = sphere.radius > 0 ? sphere.radius : 1.0;
    return Placed(camera, sphere.center, camera.ViewDir(), radius / std::sin(halfAngle));
}

Camera Seek(const Camera& camera, const PickHit& hit, const SeekRequest& request,
            const DistanceLimits& limits) {
    Vec3d toHit = hit.point - camera.eye;
    double d = Length(toHit);
    if (!(d > 0))
        return camera;
    double p = std::isfinite(request.dPercentage) ? request.dPercentage : 0.0;
    // A fraction of 0.75 at distance 8 leaves 2; a fraction of 1 or more gives zero or less, which
    // the clamp lifts to the lower limit.
    double distance = p > 0 ? limits.Clamp(d * (1 - p), d) : d;
    Vec3d against = -Normalize(hit.normal);
    Vec3d dir = request.bAlignToFace && against != Vec3d{} ? against : toHit / d;
    Camera c = Placed(camera, hit.point, dir, distance);
    // When aligning to a floor seen from above, the preferred axis is parallel to dir, and UpFor
    // falls back on the camera's own up.
    c.up = UpFor(dir, request.preferredUp, camera.Frame().up);
    return c;
}

Camera LookAt(const Camera& camera, Vec3d point) {
    if (point == camera.eye)
        return camera;
    Camera c = camera;
    c.target = point;
    c.up = UpFor(Normalize(point - camera.eye), std::nullopt, camera.Frame().up);
    return c;
}

} // namespace gyro::host
