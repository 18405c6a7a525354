/*
 * Checks which contacts are reported, to whom and when. Listeners write each message into a shared
 * list of lines of the form "receiver event other", which the tests compare after stepping the
 * scene. Enter is sent once when a contact starts and Exit when the bodies part; resting sends
 * nothing. The list collects until it is cleared, so a test clears it before each new phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

// Keeps the last collision it was told about.
class Impact final : public Behaviour<Impact> {
public:
    Collision last;
    int enters = 0, exits = 0;
    void OnCollisionEnter(const Collision& c) override {
        // The collision is copied, so the test can read it after the callback has returned.
        last = c;
        ++enters;
    }
    void OnCollisionExit(const Collision& c) override {
        last = c;
        ++exits;
    }
};

}  // namespace

TEST(Contact, AFallingBodyEntersTheGroundAndExitsWhenItLeaves) {
    Scene scene;
    Lines heard;
    GameObject* ground = MakeGround(scene);
    Listen(ground, heard);
    GameObject* ball = MakeBall(scene, "ball", {0, 2, 0});
    Rigidbody* rb = AddBody(ball);
    Listen(ball, heard);
    auto* impact = ball->AddComponent<Impact>();

    int steps = 0;
    // Stops at the first message, so that the details are those of the first touch; the limit of
    // 100 steps ends the loop if no contact comes.
    while (heard.empty() && steps < 100) {
        Steps(scene, 1);
        ++steps;
    }
    EXPECT_EQ(heard, (Lines{"ground CollisionEnter ball", "ball CollisionEnter ground"}));
    // The ball's underside falls 1.5, which takes about 0.55 s or 28 steps; a contact reported
    // much earlier would be wrong.
    EXPECT_GT(steps, 20) << "about 0.5 s of falling";
    EXPECT_EQ(impact->last.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(impact->last.gameObject, ground);
    // The ground has a collider but no body, so the collision names its object and leaves the body
    // null.
    EXPECT_EQ(impact->last.rigidbody, nullptr);
    EXPECT_NEAR(impact->last.point.y, 0.0f, 0.05f);
    // The velocity is that of the other side as seen from the receiver, so for a falling ball it
    // points up.
    EXPECT_GT(impact->last.relativeVelocity.y, 4.0f) << "the ground comes up at it at ~6 m/s";

    heard.clear();
    Steps(scene, 50);
    EXPECT_TRUE(heard.empty()) << "resting: no more news";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);

    // Lifted by game code: the contact ends at the next step.
    ball->transform().SetPosition({0, 3, 0});
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"ground CollisionExit ball", "ball CollisionExit ground"}));
    EXPECT_EQ(impact->exits, 1);

    // Thrown up from the ground: the contact ends once it has left.
    heard.clear();
    // The drop from 3 takes about 36 steps and the rest is settling. Exactly one Enter each also
    // means that no bounce breaks the contact.
    Steps(scene, 60);
    EXPECT_EQ(heard, (Lines{"ground CollisionEnter ball", "ball CollisionEnter ground"}));
    heard.clear();
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // In 0.1 s the ball rises by about 0.45, clear of the ground, and is still on its way up.
    Steps(scene, 5);
    EXPECT_EQ(heard, (Lines{"ground CollisionExit ball", "ball CollisionExit ground"}));
}

TEST(Contact, OnlyPairsWithASimulatedBodyCollide) {
    struct Case {
        const char* what;
        bool aBody, aKinematic, bBody, bKinematic;
        bool heard;
    };
    // what, a: body, kinematic; b: body, kinematic; contact expected
    const Case cases[] = {
        {"static and simulated", false, false, true, false, true},
        {"kinematic and simulated", true, true, true, false, true},
        {"simulated and simulated", true, false, true, false, true},
        {"static and kinematic", false, false, true, true, false},
        {"kinematic and kinematic", true, true, true, true, false},
        {"static and static", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Lines heard;
        GameObject* a = MakeBox(scene, "a", {0, 0, 0});
        if (c.aBody) AddBody(a, c.aKinematic, false);
        // The unit boxes overlap by half from the start and have no gravity, so a pair that can
        // collide reports it in the first step without any movement.
        GameObject* b = MakeBox(scene, "b", {0.5f, 0, 0});
        if (c.bBody) AddBody(b, c.bKinematic, false);
        Listen(a, heard);
        Steps(scene, 1);
        EXPECT_EQ(heard, c.heard ? Lines{"a CollisionEnter b"} : Lines{});
    }
}

TEST(Contact, ChildCollidersMakeOneBodyAndTellItsOwner) {
    Scene scene;
    Lines heard;
    GameObject* ground = MakeGround(scene);
    Listen(ground, heard);
    // A dumbbell: two boxes on children of the body's object, falling flat.
    GameObject* bell = scene.CreateGameObject("bell");
    bell->transform().SetPosition({0, 1, 0});
    AddBody(bell);
    Listen(bell, heard);
    GameObject* left =
        MakeBox(scene, "left", {-1, 1, 0}, {0.5f, 0.5f, 0.5f}, false, 0, &bell->transform());
    GameObject* right =
        MakeBox(scene, "right", {1, 1, 0}, {0.5f, 0.5f, 0.5f}, false, 0, &bell->transform());
    Listen(left, heard);
    Steps(scene, 100);
    // Both ends rest on the ground, the body between them stays level.
    EXPECT_NEAR(left->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(right->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(bell->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(right->transform().position().x - left->transform().position().x, 2.0f, 1e-4f);
    // Both ends land together and the order of their messages is not part of the check, so the
    // lines are sorted first.
    std::sort(heard.begin(), heard.end());
    // The body's owner hears one Enter for each child collider, both naming the ground, while the
    // ground hears the names of the children and not of the bell. The right box has no listener,
    // so it adds no line.
    EXPECT_EQ(heard, (Lines{"bell CollisionEnter ground", "bell CollisionEnter ground",
                            "ground CollisionEnter left", "ground CollisionEnter right",
                            "left CollisionEnter ground"}));
    EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(),
              bell->GetComponent<Rigidbody>());
}

TEST(Contact, AColliderSwitchedToTriggerOrDisabledStopsColliding) {
    Scene scene;
    Lines heard;
    GameObject* ground = MakeGround(scene);
    GameObject* ball = MakeBall(scene, "ball", {0, 0.5f, 0});
    AddBody(ball);
    Listen(ball, heard);
    Steps(scene, 150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    // The ball must be asleep here: taking away its support then also has to wake it, or it would
    // hang in the air.
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(scene, 20);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "nothing holds it any more";
    EXPECT_EQ(heard, (Lines{"ball CollisionEnter ground"})) << "a collider that left sends no exit";

    ground->GetComponent<BoxCollider>()->SetEnabled(true);
    ground->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Moving the ball keeps the speed of about 3.9 gained in the 20 steps of falling. The check
    // below needs it, as ten steps from rest would lower the ball by only about 0.2.
    ball->transform().SetPosition({0, 0.5f, 0});
    heard.clear();
    Steps(scene, 10);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "a trigger holds nothing up";
    // Only the first message is compared, as the ball may also leave the trigger within these
    // steps.
    EXPECT_EQ(heard.front(), "ball TriggerEnter ground");
}
