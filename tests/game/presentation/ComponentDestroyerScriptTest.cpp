/*
 * Runs the collider remover on a small hierarchy and uses references that turn false once their
 * component is destroyed. Colliders on the root and its active descendants must vanish within the
 * call itself, while other component types and inactive objects stay.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/ComponentDestroyerScript.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::SphereCollider;
using game::ComponentDestroyerScript;

TEST(ComponentDestroyerScript, RemovesEveryActiveColliderAtOnce) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("root");
    GameObject* a = scene.CreateGameObject("a", &root->transform());
    GameObject* a1 = scene.CreateGameObject("a1", &a->transform());
    GameObject* off = scene.CreateGameObject("off", &root->transform());
    const Ref<Collider> rootBox(root->AddComponent<BoxCollider>());
    const Ref<Collider> capsule(a->AddComponent<CapsuleCollider>());
    const Ref<Collider> sphere(a1->AddComponent<SphereCollider>());
    // Two colliders on one object, so removing just the first one found would fail the test.
    const Ref<Collider> second(a1->AddComponent<BoxCollider>());
    const Ref<Collider> hidden(off->AddComponent<BoxCollider>());
    off->SetActive(false);
    root->AddComponent<engine::Rigidbody>();

    // The tool sits outside the hierarchy it clears and reaches it only through `myObject`.
    auto* tool = scene.CreateGameObject("tool")->AddComponent<ComponentDestroyerScript>();
    tool->myObject = root;
    tool->DestroyColliders();

    // Gone now, not at the end of the frame.
    EXPECT_FALSE(rootBox || capsule || sphere || second);
    EXPECT_EQ(root->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(a1->GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(hidden) << "inactive descendants are left alone";
    EXPECT_NE(root->GetComponent<engine::Rigidbody>(), nullptr);
    // A frame is run to show that the inactive collider was not merely queued for later removal.
    scene.Frame(1.0 / 60.0);
    EXPECT_TRUE(hidden);
}
