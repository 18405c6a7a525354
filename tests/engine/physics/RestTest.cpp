#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"

// A body that its drag stops at every step rests once it keeps still: it leaves the solver (and
// reads as sleeping) until something that moves by itself touches it or its world changes.
using namespace physics_test;

namespace {

// A ball on the ground, stopped by its drag as the game's balls are.
Rigidbody* restingBall(Scene& scene, const std::string& name, const Vector3& at) {
    Rigidbody* rb = AddBody(MakeBall(scene, name, at, 0.25f));
    rb->SetDrag(2000.0f);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    return rb;
}

}  // namespace

TEST(Rest, ABallItsDragStopsRestsWhereItStandsAndOneWithoutDragDoesNot) {
    Scene scene;
    MakeGround(scene);
    Rigidbody* stopped = restingBall(scene, "stopped", {0, 0.25f, 0});
    Rigidbody* free = AddBody(MakeBall(scene, "free", {3, 0.25f, 0}, 0.25f));
    Steps(scene, 5);
    EXPECT_TRUE(stopped->IsSleeping()) << "a few steps";
    EXPECT_FALSE(free->IsSleeping()) << "Bullet's own sleep takes two seconds";
    EXPECT_EQ(stopped->velocity(), Vector3::zero());
    const Vector3 at = stopped->transform()->position();
    Steps(scene, 100);
    EXPECT_EQ(stopped->transform()->position(), at);
}

// Every way the world can change around a resting ball, or the ball itself, brings it back.
TEST(Rest, ARestingBallTakesPartAgainWhenItsWorldChanges) {
    struct Case {
        const char* what;
        std::function<void(Scene&, Rigidbody&)> change;
        bool moves;  // it leaves its place within a second
    };
    const Case cases[] = {
        {"moved by hand",
         [](Scene&, Rigidbody& rb) {
             rb.transform()->SetPosition({0, 2, 0});
         },
         true},
        // Its drag stops it again at once, as it does any push.
        {"a velocity set",
         [](Scene&, Rigidbody& rb) {
             rb.SetVelocity({3, 0, 0});
         },
         false},
        {"a force",
         [](Scene&, Rigidbody& rb) {
             rb.AddForce({0, 500, 0}, ForceMode::Impulse);
         },
         false},
        {"its drag taken away", [](Scene&, Rigidbody& rb) { rb.SetDrag(0); }, false},
        {"gravity changed",
         [](Scene& scene, Rigidbody&) {
             scene.physics().SetGravity({0, 9.81f, 0});
         },
         false},
        {"the ground taken away",
         [](Scene& scene, Rigidbody&) { scene.DestroyImmediate(scene.Find("ground")); }, false},
        {"a ball falling on it",
         [](Scene& scene, Rigidbody&) {
             AddBody(MakeBall(scene, "falling", {0, 1.5f, 0}, 0.25f));
         },
         false},
        {"a moving wall pushing it",
         [](Scene& scene, Rigidbody&) {
             GameObject* wall = MakeBox(scene, "wall", {-1.2f, 0.5f, 0});
             AddBody(wall, true);
             for (int i = 1; i <= 40; ++i) {
                 wall->transform().SetPosition({-1.2f + 0.02f * float(i), 0.5f, 0});
                 Steps(scene, 1);
             }
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        MakeGround(scene);
        Rigidbody* rb = restingBall(scene, "ball", {0, 0.25f, 0});
        Steps(scene, 10);
        ASSERT_TRUE(rb->IsSleeping());
        const Vector3 at = rb->transform()->position();
        bool woke = false;
        scene.afterFixedStep = [&] { woke = woke || !rb->IsSleeping(); };
        c.change(scene, *rb);
        Steps(scene, 50);
        EXPECT_TRUE(woke);
        if (c.moves) {
            EXPECT_GT((rb->transform()->position() - at).magnitude(), 0.1f);
        }
    }
}

// A heap of balls stopped by their drag, with live ones poured onto it: everything stays inside
// the box, and once the pouring ends the whole heap rests.
TEST(Rest, APouredHeapStaysInItsBoxAndRests) {
    Scene scene;
    const float t = 1.0f;
    MakeBox(scene, "floor", {0, -t / 2, 0}, {4 + 2 * t, t, 4 + 2 * t});
    MakeBox(scene, "west", {-2 - t / 2, 4, 0}, {t, 8, 4});
    MakeBox(scene, "east", {2 + t / 2, 4, 0}, {t, 8, 4});
    MakeBox(scene, "south", {0, 4, -2 - t / 2}, {4, 8, t});
    MakeBox(scene, "north", {0, 4, 2 + t / 2}, {4, 8, t});
    std::vector<Rigidbody*> balls;
    // One every four steps, over the box in turn, each stopped by its drag 25 steps (half a
    // second) after it came, as the game's balls are.
    std::vector<int> born;
    for (int step = 0; step < 4 * 150 + 25; ++step) {
        if (step % 4 == 0 && balls.size() < 150) {
            const float x = 0.7f * float(int(balls.size() % 5) - 2);
            const float z = 0.5f * float(int(balls.size() % 7) - 3);
            balls.push_back(AddBody(MakeBall(scene, "ball", {x, 6.0f, z}, 0.25f)));
            born.push_back(step);
        }
        for (size_t i = 0; i < balls.size(); ++i)
            if (born[i] + 25 == step) {
                balls[i]->SetDrag(2000.0f);
                balls[i]->SetConstraints(RigidbodyConstraints::FreezeRotation);
            }
        Steps(scene, 1);
    }
    Steps(scene, 50);
    int inside = 0, resting = 0;
    for (Rigidbody* rb : balls) {
        const Vector3 p = rb->transform()->position();
        if (p.x > -2 && p.x < 2 && p.z > -2 && p.z < 2 && p.y > 0 && p.y < 8) ++inside;
        if (rb->IsSleeping()) ++resting;
    }
    EXPECT_EQ(inside, 150);
    EXPECT_EQ(resting, 150);
}
