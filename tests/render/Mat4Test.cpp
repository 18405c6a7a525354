#include "render/Mat4.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using render::Mat4;

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mat4, PlacesPointsLikeTheSceneTransforms) {
    const Quaternion rotations[] = {Quaternion::Euler(90, 0, 0), Quaternion::Euler(10, 35, -70),
                                    Quaternion::AngleAxis(200, {1, 2, 3})};
    const Vector3 points[] = {{1, 0, 0}, {0.3f, -2, 5}, {-1, 1, 1}};
    for (const Quaternion& q : rotations)
        for (const Vector3& p : points) {
            expectNear(Mat4::Rotation(q).TransformPoint(p), q * p);
            // T * R * S, the order a transform applies its parts in.
            const Vector3 t{4, -1, 2}, s{2, 0.5f, 3};
            expectNear(Mat4::TRS(t, q, s).TransformPoint(p), t + q * Vector3::Scale(s, p), 1e-4f);
        }
}

TEST(Mat4, InverseUndoesAPlacement) {
    const Mat4 m = Mat4::TRS({3, 4, 5}, Quaternion::Euler(20, 40, 60), {2, 3, 0.5f});
    const Mat4 id = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
}

TEST(Mat4, TheTopDownCameraShowsNorthUpAndEastRight) {
    // The game's camera: 45 above (10, 0, 10), turned 90 degrees about x to look down.
    const Quaternion q = Quaternion::Euler(90, 0, 0);
    const Vector3 eye{10, 45, 10};
    const Mat4 view =
        Mat4::View(eye, q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0}, q * Vector3{0, 0, 1});
    const Mat4 vp = Mat4::Perspective(0.3f, 9.0f / 16.0f, 0.3f, 300.0f) * view;
    float c[4];
    vp.TransformPoint4({10, 0, 10}, c);
    EXPECT_NEAR(c[0] / c[3], 0.0f, 1e-5f);
    EXPECT_NEAR(c[1] / c[3], 0.0f, 1e-5f);
    vp.TransformPoint4({12, 0, 10}, c);  // east
    EXPECT_GT(c[0] / c[3], 0.05f);
    vp.TransformPoint4({10, 0, 12}, c);  // north
    EXPECT_GT(c[1] / c[3], 0.05f);
    vp.TransformPoint4({10, 5, 10}, c);  // nearer the camera, smaller depth
    float far[4];
    vp.TransformPoint4({10, 0, 10}, far);
    EXPECT_LT(c[2] / c[3], far[2] / far[3]);
    // North up and east right from above mirrors the picture: faces wind the other way.
    EXPECT_LT(view.Determinant3(), 0.0f);
}

}  // namespace
