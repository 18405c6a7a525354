#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

// What stands still is not tested again; what moves, through its parents too, or changes shape
// is. And a world being torn down still answers queries.
using namespace physics_test;
using Lines = std::vector<std::string>;

TEST(Trigger, StandingStillStaysAndMovingAParentOrShrinkingEndsIt) {
    Scene scene;
    Lines heard;
    GameObject* wall = MakeBox(scene, "wall", {0, 0, 0}, Vector3::one(), true);
    Listen(wall, heard);
    GameObject* carrier = scene.CreateGameObject("carrier");
    GameObject* brick =
        MakeBox(scene, "brick", {0.9f, 0, 0}, Vector3::one(), true, 0, &carrier->transform());
    AddBody(brick, true);
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"wall TriggerEnter brick"}));
    heard.clear();
    Steps(scene, 4);
    EXPECT_EQ(heard, Lines(4, "wall TriggerStay brick"));

    heard.clear();
    carrier->transform().SetPosition({2, 0, 0});  // the brick itself is not touched
    Steps(scene, 2);
    EXPECT_EQ(heard, (Lines{"wall TriggerExit brick"}));
    heard.clear();
    carrier->transform().SetPosition({0, 0, 0});
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"wall TriggerEnter brick"}));

    // Shrunk where it stands, the brick no longer reaches the wall.
    heard.clear();
    brick->GetComponent<BoxCollider>()->SetSize({0.2f, 1, 1});
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"wall TriggerExit brick"}));
    heard.clear();
    brick->GetComponent<BoxCollider>()->SetCenter({-0.4f, 0, 0});
    Steps(scene, 1);
    EXPECT_EQ(heard, (Lines{"wall TriggerEnter brick"}));
}

namespace {

// Casts a ray down beside the balls when it is switched off, as a handler may while the scene
// goes.
class ProbeOnDisable final : public Behaviour<ProbeOnDisable> {
public:
    bool* hitGround = nullptr;
    void OnDisable() override {
        RaycastHit hit;
        *hitGround = Physics::Raycast({8, 5, 0}, {0, -1, 0}, hit, 10.0f, ~0) &&
                     hit.collider->gameObject()->name == "ground" && std::fabs(hit.point.y) < 1e-5f;
    }
};

}  // namespace

TEST(PhysicsWorld, QueriesStillWorkWhileTheSceneIsTornDown) {
    bool hitGround = false;
    {
        Scene scene;
        // First in the hierarchy, so it is switched off before the colliders leave.
        scene.CreateGameObject("probe")->AddComponent<ProbeOnDisable>()->hitGround = &hitGround;
        MakeGround(scene);
        for (int i = 0; i < 50; ++i)
            AddBody(MakeBall(scene, "ball", {float(i % 7) - 3, 0.5f + float(i / 7), 0}, 0.5f));
        Steps(scene, 30);  // balls resting on the ground and on each other: many pairs
    }
    EXPECT_TRUE(hitGround);
}
