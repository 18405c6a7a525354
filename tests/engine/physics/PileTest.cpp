/*
 * Stresses the solver with many balls colliding in a sealed box, first for containment and then
 * for repeatability. Both tests fill the box through the same seeded builder, so a failure can be
 * replayed with the same start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// A closed box of solid walls (floor, four sides, lid) around an inside of 4 x 6 x 4 units from
// y = 0, with `count` balls thrown about in it.
std::vector<GameObject*> pourBalls(Scene& scene, int count, unsigned seed) {
    const float t = 1.0f;  // wall thickness
    // Slabs are centred half a thickness outside the inner space, so the floor's top lies at y = 0
    // and the lid's underside at y = 6. Both are 6 wide to cover the tops and bottoms of the side
    // walls.
    MakeBox(scene, "floor", {0, -t / 2, 0}, {4 + 2 * t, t, 4 + 2 * t});
    MakeBox(scene, "lid", {0, 6 + t / 2, 0}, {4 + 2 * t, t, 4 + 2 * t});
    MakeBox(scene, "west", {-2 - t / 2, 3, 0}, {t, 6, 4});
    MakeBox(scene, "east", {2 + t / 2, 3, 0}, {t, 6, 4});
    MakeBox(scene, "south", {0, 3, -2 - t / 2}, {4, 6, t});
    MakeBox(scene, "north", {0, 3, 2 + t / 2}, {4, 6, t});
    std::vector<GameObject*> balls;
    RandomStream random(seed);
    for (int i = 0; i < count; ++i) {
        // Fills 8 x 8 layers from the bottom. Ball 299 gets layer 4, row 5, column 3, so it starts
        // near (-0.25, 2.3, 0.65). The spacing of 0.45 exceeds the diameter of 0.4, so no two
        // balls overlap at the start.
        const int layer = i / 64, row = (i % 64) / 8, col = i % 8;
        const Vector3 at{-1.6f + col * 0.45f, 0.5f + layer * 0.45f, -1.6f + row * 0.45f};
        GameObject* ball = MakeBall(scene, "ball " + std::to_string(i), at, 0.2f);
        Rigidbody* rb = AddBody(ball);
        // Braces evaluate their elements left to right, which fixes the order of the three draws;
        // the repeatability test relies on that.
        rb->SetVelocity(
            {random.Range(-6.0f, 6.0f), random.Range(-2.0f, 8.0f), random.Range(-6.0f, 6.0f)});
        balls.push_back(ball);
    }
    return balls;
}

}  // namespace

TEST(Pile, ThreeHundredBallsThrownAboutInAClosedBoxStayInside) {
    Scene scene;
    const std::vector<GameObject*> balls = pourBalls(scene, 300, 7);
    Steps(scene, 200);
    int outside = 0;
    float highest = 0;
    for (GameObject* ball : balls) {
        const Vector3 p = ball->transform().position();
        // Judges the ball's centre, not its surface.
        const bool in = p.x > -2 && p.x < 2 && p.z > -2 && p.z < 2 && p.y > 0 && p.y < 6;
        if (!in) {
            ++outside;
            ADD_FAILURE() << ball->name << " escaped to " << p.x << " " << p.y << " " << p.z;
        }
        highest = std::max(highest, p.y);
    }
    EXPECT_EQ(outside, 0);
    EXPECT_LT(highest, 2.5f) << "settled into a heap of about five layers";
}

TEST(Pile, TheSameRunGivesTheSameResult) {
    auto run = [] {
        Scene scene;
        std::vector<std::string> heard;
        const std::vector<GameObject*> balls = pourBalls(scene, 60, 3);
        // Nine balls and the sensor write to one list, so the order of callbacks between listeners
        // is compared too.
        for (int i = 0; i < 60; i += 7) Listen(balls[size_t(i)], heard);
        GameObject* sensor = MakeBox(scene, "sensor", {0, 0.5f, 0}, {2, 1, 2}, true);
        Listen(sensor, heard);
        Steps(scene, 90);
        std::vector<float> state;
        for (GameObject* b : balls) {
            const Vector3 p = b->transform().position();
            const Quaternion q = b->transform().rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return std::make_pair(state, heard);
    };
    const auto first = run();
    const auto second = run();
    // Must stop the test on a mismatch, since memcmp reads the first run's length from both
    // buffers.
    ASSERT_EQ(first.first.size(), second.first.size());
    EXPECT_EQ(
        std::memcmp(first.first.data(), second.first.data(), first.first.size() * sizeof(float)), 0)
        << "bit for bit";
    EXPECT_EQ(first.second, second.second);
    // Guards against two silent runs passing as equal.
    EXPECT_GT(first.second.size(), 20u);
}
