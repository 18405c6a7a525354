/*
 * Casts rays at small hand-placed scenes and compares the reported collider, distance, point and
 * normal with values worked out from the shapes' sizes. No test here advances the scene: objects
 * are built or changed and the ray is cast straight away, so the queries have to see the current
 * state without a physics step. One hit record is often reused between casts, which makes the
 * return value the thing to check before reading it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

const Vector3 kEast{1, 0, 0}, kWest{-1, 0, 0}, kNorth{0, 0, 1}, kSouth{0, 0, -1};

}  // namespace

// The game casts along the floor plane from cell centres and rounds the hit points with floor and
// ceil, so faces on halves and on whole numbers must come back exactly, never a margin short.
TEST(Raycast, HitsBoxFacesExactly) {
    // Expected values follow from centre and half size: a unit box at x = 3 has its west face at
    // 2.5, and the border slab at x = -7, 2 wide, has its east face at -6, which is 8 from an
    // origin at x = 2.
    struct Case {
        Vector3 boxCenter, boxSize, origin, direction;
        float distance;
        Vector3 point, normal;
    };
    // box centre, box size, ray origin, direction, distance, point, normal
    const Case cases[] = {
        {{3, 0, 0}, {1, 1, 1}, {0, 0, 0}, kEast, 2.5f, {2.5f, 0, 0}, {-1, 0, 0}},
        {{3, 0, 0}, {1, 1, 1}, {7, 0, 0}, kWest, 3.5f, {3.5f, 0, 0}, {1, 0, 0}},
        {{1.5f, 0, 2}, {1, 1, 1}, {5, 0, 2}, kWest, 3.0f, {2.0f, 0, 2}, {1, 0, 0}},
        {{4, 0, 0}, {1, 1, 1}, {1, 0, 0}, kEast, 2.5f, {3.5f, 0, 0}, {-1, 0, 0}},
        {{3, 0.25f, 7}, {1, 2, 1}, {3, 0, 0}, kNorth, 6.5f, {3, 0, 6.5f}, {0, 0, -1}},
        {{-2, 0, -6}, {1, 1, 1}, {-2, 0, 3}, kSouth, 8.5f, {-2, 0, -5.5f}, {0, 0, 1}},
        // A wall piece on the neighbouring cell, a whole-number face, a wide border slab.
        {{6, 0, 2}, {1, 1, 1}, {5, 0, 2}, kEast, 0.5f, {5.5f, 0, 2}, {-1, 0, 0}},
        {{-7, 0, 0}, {2, 1, 40}, {2, 0, 0}, kWest, 8.0f, {-6, 0, 0}, {1, 0, 0}},
        {{0, 0, 101}, {30, 3, 2}, {0, 0, 0}, kNorth, 100.0f, {0, 0, 100}, {0, 0, -1}},
        // A ray grazing a box's bottom or top face along the floor plane still hits it.
        {{3, 0.5f, 0}, {1, 1, 1}, {0, 0, 0}, kEast, 2.5f, {2.5f, 0, 0}, {-1, 0, 0}},
        {{3, -0.5f, 0}, {1, 1, 1}, {0, 0, 0}, kEast, 2.5f, {2.5f, 0, 0}, {-1, 0, 0}},
        // Any direction length will do.
        {{3, 0, 0}, {1, 1, 1}, {0, 0, 0}, {10, 0, 0}, 2.5f, {2.5f, 0, 0}, {-1, 0, 0}},
    };
    // A new scene for each row keeps earlier boxes out of the ray's way. The comparisons are exact
    // on purpose; a tolerance would hide a collision margin.
    for (const Case& c : cases) {
        Scene scene;
        GameObject* box = MakeBox(scene, "box", c.boxCenter, c.boxSize);
        RaycastHit hit;
        // The reach of 150 exceeds the longest case, 100, so range never decides the outcome here.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 150.0f, LayerMask::kAll))
            << c.boxCenter.x << " " << c.boxCenter.z;
        EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
        EXPECT_EQ(hit.distance, c.distance);
        EXPECT_EQ(hit.point, c.point);
        EXPECT_EQ(hit.normal, c.normal);
    }
}

TEST(Raycast, FollowsOffsetCentresScaleAndRotationOfTheObject) {
    Scene scene;
    // Scaled parent, child box with an offset centre: the box spans x 4..6 in world units.
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* box = MakeBox(scene, "box", {4, 0, 0}, {1, 1, 1}, false, 0, &parent->transform());
    // The offset is scaled with the object: 0.5 * 2 moves the centre from 4 to 5, and the doubled
    // half size of 1 puts the near face at 4.
    box->GetComponent<BoxCollider>()->SetCenter({0.5f, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 50, LayerMask::kAll));
    EXPECT_EQ(hit.point.x, 4.0f);

    // A long box turned a quarter about y lies along x.
    GameObject* turned = MakeBox(scene, "turned", {0, 0, 10}, {1, 1, 6});
    turned->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(Physics::Raycast({-10, 0, 10}, kEast, hit, 50, LayerMask::kAll));
    EXPECT_EQ(hit.collider->gameObject(), turned);
    // The half length of 3 now points along x. A tolerance is needed because the rotation brings
    // rounding that the unrotated boxes do not have.
    EXPECT_NEAR(hit.point.x, -3.0f, 1e-5f);
}

TEST(Raycast, ReportsTriggersOnlyWhenAskedAndTheClosestHit) {
    Scene scene;
    // The trigger stands in front of the solid box, with near faces at 1.5 and 4.5, so the
    // distance alone tells which of the two was reported.
    GameObject* wall = MakeBox(scene, "wall", {2, 0, 0}, Vector3::one(), true, 7);
    GameObject* rock = MakeBox(scene, "rock", {5, 0, 0}, Vector3::one(), false, 9);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    EXPECT_EQ(hit.collider->gameObject(), wall) << "triggers are reported by default";
    EXPECT_EQ(hit.distance, 1.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), rock);
    EXPECT_EQ(hit.distance, 4.5f);
}

// Filtering is tested with three boxes in a row on the ray's path, so a mask that lets too much
// through shows up as a nearer object.
TEST(Raycast, FiltersByLayerAsTheObjectsAreNow) {
    // The engine names no layer; these are the game's numbers.
    for (const auto& [layer, name] :
         {std::pair{6, "Ground"}, {7, "Wall"}, {9, "Obstacle"}, {10, "BordersOfMap"}})
        LayerMask::SetLayerName(layer, name);
    Scene scene;
    GameObject* wall = MakeBox(scene, "wall", {2, 0, 0}, Vector3::one(), true, 7);
    MakeBox(scene, "rock", {5, 0, 0}, Vector3::one(), false, 9);
    MakeBox(scene, "border", {9, 0, 0}, Vector3::one(), false, 10);
    RaycastHit hit;
    // mask, object hit (empty: nothing)
    const std::pair<int, const char*> cases[] = {
        {LayerMask::GetMask({"Obstacle"}), "rock"},
        {LayerMask::GetMask({"Wall"}), "wall"},
        {LayerMask::GetMask({"BordersOfMap"}), "border"},
        {LayerMask::GetMask({"Ground"}), ""},
        {LayerMask::GetMask({"BordersOfMap", "Obstacle"}), "rock"},
    };
    for (const auto& [mask, name] : cases) {
        const bool got = Physics::Raycast({0, 0, 0}, kEast, hit, 150, mask);
        // The collider is read only after a hit, because a miss leaves it null.
        EXPECT_EQ(got ? hit.collider->gameObject()->name : std::string(), name) << mask;
    }
    // Re-layered at run time (a picked-up brick keeps flying, a re-laid one is on "Wall").
    wall->layer = 9;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::GetMask({"Obstacle"})));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::GetMask({"Wall"})));
}

TEST(Raycast, MissesBeyondItsDistanceAndFromInsideAShape) {
    Scene scene;
    MakeBox(scene, "box", {3, 0, 0});
    RaycastHit hit;
    // The near face is at 2.5, and the pair of casts shows the maximum distance is inclusive: 2.4
    // falls short while exactly 2.5 hits.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kEast, hit, 2.4f, LayerMask::kAll));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 2.5f, LayerMask::kAll));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kWest, hit, 150, LayerMask::kAll)) << "behind";
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, kEast, hit, 150, LayerMask::kAll))
        << "a ray from inside a box does not hit it";
    MakeBox(scene, "next", {6, 0, 0});
    // The box around the origin is passed over without ending the search, so the ray goes on to
    // the next near face at 5.5, 2.5 away.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    EXPECT_EQ(hit.collider->gameObject()->name, "next");
    EXPECT_EQ(hit.distance, 2.5f);
}

// Each change is followed directly by a ray, so anything the world caches about a collider has to
// be refreshed by the query itself or by the change.
TEST(Raycast, SeesCollidersAddedMovedOrRemovedSinceTheLastStep) {
    Scene scene;
    GameObject* box = MakeBox(scene, "box", {3, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    box->transform().SetPosition({8, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    EXPECT_EQ(hit.distance, 7.5f);
    // Growing the box to 3 wide about x = 8 brings its near face from 7.5 to 6.5.
    box->GetComponent<BoxCollider>()->SetSize({3, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    EXPECT_EQ(hit.distance, 6.5f);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    // Brought back before the next change so that the following miss has a single cause; the same
    // goes for enabling the collider before the object is destroyed.
    box->SetActive(true);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    scene.DestroyImmediate(box);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
}

TEST(Raycast, HitsSpheresCapsulesAndTheCollidersOfABody) {
    Scene scene;
    MakeBall(scene, "ball", {5, 0, 0}, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, 150, LayerMask::kAll));
    // The ball's centre at 5 less its radius of 1. Round shapes are compared with a small
    // tolerance, unlike the box faces.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-6f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);

    GameObject* pill = scene.CreateGameObject("pill");
    pill->transform().SetPosition({0, 0, 5});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    // The height includes the round ends: 3 less two radii of 0.5 leaves a straight part from x =
    // -1 to 1.
    cap->SetHeight(3.0f);
    cap->SetDirection(0);  // along x: spans x -1.5..1.5
    ASSERT_TRUE(Physics::Raycast({-5, 0, 5}, kEast, hit, 150, LayerMask::kAll));
    EXPECT_NEAR(hit.point.x, -1.5f, 1e-6f);
    // Meets the side at the very end of the straight part, where the surface is still a full
    // radius from the axis: 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({1, 0, 0}, kNorth, hit, 150, LayerMask::kAll));
    EXPECT_EQ(hit.collider, cap);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-6f);

    // A body made of two boxes, one on a child: the ray names the collider it hit.
    GameObject* cart = MakeBox(scene, "cart", {0, 0, -10});
    AddBody(cart, true);
    GameObject* load =
        MakeBox(scene, "load", {3, 0, -10}, Vector3::one(), false, 0, &cart->transform());
    // Comes from the east, so the child is met first: its east face is at 3.5, and 10 - 3.5 = 6.5.
    ASSERT_TRUE(Physics::Raycast({10, 0, -10}, kWest, hit, 150, LayerMask::kAll));
    EXPECT_EQ(hit.collider->gameObject(), load);
    EXPECT_EQ(hit.distance, 6.5f);
    // The child has no body of its own; its collider belongs to the one on its parent.
    EXPECT_EQ(hit.collider->attachedRigidbody(), cart->GetComponent<Rigidbody>());
}

TEST(Raycast, RefusesRaysWithoutDirectionOrLength) {
    Scene scene;
    MakeBox(scene, "box", {3, 0, 0});
    RaycastHit hit;
    // A stale value, so that the check for zero below proves the refused cast cleared the record.
    hit.distance = 42;
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit, 150, LayerMask::kAll));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Physics::Raycast(): the direction is zero"));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.0f) << "a miss leaves an empty hit";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kEast, hit, -1, LayerMask::kAll));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Physics::Raycast(): the distance is negative"));
    // Drops the two earlier warnings; otherwise the check for an empty log would fail, and the
    // later search for the bare prefix could match an old line.
    log.clear();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kEast, hit, 0, LayerMask::kAll));
    EXPECT_TRUE(log.lines().empty()) << "a zero distance is no mistake, it just hits nothing";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {NAN, 0, 0}, hit, 10, LayerMask::kAll));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Physics::Raycast()"));
    // An unlimited reach is valid, unlike a NaN direction, and the distance reported is still the
    // finite one to the face.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kEast, hit, INFINITY, LayerMask::kAll));
    EXPECT_EQ(hit.distance, 2.5f);
}
