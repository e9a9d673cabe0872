/*
 * Checks the double-precision matrices, cameras, quaternions and boxes against identities and
 * hand-computed values. Most camera tests use a camera about a million units from the origin,
 * where lost precision would show. Tolerances follow from that: loose for transformed positions,
 * tight for directions and rotations. The tests share only the two helpers below and can run in
 * any order.
 */
#include "host/math/Bounds.h"
#include "host/math/Camera.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace gyro::host;

namespace {

void ExpectNear(Vec3d a, Vec3d b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The eye is (3, -2, 7) from the target, about 7.87 units away. Doubles near 1e6 are about 1.2e-10
// apart, so small offsets survive but not to full precision.
Camera FarCamera() {
    Camera c;
    c.eye = {1e6 + 3, 1e6 - 2, 1e6 + 7};
    c.target = {1e6, 1e6, 1e6};
    c.up = {0, 0, 1};
    c.aspect = 16.0 / 9.0;
    return c;
}

} // namespace

TEST(Mat4dTest, InverseUndoesTheViewAndProjection) {
    // A far view matrix inverts exactly; the projection only near the origin, where the
    // product of both is well conditioned.
    Camera far = FarCamera();
    Camera near;
    near.up = {0.2, 1, 0};
    for (const Mat4d& m : {far.View(), near.Projection(0.1, 100) * near.View()}) {
        auto inv = m.Inverse();
        // The inverse is optional, so the test must stop here before dereferencing an empty one.
        ASSERT_TRUE(inv);
        Mat4d product = *inv * m;
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(product(r, k), r == k ? 1.0 : 0.0, 1e-9) << r << "," << k;
    }
}

TEST(Mat4dTest, SingularMatrixHasNoInverse) {
    Mat4d m = Mat4d::Identity();
    // This leaves a row of zeros, so the determinant is zero.
    m(2, 2) = 0;
    EXPECT_FALSE(m.Inverse());
}

TEST(CameraTest, ViewMatrixIsOrthonormalAndPutsTheTargetAheadOfTheEye) {
    Camera c = FarCamera();
    c.up = {0.3, 0.1, 1}; // not orthogonal to the view: the frame fixes it
    Mat4d v = c.View();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Dot product of rows i and j of the rotation part: 1 for a row with itself, 0 for two
            // different rows.
            double dot = v(i, 0) * v(j, 0) + v(i, 1) * v(j, 1) + v(i, 2) * v(j, 2);
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
        }
    ExpectNear(v.TransformPoint(c.eye), {0, 0, 0}, 1e-6);
    // The camera looks along its negative z axis, so the target lies at minus its distance.
    ExpectNear(v.TransformPoint(c.target), {0, 0, -c.Distance()}, 1e-6);
    EXPECT_GT(v.TransformDirection(c.up).y, 0);
}

TEST(CameraTest, UpAlongTheViewStillGivesAFrame) {
    Camera c;
    // Up parallel to the view gives a zero cross product, from which no right vector can be
    // normalized. The frame has to find another one.
    c.up = c.target - c.eye;
    CameraFrame f = c.Frame();
    EXPECT_NEAR(Length(f.right), 1, 1e-12);
    EXPECT_NEAR(Dot(f.right, f.back), 0, 1e-12);
}

TEST(CameraTest, ProjectionMapsThePointAtTheTopEdgeOfTheViewToY1) {
    Camera c;
    c.aspect = 2;
    double d = 5;
    double half = d * c.TanHalfFovY();
    Mat4d p = c.Projection(1, 100);
    // Depth depends only on the distance along the axis, so the expected z comes from the point on
    // the axis at the same distance.
    ExpectNear(p.TransformPoint({0, half, -d}), {0, 1, p.TransformPoint({0, 0, -d}).z}, 1e-12);
    // With an aspect of 2 the right edge is twice as far out as the top edge. The next two lines
    // pin the near plane to -1 and the far plane to 1.
    EXPECT_NEAR(p.TransformPoint({2 * half, 0, -d}).x, 1, 1e-12);
    EXPECT_NEAR(p.TransformPoint({0, 0, -1}).z, -1, 1e-12);
    EXPECT_NEAR(p.TransformPoint({0, 0, -100}).z, 1, 1e-12);
}

TEST(CameraTest, OrientationRoundTrips) {
    Camera c = FarCamera();
    Camera back =
        Camera::FromOrientation(c.target, c.Distance(), c.Orientation(), c.fovYDegrees, c.aspect);
    ExpectNear(back.eye - c.target, c.eye - c.target, 1e-9);
    // The orientation holds only the orthogonal frame, so the up vector comes back perpendicular
    // to the view, not as the (0, 0, 1) that was set.
    ExpectNear(back.up, c.Frame().up, 1e-12);
}

TEST(QuatdTest, SlerpHalfwayIsHalfTheAngle) {
    Quatd a = Quatd::FromAxisAngle({0, 0, 1}, 0);
    Quatd b = Quatd::FromAxisAngle({0, 0, 1}, std::numbers::pi / 2);
    ExpectNear(Slerp(a, b, 0.5).Rotate({1, 0, 0}),
               {std::cos(std::numbers::pi / 4), std::sin(std::numbers::pi / 4), 0}, 1e-12);
    // -b is the same rotation: the shorter arc must still be taken.
    Quatd negB{-b.w, -b.x, -b.y, -b.z};
    ExpectNear(Slerp(a, negB, 0.5).Rotate({1, 0, 0}), Slerp(a, b, 0.5).Rotate({1, 0, 0}), 1e-12);
}

TEST(QuatdTest, RotationVectorTurnsByItsLengthOnEitherSideOfTheSeries) {
    // From a single pixel's step to well past where the series gives way.
    for (double angle : {0.0, 1e-9, 0.003, 0.2, 0.49, 0.4999999, 0.5, 0.51, 2.0, 3.1}) {
        Vec3d axis = Normalize(Vec3d{0.3, -0.8, 0.5});
        // The vector's length is the angle. At angle 0 it has no direction left, yet the result
        // must be the identity and not a division by zero.
        Quatd q = Quatd::FromRotationVector(axis * angle);
        Quatd expected = Quatd::FromAxisAngle(axis, angle);
        // 4e-16 is about two steps of a double near 1, so a visible jump between the two ways of
        // computing would fail.
        EXPECT_NEAR(q.w, expected.w, 4e-16) << angle;
        EXPECT_NEAR(q.x, expected.x, 4e-16) << angle;
        EXPECT_NEAR(q.y, expected.y, 4e-16) << angle;
        EXPECT_NEAR(q.z, expected.z, 4e-16) << angle;
    }
}

TEST(BoundsTest, ExtendCenterRadiusAndEmpty) {
    Bounds b;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.Radius(), 0);
    b.Extend(Bounds{}); // an empty box adds nothing
    EXPECT_TRUE(b.IsEmpty());
    b.Extend(Vec3d{1, 2, 3});
    b.Extend(Bounds::Of({-1, 0, 3}, {1, 2, 5}));
    EXPECT_EQ(b.min, (Vec3d{-1, 0, 3}));
    EXPECT_EQ(b.max, (Vec3d{1, 2, 5}));
    EXPECT_EQ(b.Center(), (Vec3d{0, 1, 4}));
    // The box is 2 units on each side, and the radius is half its diagonal: sqrt(12) / 2 =
    // sqrt(3).
    EXPECT_NEAR(b.Radius(), std::sqrt(3.0), 1e-12);
}
