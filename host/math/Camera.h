// A perspective camera: eye, target, up direction, vertical field of view, aspect.
#pragma once

#include "Mat4d.h"
#include "Quatd.h"
#include "Vec.h"

namespace gyro::host {

// The camera's orthonormal frame: right, up and back (towards the eye), right-handed.
struct CameraFrame {
    Vec3d right;
    Vec3d up;
    Vec3d back;
};

// Eye and target closer than this share of their largest coordinate lose the direction
// between them to rounding (it is some 45 units in the last place).
inline constexpr double kMinDistanceOverPosition = 1e-14;

// The vertical fields of view a camera may have. A view narrower than half a degree (a
// lens of some 2,700 mm) is no use to look at a model with, and toward zero its tangent
// underflows, which leaves the view blank for good, Fit All included; one wider than
// 170 degrees stretches the edges beyond use, and its tangent grows without bound.
inline constexpr double kMinFovYDegrees = 0.5;
inline constexpr double kMaxFovYDegrees = 170;

// The largest magnitude of the points' coordinates.
double LargestCoordinate(Vec3d a, Vec3d b);

struct Camera {
    Vec3d eye{0, 0, 10};
    Vec3d target{0, 0, 0};
    Vec3d up{0, 1, 0};
    double fovYDegrees = 45;
    double aspect = 1;

    // Unit direction from the eye to the target.
    Vec3d ViewDir() const { return Normalize(target - eye); }
    double Distance() const { return Length(target - eye); }
    // The frame with the up direction made orthogonal to the view; an up along the
    // view falls back to some perpendicular, so the frame is always usable.
    CameraFrame Frame() const;
    Quatd Orientation() const;
    // Finite, with a field of view in range and an aspect, and the eye far enough from
    // the target for their coordinates that the direction of view is known. The one
    // rule for every camera shown: the engine's and the session file's.
    bool IsUsable() const;
    // tan of half the vertical field of view: world size per unit of view height at
    // distance 1.
    double TanHalfFovY() const;

    Mat4d View() const;
    Mat4d Projection(double zNear, double zFar) const;

    // The camera looking at target from distance along the orientation's -z axis.
    static Camera FromOrientation(Vec3d target, double distance, Quatd orientation,
                                  double fovYDegrees, double aspect);

    friend bool operator==(const Camera&, const Camera&) = default;
};

} // namespace gyro::host
