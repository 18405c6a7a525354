/*
 * Checks MathHelper's angle, rotation, vector, circle and nearest-point formulas against values
 * worked out by hand. Many of the functions work in one plane and drop or replace the third
 * coordinate, so inputs often carry a stray value on that axis to show what becomes of it. Edge
 * cases such as equal points, empty ranges and empty lists have fixed results, including NaN and
 * infinity. Most functions depend on their arguments alone, but MoveInCircle also needs a scene
 * that has been stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/util/MathHelper.h"
#include "support/Frames.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using game::MathHelper;

namespace {

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance,
                      const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The same rotation (q and -q included).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const std::string& what) {
    // For unit quaternions the size of the dot product is the cosine of half the angle between
    // them, so 1 means the same rotation. The tolerance lets through about half a degree.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << what;
}

}  // namespace

TEST(MathHelper, AngleBetweenIsSignedByTheSecondPointsSide) {
    // Columns: vec1, vec2, degrees.
    struct Case {
        Vector2 a, b;
        float degrees;
    };
    // The angle is measured from the +x axis to the step from the first point to the second. From
    // (1, 1) to (2, 0) the step is (1, -1): 45 degrees, negative because y falls. Equal heights
    // count as positive, hence 180 for (-1, 0), and equal points give 0.
    const std::vector<Case> cases = {
        {{0, 0}, {0, -1}, -90.0f}, {{0, 0}, {-1, 0}, 180.0f},   {{3, 4}, {3, 4}, 0.0f},
        {{0, 0}, {1, 0}, 0.0f},    {{0, 0}, {0, 2}, 90.0f},     {{1, 1}, {2, 2}, 45.0f},
        {{1, 1}, {2, 0}, -45.0f},  {{0, 0}, {-1, -1}, -135.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathHelper::AngleBetween(c.a, c.b), c.degrees, 1e-4f)
            << "(" << c.a.x << "," << c.a.y << ") -> (" << c.b.x << "," << c.b.y << ")";
    }
}

TEST(MathHelper, AngleBetween3DMeasuresXYAndTakesItsSignFromZ) {
    // The angle is taken from x and y; only the sign comes from z.
    EXPECT_NEAR(MathHelper::AngleBetween3D({0, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    // The step in x and y is still (0, 1), so 90 degrees, but z falls from 0 to -5 and turns the
    // sign.
    EXPECT_NEAR(MathHelper::AngleBetween3D({0, 0, 0}, {0, 1, -5}), -90.0f, 1e-4f);
    // Without a step in x and y the angle is 0, however far apart the points are in z.
    EXPECT_EQ(MathHelper::AngleBetween3D({0, 0, 0}, {0, 0, 7}), 0.0f);
    // The step (-1, 0) gives 180 degrees and z falls from 2 to 1, hence -180.
    EXPECT_NEAR(MathHelper::AngleBetween3D({1, 0, 2}, {0, 0, 1}), -180.0f, 1e-4f);
}

TEST(MathHelper, NormalizeAngleAndClampAngle) {
    struct Normalize {
        float in, out;
    };
    // Whole turns are added or removed until the angle lies in [0, 360): -90 + 360 = 270 and 725 -
    // 720 = 5. A full turn gives 0, not 360.
    for (const auto& c : std::vector<Normalize>{
             {-90, 270}, {720, 0}, {359.5f, 359.5f}, {-0.5f, 359.5f}, {-720, 0}, {725, 5}}) {
        EXPECT_EQ(MathHelper::NormalizeAngle(c.in), c.out) << c.in;
    }

    // Columns: angle, min, max, result. The range moves by whole turns to the turn of angle.
    struct Clamp {
        float angle, min, max, result;
    };
    // The result stays in the turn of the input and is not normalized: for -400 the range -30..30
    // moves to -390..-330, giving -390, and for -50 the range 90..270 moves to -270..-90, giving
    // -90.
    const std::vector<Clamp> cases = {
        {350, -30, 30, 350},  // k = 360, range 330..390
        {300, -30, 30, 330},  // k = 360, clamped up to 330
        {10, -30, 30, 10},   {40, -30, 30, 30}, {-400, -30, 30, -390},
        {200, 90, 270, 200}, {80, 90, 270, 90}, {-50, 90, 270, -90},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathHelper::ClampAngle(c.angle, c.min, c.max), c.result)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST(MathHelper, RoundRotation2DGoesToTheNearestMultipleAndTiesGoUp) {
    // Columns: Euler angles in, precision, degrees about z out.
    struct Case {
        Vector3 euler;
        float precision;
        float expected;
    };
    // The z angle is divided by the precision, rounded and multiplied back: 13 / 5 = 2.6 becomes
    // 3, so 15. For 359 by 90 the result is 360, the same rotation as 0, which the comparison
    // accepts.
    const std::vector<Case> cases = {
        {{0, 0, 44}, 90, 0},
        {{0, 0, 46}, 90, 90},
        {{0, 0, 100}, 90, 90},
        {{0, 0, 359}, 90, 360},
        {{0, 0, 12}, 5, 10},
        {{0, 0, 13}, 5, 15},
        // x and y are dropped.
        {{30, 20, 44}, 90, 0},
    };
    for (const auto& c : cases) {
        ExpectSameRotation(MathHelper::RoundRotation2D(Quaternion::Euler(c.euler), c.precision),
                           Quaternion::Euler(0, 0, c.expected),
                           "z " + std::to_string(c.euler.z) + " by " + std::to_string(c.precision));
    }

    // A tie: the precision is twice the z angle the rotation reads back, so z lies exactly
    // halfway between 0 and the precision.
    for (float deg : {45.0f, 30.0f, 100.0f}) {
        const Quaternion q = Quaternion::Euler(0, 0, deg);
        // Read back and not taken from deg, since the way through a quaternion may shift the angle
        // slightly and the tie would be lost. z / (2z) is exactly 0.5, which must round up to 1.
        const float z = q.eulerAngles().z;
        ExpectSameRotation(MathHelper::RoundRotation2D(q, 2.0f * z),
                           Quaternion::Euler(0, 0, 2.0f * z), "tie at " + std::to_string(z));
    }
}

TEST(MathHelper, VectorFormulas) {
    EXPECT_EQ(MathHelper::PerpendicularVector2D({1, 0, 0}, true), (Vector3{0, -1, 0}));
    EXPECT_EQ(MathHelper::PerpendicularVector2D({1, 0, 0}, false), (Vector3{0, 1, 0}));
    // With true, (x, y) becomes (y, -x), a clockwise quarter turn, so (2, 3) gives (3, -2). The 9
    // in z is replaced by 0.
    EXPECT_EQ(MathHelper::PerpendicularVector2D({2, 3, 9}, true), (Vector3{3, -2, 0}));
    ExpectVectorNear(MathHelper::RotateDirectionByAngle({1, 0, 0}, 90), {0, 1, 0}, 1e-6f,
                     "quarter turn");
    ExpectVectorNear(MathHelper::RotateDirectionByAngle({0, 2, 5}, -90), {2, 0, 5}, 1e-6f,
                     "keeps z");
    ExpectVectorNear(MathHelper::DirectionTo({1, 1, 1}, {4, 5, 1}), {0.6f, 0.8f, 0.0f}, 1e-6f,
                     "3-4-5");
    // Equal points have no direction, and the result is NaN rather than a zero vector.
    EXPECT_TRUE(std::isnan(MathHelper::DirectionTo({1, 1, 1}, {1, 1, 1}).x));

    EXPECT_EQ(MathHelper::Remap(5, 0, 10, 0, 100), 50.0f);
    EXPECT_EQ(MathHelper::Remap(15, 0, 10, 0, 100), 150.0f);  // no clamping
    // A source range may run backwards: (2 - 10) / (0 - 10) = 0.8.
    EXPECT_EQ(MathHelper::Remap(2, 10, 0, 0, 1), 0.8f);
    // A source range of zero width divides by zero: infinite for a value off the range, NaN for a
    // value on it.
    EXPECT_TRUE(std::isinf(MathHelper::Remap(2, 1, 1, 0, 10)));
    EXPECT_TRUE(std::isnan(MathHelper::Remap(1, 1, 1, 0, 10)));

    // (1, 0) turned towards -y: from - target points along +x, and the sprite's up turns away.
    ExpectVectorNear(MathHelper::LookAt2D({0, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {0, -1, 0},
                     1e-6f, "look at -x");
    // Here from - target is (0, 1, 0), which is already the unturned up direction, so nothing
    // rotates.
    ExpectVectorNear(MathHelper::LookAt2D({0, 0, 0}, {0, -1, 0}) * Vector3{1, 0, 0}, {1, 0, 0},
                     1e-6f, "look at -y");
}

TEST(MathHelper, CirclesAreUnitExceptMoveInCircle) {
    const float halfPi = 1.57079637f;
    EXPECT_FLOAT_EQ(MathHelper::AngleOnCircle({1, 1}, {1, 3}), halfPi);
    // The 3D variants work in the x-z plane: the step from centre to point is (0, 2) there, and
    // the 5 in y has no influence.
    EXPECT_FLOAT_EQ(MathHelper::AngleOnCircle3D({1, 0, 1}, {1, 5, 3}), halfPi);
    // The radius is 1 and the centre's z is not kept: (1 + 1, 2 + 0, 0). In the 3D variant below
    // it is y that becomes 0.
    ExpectVectorNear(MathHelper::PointOnCircle({1, 2, 3}, 0.0f), {2, 2, 0}, 1e-6f, "2D point");
    ExpectVectorNear(MathHelper::PointOnCircle3D({1, 2, 3}, halfPi), {1, 0, 4}, 1e-6f, "3D point");
    // The two angles are added, 0.25 + 0.5 = 0.75 rad, and the point lies at radius 1 around x =
    // 1, z = 2.
    ExpectVectorNear(MathHelper::MoveInCircleByAngle3D({1, 7, 2}, 0.25f, 0.5f),
                     {1 + std::cos(0.75f), 0, 2 + std::sin(0.75f)}, 1e-6f, "3D move");
    // Heading of (0, y, 2) is +z; a quarter turn more is -x. Length and y are dropped.
    ExpectVectorNear(MathHelper::RotateByAngle({0, 3, 2}, halfPi), {-1, 0, 0}, 1e-6f, "heading");

    engine::Scene scene;
    // MoveInCircle is given no time, so the frame length comes from the scene's clock. The scene
    // has to exist and have been stepped before the calls below.
    testing_support::StepFrames(scene, 1);  // one frame of 1/60 s
    // 30 rad/s for 1/60 s is half a radian, radius 2.
    ExpectVectorNear(MathHelper::MoveInCircle({1, 2, 3}, 2.0f, 0.0f, 30.0f, false),
                     {1 + 2 * std::cos(0.5f), 2 + 2 * std::sin(0.5f), 0}, 1e-5f, "anticlockwise");
    // Clockwise only flips the sign of the angle, so the cosine part matches the case above and
    // the sine part is subtracted.
    ExpectVectorNear(MathHelper::MoveInCircle({1, 2, 3}, 2.0f, 0.0f, 30.0f, true),
                     {1 + 2 * std::cos(0.5f), 2 - 2 * std::sin(0.5f), 0}, 1e-5f, "clockwise");
}

TEST(MathHelper, GetClosestOverTransformsCountsOnlyStrictlyWithinTheLimit) {
    engine::Scene scene;
    auto at = [&](const char* name, Vector3 p) {
        auto* go = scene.CreateGameObject(name);
        go->transform().SetPosition(p);
        return &go->transform();
    };
    // Distances from the origin are 3, 1.5, 1.5 and 2: one beyond the limit of 2, two tied within
    // it and one exactly on it.
    engine::Transform* far = at("far", {3, 0, 0});
    engine::Transform* nearA = at("nearA", {0, 1.5f, 0});
    engine::Transform* nearB = at("nearB", {0, 0, -1.5f});
    engine::Transform* edge = at("edge", {2, 0, 0});

    const std::vector<engine::Transform*> all{far, nearA, nearB, edge};
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, all, 2.0f), nearA);  // first of equals wins
    const std::vector<engine::Transform*> reversed{edge, nearB, nearA, far};
    // The same objects in reverse order give the other of the tied pair, so list order decides a
    // tie.
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, reversed, 2.0f), nearB);
    // Exactly at the limit does not count.
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, std::vector<engine::Transform*>{edge}, 2.0f),
              nullptr);
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, std::vector<engine::Transform*>{edge}, 2.0001f),
              edge);
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, std::vector<engine::Transform*>{}, 10.0f), nullptr);
}

TEST(MathHelper, GetClosestOverPoints) {
    const std::vector<Vector3> points{{5, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0.5f}};
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, points), (Vector3{0, 0, 0.5f}));
    const std::vector<Vector3> tied{{2, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Both (0, 0, 1) and (1, 0, 0) are about 0.71 away and (2, 0, 0) about 1.58, so the earlier of
    // the tied pair wins.
    EXPECT_EQ(MathHelper::GetClosest({0.5f, 0, 0.5f}, tied), (Vector3{0, 0, 1}));  // first wins
    // Points are returned by value and cannot be null, so negative infinity stands for no result;
    // the overload for transforms gives nullptr.
    EXPECT_EQ(MathHelper::GetClosest({0, 0, 0}, std::vector<Vector3>{}),
              Vector3::negativeInfinity());
}
