/*
 * Runs rigid bodies through fixed steps of 0.02 s and compares the movement with values worked out
 * by hand. Each test builds a scene, adds shapes and bodies through the helpers of the test kit,
 * changes a body or its transform, steps the scene and then reads position, velocity or sleep
 * state. Control passes both ways: simulated bodies write their transforms, while kinematic ones
 * follow theirs. Gravity belongs to the Physics class and not to a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Log.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Pushes its body with a torque every physics step.
class Spinner final : public Behaviour<Spinner> {
public:
    // The torque has a part along each axis, so a rotation lock that misses one axis would show.
    Vector3 torque{40, 25, -30};
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddTorque(torque); }
};

}  // namespace

TEST(Body, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        bool torque;
        float expected;  // change of velocity (or angular velocity) along x after one step
    };
    // Mass 2, a ball of radius 0.5 (inertia 0.4 m r^2 = 0.2), no gravity or drag, 10 units pushed
    // along x over one step of 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, false, 10.0f * 0.02f},
        {ForceMode::Impulse, false, 10.0f / 2},
        {ForceMode::VelocityChange, false, 10.0f},
        {ForceMode::Force, true, 10.0f / 0.2f * 0.02f},
        {ForceMode::Acceleration, true, 10.0f * 0.02f},
        {ForceMode::Impulse, true, 10.0f / 0.2f},
        {ForceMode::VelocityChange, true, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << (c.torque ? " torque" : " force"));
        Scene scene;
        GameObject* ball = MakeBall(scene, "ball", {0, 5, 0});
        // The flags of AddBody are kinematic and gravity; left out, they give a simulated body
        // that falls.
        Rigidbody* rb = AddBody(ball, false, false);
        rb->SetMass(2);
        // A turning ball would lose 0.05 * 0.02 = 0.1 % of its speed per step to the default
        // angular drag of 0.05, too much for the last check, which allows a change of 1e-5.
        rb->SetAngularDrag(0);
        Steps(scene, 1);
        if (c.torque)
            rb->AddTorque({10, 0, 0}, c.mode);
        else
            rb->AddForce({10, 0, 0}, c.mode);
        Steps(scene, 1);
        const Vector3 v = c.torque ? rb->angularVelocity() : rb->velocity();
        // The tolerance grows with the expected value: 1e-4 for results up to 1, but 5e-3 for the
        // 50 of an impulse torque.
        EXPECT_NEAR(v.x, c.expected, 1e-4f * std::max(1.0f, c.expected));
        EXPECT_EQ(v.y, 0.0f);
        Steps(scene, 1);
        const Vector3 later = c.torque ? rb->angularVelocity() : rb->velocity();
        EXPECT_NEAR(later.x, v.x, 1e-5f) << "a force acts over one step only";
    }
}

TEST(Body, DragStopsABallWithinAStepOrTwo) {
    Scene scene;
    MakeGround(scene);
    GameObject* rolling = MakeBall(scene, "rolling", {0, 0.5f, 0});
    Rigidbody* r = AddBody(rolling);
    GameObject* flying = MakeBall(scene, "flying", {5, 3, 0});
    Rigidbody* f = AddBody(flying);
    Steps(scene, 5);
    r->SetVelocity({6, 0, 0});
    f->SetVelocity({0, 4, 2});
    Steps(scene, 1);
    // With this drag the factor 1 - drag * dt is 1 - 2000 * 0.02 = -39. Used as it is, it would
    // turn the velocity round and make it 39 times larger, so the factor has to stop at zero.
    r->SetDrag(2000);
    f->SetDrag(2000);
    Steps(scene, 2);
    const Vector3 rollingAt = rolling->transform().position(),
                  flyingAt = flying->transform().position();
    EXPECT_LT(r->velocity().magnitude(), 1e-3f);
    // The flying ball touches nothing, so its velocity must be exactly zero; the one in contact
    // with the ground gets a small tolerance.
    EXPECT_EQ(f->velocity(), Vector3::zero()) << "gravity's pull is dragged away as well";
    Steps(scene, 30);
    EXPECT_NEAR((rolling->transform().position() - rollingAt).magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(flying->transform().position(), flyingAt) << "it comes to rest where it is";

    // Drag as the formula has it: v *= 1 - drag * dt.
    Scene other;
    GameObject* ball = MakeBall(other, "ball", {0, 0, 0});
    Rigidbody* b = AddBody(ball, false, false);
    b->SetDrag(10);
    b->SetVelocity({1, 0, 0});
    Steps(other, 1);
    // One step leaves 1 - 10 * 0.02 = 0.8 of the speed.
    EXPECT_NEAR(b->velocity().x, 0.8f, 1e-6f);
}

TEST(Body, FrozenRotationHoldsUnderTorque) {
    // The run without the constraint is the control: it proves that the same fall and torques do
    // turn the box, so the frozen run cannot pass just because nothing pushed it.
    for (bool frozen : {true, false}) {
        Scene scene;
        MakeGround(scene);
        GameObject* box = MakeBox(scene, "box", {0, 2, 0});
        box->transform().SetRotation(Quaternion::Euler(10, 20, 30));
        Rigidbody* rb = AddBody(box);
        if (frozen) rb->SetConstraints(FreezeRotation);
        box->AddComponent<Spinner>();
        const Quaternion start = box->transform().rotation();
        Steps(scene, 5);
        rb->AddTorque({0, 0, 50}, ForceMode::Impulse);
        Steps(scene, 80);  // falls on a corner and lands, pushed around all the time
        if (frozen) {
            EXPECT_EQ(box->transform().rotation(), start);
            EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
        } else {
            EXPECT_NE(box->transform().rotation(), start) << "the control turns";
        }
    }
}

TEST(Body, FrozenPositionAxesDoNotMove) {
    Scene scene;
    GameObject* ball = MakeBall(scene, "ball", {1, 5, 2});
    Rigidbody* rb = AddBody(ball);
    rb->SetConstraints(FreezePositionX | FreezePositionY);
    // All three axes get a speed, so a frozen axis has to cancel both a velocity set by hand and,
    // along y, the pull of gravity.
    rb->SetVelocity({3, 3, 3});
    Steps(scene, 10);
    const Vector3 p = ball->transform().position();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 5.0f) << "not even gravity moves it";
    // Ten steps last 0.2 s, so the free axis moves 3 * 0.2 = 0.6.
    EXPECT_NEAR(p.z, 2.0f + 3 * 0.2f, 1e-4f);
}

TEST(Body, GameCodeMovingASimulatedBodyKeepsItsVelocity) {
    Scene scene;
    GameObject* ball = MakeBall(scene, "ball", {0, 0, 0});
    Rigidbody* rb = AddBody(ball, false, false);
    rb->SetVelocity({1, 0, 0});
    Steps(scene, 1);
    EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-6f);
    // A jump by game code is not motion. Taken as such, going from 0.02 to 5 in one step would
    // mean a speed of 249 along x; instead the body goes on at 1 and adds its usual 0.02 to the
    // new place.
    ball->transform().SetPosition({5, 1, 0});
    Steps(scene, 1);
    EXPECT_NEAR(ball->transform().position().x, 5.02f, 1e-5f);
    EXPECT_EQ(ball->transform().position().y, 1.0f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
}

TEST(Body, KinematicBodiesFollowTheirTransformAndAreHandedOverWhereTheyStand) {
    Scene scene;
    GameObject* ground = MakeGround(scene);
    (void)ground;
    GameObject* brick = MakeBox(scene, "brick", {0, 3, 0});
    Rigidbody* rb = AddBody(brick, true);
    for (int i = 1; i <= 10; ++i) {
        brick->transform().SetPosition({0.1f * i, 3, 0});
        Steps(scene, 1);
        EXPECT_EQ(brick->transform().position(), (Vector3{0.1f * i, 3, 0})) << "never pulled";
    }
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f) << "moved 0.1 per 0.02 s step";
    // The speed of 5 came from following the transform. The handover must drop it, or the brick
    // would fly on along x when the simulation takes over.
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    Steps(scene, 1);
    EXPECT_NEAR(brick->transform().position().x, 1.0f, 1e-6f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_EQ(rb->velocity().x, 0.0f) << "handed over at rest";
    // Falling from a centre height of 3 to 0.5 takes about 0.7 s, so the 2 s of these steps also
    // leave time to settle.
    Steps(scene, 100);
    EXPECT_NEAR(brick->transform().position().y, 0.5f, 0.02f) << "fell onto the ground";

    // And back: kinematic again, it stays where the game puts it.
    rb->SetIsKinematic(true);
    brick->transform().SetPosition({0, 5, 0});
    // A body still simulated would drop by about 0.2 in these ten steps, so the exact comparison
    // shows that gravity has let go.
    Steps(scene, 10);
    EXPECT_EQ(brick->transform().position(), (Vector3{0, 5, 0}));
}

TEST(Body, GravitySwitchAndWorldGravity) {
    Scene scene;
    GameObject* a = MakeBall(scene, "a", {0, 0, 0});
    Rigidbody* ra = AddBody(a, false, false);
    GameObject* b = MakeBall(scene, "b", {5, 0, 0});
    AddBody(b);
    Steps(scene, 10);
    EXPECT_EQ(a->transform().position(), Vector3::zero());
    EXPECT_LT(b->transform().position().y, -0.1f);
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    // World gravity now points along x. Ball a had gravity off until here and never gained a
    // downward speed, which is why its y can be compared with exactly 0 below.
    Physics::SetGravity({2, 0, 0});
    ra->SetUseGravity(true);
    Steps(scene, 10);
    EXPECT_GT(a->transform().position().x, 0.01f);
    EXPECT_EQ(a->transform().position().y, 0.0f);
}

TEST(Body, SimulatedBodiesUnderParentsAndNestedBodiesLandWhereTheyShould) {
    Scene scene;
    MakeGround(scene);
    // A ball under a turned, scaled parent without a body: it still falls straight down.
    GameObject* holder = scene.CreateGameObject("holder");
    holder->transform().SetPosition({3, 2, 0});
    holder->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    holder->transform().SetLocalScale({2, 2, 2});
    // The position given to MakeBall is in world space even with a parent: the ball starts at
    // height 4, not at 4 above the holder.
    GameObject* ball = MakeBall(scene, "ball", {3, 4, 0}, 0.25f, &holder->transform());
    AddBody(ball);
    // A body carrying another body: both fall under gravity once, not twice.
    GameObject* carrier = MakeBall(scene, "carrier", {-3, 4, 0}, 0.5f);
    AddBody(carrier, false, true);
    GameObject* rider = MakeBall(scene, "rider", {-3, 6, 0}, 0.5f, &carrier->transform());
    AddBody(rider, false, true);
    Steps(scene, 10);
    const float fallen = 4 - carrier->transform().position().y;
    // The formula gives 0.196 after 0.2 s. The tolerance leaves room for moving in steps: adding
    // each step's gain in speed before moving gives 9.81 * 0.0004 * 55 = 0.216.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
    // The rider is a child of the carrier, so the carrier's movement must not be added to the
    // rider's own fall, which would give twice the distance.
    EXPECT_NEAR(6 - rider->transform().position().y, fallen, 1e-4f);
    EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(4 - ball->transform().position().y, fallen, 1e-4f);
    Steps(scene, 150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "radius 0.25 scaled by 2";
}

TEST(Body, ABodyOutsideTheWorldKeepsItsSettingsAndComplainsAboutForces) {
    Scene scene;
    GameObject* ball = MakeBall(scene, "ball", {0, 0, 0});
    // The object is switched off before it gets its body, so the body stays out of the world until
    // SetActive(true).
    ball->SetActive(false);
    Rigidbody* rb = AddBody(ball, false, false);
    LogCapture log;
    rb->AddForce({1, 0, 0});
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Rigidbody::AddForce(): \"ball\" is not in the physics world"));
    rb->AddTorque({1, 0, 0});
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Rigidbody::AddTorque()"));
    // Unlike a force, a velocity set outside the world is kept, and it takes effect once the
    // object is active: 2 * 0.02 = 0.04 in the first step.
    rb->SetVelocity({2, 0, 0});
    EXPECT_EQ(rb->velocity(), (Vector3{2, 0, 0}));
    EXPECT_FALSE(rb->IsSleeping());
    Steps(scene, 3);
    EXPECT_EQ(ball->transform().position(), Vector3::zero());
    ball->SetActive(true);
    Steps(scene, 1);
    EXPECT_NEAR(ball->transform().position().x, 0.04f, 1e-6f) << "set before it came in";

    // A second body on one object stays out.
    log.clear();
    Rigidbody* second = ball->AddComponent<Rigidbody>();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "already has a rigid body"));
    // The refused body gets a different velocity, so any effect it had on the ball would show in
    // the first body's velocity.
    second->SetVelocity({0, 7, 0});
    Steps(scene, 1);
    EXPECT_EQ(rb->velocity(), (Vector3{2, 0, 0}));
}

TEST(Body, RestingBodiesFallAsleep) {
    Scene scene;
    MakeGround(scene);
    GameObject* ball = MakeBall(scene, "ball", {0, 0.5f, 0});
    Rigidbody* rb = AddBody(ball);
    Steps(scene, 200);
    EXPECT_TRUE(rb->IsSleeping());
    const Vector3 at = ball->transform().position();
    // The push must wake the sleeping body by itself, as nothing else moves in this scene.
    rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    Steps(scene, 2);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(ball->transform().position().y, at.y);
}

// A kinematic body is a moving platform: what rests against it may sleep while it stands still,
// and moving it wakes what it touches.
TEST(Body, AKinematicBodyKeepsWhatTouchesItAwakeOnlyWhileItMoves) {
    Scene scene;
    MakeGround(scene);
    // The wall's face is at 1 - 0.5 = 0.5, just where the ball of radius 0.5 ends, so the two
    // touch without overlapping.
    GameObject* wall = MakeBox(scene, "wall", {1, 0.5f, 0});
    AddBody(wall, true);
    GameObject* ball = MakeBall(scene, "ball", {0, 0.5f, 0});
    Rigidbody* rb = AddBody(ball);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);  // slides to a stop, never rolls on
    Steps(scene, 200);
    EXPECT_TRUE(rb->IsSleeping()) << "resting against a wall that has not moved";

    // The wall slides past the ball, its face still touching it.
    for (int i = 1; i <= 10; ++i) {
        // The movement is along z only, so the face stays at x = 0.5. After ten steps the wall has
        // shifted by 0.1, well within its half width of 0.5, and the ball still faces it.
        wall->transform().SetPosition({1, 0.5f, 0.01f * float(i)});
        Steps(scene, 1);
        EXPECT_FALSE(rb->IsSleeping()) << "frame " << i;
    }
    Steps(scene, 200);
    EXPECT_TRUE(rb->IsSleeping()) << "the wall stopped again";
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.01f) << "still against the wall";
}
