/*
 * Converts an orthonormal basis to a quaternion and blends two orientations, normalizing both
 * results against rounding.
 */
#include "Quatd.h"

namespace gyro::host {

Quatd Quatd::FromBasis(Vec3d xAxis, Vec3d yAxis, Vec3d zAxis) {
    double trace = xAxis.x + yAxis.y + zAxis.z;
    Quatd q;
    // The branches pick a component that is safely far from zero, as s is four times it and
    // divides the others. A half turn about x has trace -1 and takes the second branch: s = 4, x =
    // 1, w = 0.
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2;
        q = {s / 4, (yAxis.z - zAxis.y) / s, (zAxis.x - xAxis.z) / s, (xAxis.y - yAxis.x) / s};
    } else if (xAxis.x > yAxis.y && xAxis.x > zAxis.z) {
        double s = std::sqrt(1.0 + xAxis.x - yAxis.y - zAxis.z) * 2;
        q = {(yAxis.z - zAxis.y) / s, s / 4, (yAxis.x + xAxis.y) / s, (zAxis.x + xAxis.z) / s};
    } else if (yAxis.y > zAxis.z) {
        double s = std::sqrt(1.0 + yAxis.y - xAxis.x - zAxis.z) * 2;
        q = {(zAxis.x - xAxis.z) / s, (yAxis.x + xAxis.y) / s, s / 4, (zAxis.y + yAxis.z) / s};
    } else {
        double s = std::sqrt(1.0 + zAxis.z - xAxis.x - yAxis.y) * 2;
        q = {(xAxis.y - yAxis.x) / s, (zAxis.x + xAxis.z) / s, (zAxis.y + yAxis.z) / s, s / 4};
    }
    return Normalize(q);
}

Quatd Slerp(Quatd a, Quatd b, double t) {
    double cosAngle = Dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (cosAngle < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        cosAngle = -cosAngle;
    }
    double wa = 1 - t, wb = t;
    // For nearly equal orientations the sine approaches zero, so the linear weights are kept.
    if (cosAngle < 0.9995) {
        double angle = std::acos(std::clamp(cosAngle, -1.0, 1.0));
        double s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    return Normalize(
        {a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb});
}

} // namespace gyro::host
