// Camera moves that keep the orientation or aim at a point: dolly, pan, zoom to a
// rectangle, fit a sphere, seek a picked point.
#pragma once

#include "EngineView.h"
#include "host/math/Camera.h"

namespace gyro::host {

// How far the dolly goes per unit of view coordinates: distance *= exp(-k * step).
inline constexpr double kZoomPerViewUnit = 1.2;

// The distances to the target that zooming keeps to, from the size of the scene and,
// far from the origin, from the precision left at the camera's position.
struct DistanceLimits {
    double dMin = 1e-4;
    double dMax = 1e4;

    static DistanceLimits ForScene(double dRadius, Vec3d position);
    // A distance limited so that a camera already outside the limits is not pulled in.
    double Clamp(double dDistance, double dCurrent) const;
};

// The camera moved toward the target; it never reaches or passes it.
Camera Dolly(const Camera& camera, double step, const DistanceLimits& limits);

// The camera moved toward (step > 0) or away from point, which keeps its place on the
// screen.
Camera DollyToward(const Camera& camera, Vec3d point, double step, const DistanceLimits& limits);

// The camera moved across the view so that the point under the pointer follows a
// step in view coordinates.
Camera Pan(const Camera& camera, double dx, double dy);

// The camera moved so that the rectangle between two corners in view coordinates is
// centred and its larger relative extent fills the view. Unchanged for an empty one.
Camera ZoomToArea(const Camera& camera, Vec2d cornerA, Vec2d cornerB, const DistanceLimits& limits);

// The camera keeping its direction, centred on the sphere and as close as lets it
// show all of it.
Camera FitSphere(const Camera& camera, Sphere sphere);

struct SeekRequest {
    double dPercentage = 0; // > 0: go this fraction of the way to the point
    bool bAlignToFace = false;
    std::optional<Vec3d> preferredUp;
};

// The camera aimed at the picked point, as the request says.
Camera Seek(const Camera& camera, const PickHit& hit, const SeekRequest& request,
            const DistanceLimits& limits);

// The camera with the eye kept and the target on point; unchanged when point is the eye.
Camera LookAt(const Camera& camera, Vec3d point);

} // namespace gyro::host
