/*
 * Converts world positions to eye space, and from there to GPU matrices or client pixels.
 * ToEyeSpace is the base of both paths: it subtracts the eye in double precision before anything
 * is narrowed to float, so detail survives far from the world origin.
 */
#include "ViewTransform.h"

namespace gyro::host {

namespace {

double AspectOf(SIZE szView) {
    // An empty view counts as square, which avoids a division by zero.
    return szView.cx > 0 && szView.cy > 0 ? static_cast<double>(szView.cx) / szView.cy : 1.0;
}

} // namespace

Vec3d ToEyeSpace(const CameraFrame& frame, Vec3d eye, Vec3d point) {
    Vec3d d = point - eye;
    return {Dot(frame.right, d), Dot(frame.up, d), Dot(frame.back, d)};
}

Mat4f EyeRelativeModelView(const CameraFrame& frame, Vec3d eye, Vec3d origin) {
    const Vec3d rows[3] = {frame.right, frame.up, frame.back};
    Vec3d t = ToEyeSpace(frame, eye, origin);
    Mat4f r;
    for (int i = 0; i < 3; ++i) {
        // Storage is column by column, so row i of the rotation is spread over elements i, 4 + i
        // and 8 + i.
        r.m[0 * 4 + i] = static_cast<float>(rows[i].x);
        r.m[1 * 4 + i] = static_cast<float>(rows[i].y);
        r.m[2 * 4 + i] = static_cast<float>(rows[i].z);
        r.m[3 * 4 + i] = static_cast<float>(t[i]);
    }
    r.m[15] = 1;
    return r;
}

std::array<float, 4> PerspectiveTerms(const Camera& camera, SIZE szView, double dNear,
                                      double dFar) {
    Mat4d p = Mat4d::Perspective(camera.fovYDegrees, AspectOf(szView), dNear, dFar);
    return {static_cast<float>(p(0, 0)), static_cast<float>(p(1, 1)), static_cast<float>(p(2, 2)),
            static_cast<float>(p(2, 3))};
}

std::optional<Vec2d> ProjectToPixel(const Camera& camera, SIZE szView, Vec3d point) {
    Vec3d v = ToEyeSpace(camera.Frame(), camera.eye, point);
    // The camera looks along negative z, so zero or more is level with or behind the eye.
    if (v.z >= 0)
        return std::nullopt;
    double f = 1.0 / camera.TanHalfFovY();
    double ndcX = f / AspectOf(szView) * v.x / -v.z;
    double ndcY = f * v.y / -v.z;
    // A point straight ahead lands at 400, 300 in an 800 by 600 view.
    return Vec2d{(ndcX + 1) * 0.5 * szView.cx, (1 - ndcY) * 0.5 * szView.cy};
}

} // namespace gyro::host
