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
