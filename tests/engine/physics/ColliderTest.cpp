/*
 * Checks what colliders and bodies do with unusable settings, and how a collider follows its
 * object's transform. Each setter gets a bad value, then the captured log, the stored value and
 * often a raycast show the outcome, so that the report, the setting and the real shape are
 * compared with each other. Zero and negative sizes are accepted in some form, while values that
 * are not finite leave the old setting in place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Casts a ray along +x from (fromX, 0, 0) on every layer. A miss gives -1, which no hit can
// return, so it fails a comparison with any real distance.
float distanceEast(float fromX = 0) {
    RaycastHit hit;
    return Physics::Raycast({fromX, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::kAll) ? hit.distance
                                                                                 : -1.0f;
}

}  // namespace

TEST(Collider, BadSizesAreReportedAndGiveDefinedShapes) {
    Scene scene;
    GameObject* go = MakeBox(scene, "brick", {5, 0, 0});
    auto* box = go->GetComponent<BoxCollider>();
    LogCapture log;
    box->SetSize({-2, 1, 1});
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "BoxCollider::SetSize(): size (-2, 1, 1) on \"brick\" is negative"));
    // The sign is dropped and the size used: half of 2 puts the near face at 5 - 1 = 4.
    EXPECT_EQ(box->size(), (Vector3{2, 1, 1}));
    EXPECT_EQ(distanceEast(), 4.0f);
    log.clear();
    box->SetSize({0, 1, 1});
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "BoxCollider::SetSize(): size (0, 1, 1) on \"brick\" is zero"));
    EXPECT_EQ(distanceEast(), 5.0f) << "a flat box is still hit on its plane";
    log.clear();
    box->SetSize({NAN, 1, 1});
    EXPECT_TRUE(log.contains(LogLevel::Warning, "is not a size; the old size (0, 1, 1) is kept"));
    box->SetCenter({INFINITY, 0, 0});
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Collider::SetCenter()"));
    EXPECT_EQ(box->center(), Vector3::zero());

    GameObject* ballGo = MakeBall(scene, "ball", {-5, 0, 0}, 0.5f);
    auto* ball = ballGo->GetComponent<SphereCollider>();
    log.clear();
    ball->SetRadius(-1);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "SphereCollider::SetRadius(): radius -1 on \"ball\" is negative"));
    EXPECT_EQ(ball->radius(), 1.0f);
    // Radius -1 counts as 1, so a ray from -10 meets the ball centred at -5 after 5 - 1 = 4.
    EXPECT_NEAR(distanceEast(-10), 4.0f, 1e-6f);
    ball->SetRadius(0);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "SphereCollider::SetRadius(): radius is zero"));

    GameObject* pillGo = scene.CreateGameObject("pill");
    auto* pill = pillGo->AddComponent<CapsuleCollider>();
    log.clear();
    pill->SetDirection(3);
    EXPECT_TRUE(log.contains(
        LogLevel::Warning,
        "CapsuleCollider::SetDirection(): axis 3 on \"pill\" is not 0 (x), 1 (y) or 2 (z)"));
    EXPECT_EQ(pill->direction(), 1);
    pill->SetHeight(-4);
    EXPECT_EQ(pill->height(), 4.0f);
    pill->SetRadius(NAN);
    EXPECT_EQ(pill->radius(), 0.5f);

    // Degenerate shapes still step without trouble.
    AddBody(ballGo);
    AddBody(go);
    // A zero scale flattens every side at once, on top of the size that is already zero along x.
    go->transform().SetLocalScale({0, 0, 0});
    Steps(scene, 5);
    SUCCEED();
}

TEST(Collider, BodySettingsAreChecked) {
    Scene scene;
    GameObject* go = MakeBall(scene, "ball", {0, 0, 0});
    Rigidbody* rb = AddBody(go);
    LogCapture log;
    rb->SetMass(0);
    EXPECT_TRUE(log.contains(
        LogLevel::Warning,
        "Rigidbody::SetMass(): mass 0 of \"ball\" must be positive; the mass stays 1"));
    EXPECT_EQ(rb->mass(), 1.0f);
    rb->SetDrag(-1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Rigidbody::SetDrag()"));
    EXPECT_EQ(rb->drag(), 0.0f);
    rb->SetAngularDrag(NAN);
    EXPECT_EQ(rb->angularDrag(), 0.05f);
    rb->SetVelocity({NAN, 0, 0});
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Rigidbody::SetVelocity()"));
    rb->AddForce({0, INFINITY, 0});
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Rigidbody::AddForce(): the force on \"ball\" is not a number"));
    Steps(scene, 2);
    // A NaN that got into the velocity or force would spread to the position within these steps
    // and stay there.
    EXPECT_TRUE(std::isfinite(go->transform().position().y));
}

TEST(Collider, FollowsItsObjectAndItsScale) {
    Scene scene;
    GameObject* box = MakeBox(scene, "box", {3, 0, 0});
    EXPECT_EQ(distanceEast(), 2.5f);
    box->transform().SetLocalScale({3, 1, 1});
    // No step runs between the change of scale and the ray, so queries must pick up the transform
    // themselves: 3 - 1.5 = 1.5.
    EXPECT_EQ(distanceEast(), 1.5f);
    box->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(distanceEast(), 2.5f, 1e-5f) << "turned, its long side runs along z";

    // A static trigger grown by its object's scale reaches its neighbour.
    std::vector<std::string> heard;
    GameObject* wall = MakeBox(scene, "wall", {0, 0, 10}, Vector3::one(), true);
    Listen(wall, heard);
    GameObject* brick = MakeBox(scene, "brick", {1, 0, 10});
    AddBody(brick, true);
    Steps(scene, 2);
    EXPECT_TRUE(heard.empty());
    // Wall and brick only meet at x = 0.5 so far, which is not reported. Scaled by 1.2, the wall
    // reaches 0.6 and overlaps the brick by 0.1.
    wall->transform().SetLocalScale({1.2f, 1, 1});
    Steps(scene, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"wall TriggerEnter brick"}));
}
