/*
 * Hangs a ball two units to the side of a pivot, lets gravity swing it, and checks the hinge by
 * geometry alone: the distance to the pivot and the angle reached. Scenes are advanced one fixed
 * step at a time, so extremes are caught along the way and not just at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/Log.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Angle below the horizontal of `p` about the hinge at `pivot`, in degrees, in the x-y plane.
float swing(const Vector3& p, const Vector3& pivot) {
    // 57.29578 turns radians into degrees. With the pivot at (0, 5, 0), a ball at (2, 5, 0) gives
    // 0, one at (0, 3, 0) gives 90, and one above the pivot on that side gives a negative angle.
    return std::atan2(pivot.y - p.y, p.x - pivot.x) * 57.29578f;
}

}  // namespace

TEST(HingeJoint, APendulumSwingsAboutItsAnchorInItsPlane) {
    for (bool toBody : {false, true}) {
        SCOPED_TRACE(toBody ? "hung from a kinematic body" : "hung from the world");
        Scene scene;
        GameObject* post = MakeBox(scene, "post", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
        AddBody(post, true);
        GameObject* bob = MakeBall(scene, "bob", {2, 5, 0}, 0.25f);
        AddBody(bob);
        auto* hinge = bob->AddComponent<HingeJoint>();
        // Measured from the ball: 2 - 2 = 0 in x puts the hinge at the pivot, (0, 5, 0).
        hinge->anchor = {-2, 0, 0};
        hinge->axis = {0, 0, 1};
        if (toBody) hinge->connectedBody = post->GetComponent<Rigidbody>();
        const Vector3 pivot{0, 5, 0};
        float lowest = 0;
        for (int i = 0; i < 60; ++i) {
            Steps(scene, 1);
            const Vector3 p = bob->transform().position();
            EXPECT_NEAR(Vector3::Distance(p, pivot), 2.0f, 0.02f);
            EXPECT_NEAR(p.z, 0.0f, 1e-3f);
            lowest = std::max(lowest, swing(p, pivot));
        }
        EXPECT_GT(lowest, 60.0f) << "swung well down";
        if (toBody) {
            // The pivot coincides with the post's centre, hence zero in the post's space.
            EXPECT_EQ(hinge->connectedAnchor, (Vector3{0, 0, 0})) << "worked out from the post";
        }
    }
}

TEST(HingeJoint, LimitsStopTheSwing) {
    Scene scene;
    GameObject* bob = MakeBall(scene, "bob", {2, 5, 0}, 0.25f);
    AddBody(bob);
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->anchor = {-2, 0, 0};
    hinge->axis = {0, 0, 1};
    hinge->useLimits = true;
    // Symmetric, so the test does not depend on which way round the axis counts as positive.
    hinge->limits = {-30, 30};
    float most = 0;
    for (int i = 0; i < 80; ++i) {
        Steps(scene, 1);
        most = std::max(most, swing(bob->transform().position(), {0, 5, 0}));
    }
    EXPECT_GT(most, 25.0f);
    EXPECT_LT(most, 35.0f);
}

TEST(HingeJoint, HoldsNothingWithoutBodiesAndLetsGoWhenThePartnerDies) {
    Scene scene;
    GameObject* lone = scene.CreateGameObject("lone");
    // Capturing must begin before the component is added, as adding it is what logs the warning.
    LogCapture log;
    lone->AddComponent<HingeJoint>();
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "HingeJoint::OnEnable(): \"lone\" has no Rigidbody"));
    Steps(scene, 2);

    GameObject* post = MakeBox(scene, "post", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
    AddBody(post, true);
    GameObject* bob = MakeBall(scene, "bob", {2, 5, 0}, 0.25f);
    AddBody(bob);
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->anchor = {-2, 0, 0};
    hinge->axis = {0, 0, 1};
    hinge->connectedBody = post->GetComponent<Rigidbody>();
    Steps(scene, 20);
    // Shows the hinge was holding, so the later drift can be put down to the post's removal.
    EXPECT_NEAR(Vector3::Distance(bob->transform().position(), {0, 5, 0}), 2.0f, 0.02f);
    scene.Destroy(post);
    Steps(scene, 40);
    EXPECT_GT(Vector3::Distance(bob->transform().position(), {0, 5, 0}), 2.5f) << "falls free";
}
