#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "support/Frames.h"

using namespace engine;
using testing_support::StepFrames;

namespace {

using Log = std::vector<std::string>;

// Writes its name and each stage; pins x at the placing stage; may add or remove a neighbour.
class Hook final : public Behaviour<Hook, CameraExtension> {
public:
    std::string name;
    Log* log = nullptr;
    bool addOnce = false;
    Component* removeOnce = nullptr;
    void PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state,
                                   float) override {
        log->push_back(name + " " + std::to_string(static_cast<int>(stage)));
        if (stage == CameraStage::Body) state.rawPosition.x = 7.0f;
        if (addOnce) {
            addOnce = false;
            Hook* late = gameObject()->AddComponent<Hook>();
            late->name = "late";
            late->log = log;
        }
        if (removeOnce) {
            gameObject()->RemoveComponentNow(removeOnce);
            removeOnce = nullptr;
        }
    }
};

}  // namespace

TEST(VirtualCamera, ExtensionsRunAfterEveryStageAndChangesToThemCountFromTheNextFrame) {
    Scene scene;
    Log log;
    GameObject* cam = scene.CreateGameObject("camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* target = scene.CreateGameObject("target");
    target->transform().SetPosition({1, 2, 3});
    GameObject* rig = scene.CreateGameObject("rig");
    auto* vcam = rig->AddComponent<VirtualCamera>();
    vcam->SetFollow(target);
    auto* first = rig->AddComponent<Hook>();
    first->name = "first";
    first->log = &log;
    auto* off = rig->AddComponent<Hook>();
    off->name = "off";
    off->log = &log;
    off->SetEnabled(false);

    StepFrames(scene, 1);
    EXPECT_EQ(log, (Log{"first 0", "first 1", "first 2", "first 3"}));
    EXPECT_FLOAT_EQ(cam->transform().position().x, 7.0f) << "the placing stage was adjusted";
    EXPECT_FLOAT_EQ(cam->transform().position().y, 2.0f + vcam->followOffset.y);

    // Added during this frame's callbacks: heard from the next frame on.
    log.clear();
    first->addOnce = true;
    StepFrames(scene, 1);
    EXPECT_EQ(log, (Log{"first 0", "first 1", "first 2", "first 3"}));
    log.clear();
    StepFrames(scene, 1);
    EXPECT_EQ(log, (Log{"first 0", "late 0", "first 1", "late 1", "first 2", "late 2", "first 3",
                        "late 3"}));

    // Removed now: gone from the next frame, and nothing of it is kept.
    log.clear();
    first->removeOnce = off;
    StepFrames(scene, 1);
    log.clear();
    StepFrames(scene, 2);
    EXPECT_EQ(log.size(), 16u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "off 0"), 0);
}

// Aiming at a point: from wherever the placing stage (and its extensions) put the camera, it
// looks at the point, the top of the picture towards +z; straight above it, it looks down.
TEST(VirtualCamera, AimsAtAPointFromWhereTheBodyStagePutIt) {
    Scene scene;
    GameObject* cam = scene.CreateGameObject("camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* target = scene.CreateGameObject("target");
    GameObject* rig = scene.CreateGameObject("rig");
    auto* vcam = rig->AddComponent<VirtualCamera>();
    vcam->SetFollow(target);
    vcam->followOffset = {0, 40, 0};
    vcam->aimAtPoint = true;
    struct Case {
        Vector3 target, point;
    };
    for (const Case& c : {Case{{10, 0, 2}, {10, 0, 10}}, Case{{10, 0, 10}, {10, 0, 10}},
                          Case{{-3, 5, 4}, {2, 0, 0}}}) {
        target->transform().SetPosition(c.target);
        vcam->SetFollow(target);  // placed at once, no damping
        vcam->aimPoint = c.point;
        StepFrames(scene, 1);
        const Vector3 eye = cam->transform().position();
        const Vector3 forward = cam->transform().rotation() * Vector3{0, 0, 1};
        const Vector3 up = cam->transform().rotation() * Vector3{0, 1, 0};
        const Vector3 towards = (c.point - eye).normalized();
        EXPECT_NEAR(Vector3::Distance(forward, towards), 0.0f, 1e-4f);
        EXPECT_GE(up.z, 0.0f) << "north is at the top of the picture";
        EXPECT_NEAR(up.x, 0.0f, 0.2f);
        if (c.target.x != c.point.x || c.target.z != c.point.z) continue;
        // Straight above the point: the same as the default aim, straight down with north up.
        const Quaternion down = Quaternion::Euler(90, 0, 0);
        for (const Vector3& axis : {Vector3{0, 0, 1}, Vector3{0, 1, 0}})
            EXPECT_NEAR(Vector3::Distance(cam->transform().rotation() * axis, down * axis), 0.0f,
                        1e-4f);
    }
}
