/*
 * Checks that a FreeRotateHandle holds its object's world rotation while the parent is turned from
 * two sides, by a behaviour's Update and by a tween, and that enabling it again takes a fresh
 * rotation. Each test builds a small scene, steps it and compares the result with the rotation the
 * handle stored in rot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "game/presentation/FreeRotateHandle.h"
#include "support/Frames.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Scene;
using game::FreeRotateHandle;
using testing_support::StepFrames;

namespace {

class Spinner final : public engine::Behaviour<Spinner> {
public:
    float angle = 0.0f;
    void Update() override {
        angle += 5.0f;
        transform()->SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }
};

// Largest component difference of two rotations, q and -q being the same rotation.
float Difference(const Quaternion& a, const Quaternion& b) {
    // A negative dot product means the two have opposite signs, so b is flipped before comparing.
    // Without it the identity and its negative would differ by 2 in w although they turn nothing.
    const float s = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f ? -1.0f : 1.0f;
    return std::fmax(std::fmax(std::fabs(a.x - s * b.x), std::fabs(a.y - s * b.y)),
                     std::fmax(std::fabs(a.z - s * b.z), std::fabs(a.w - s * b.w)));
}

}  // namespace

TEST(FreeRotateHandle, HoldsTheWorldRotationWhateverTheParentDoes) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("parent");
    parent->AddComponent<Spinner>();
    GameObject* child = scene.CreateGameObject("handle", &parent->transform());
    // Must come before the component is added: the handle stores the rotation it finds then.
    child->transform().SetRotation(Quaternion::Euler(0, 0, 30));
    const Quaternion held = child->transform().rotation();
    auto* h = child->AddComponent<FreeRotateHandle>();
    EXPECT_EQ(h->rot, held);

    // A tween turning the parent runs after Update; the handle must still win.
    float tweened = 0.0f;
    scene.tweens().Float(
        *parent, [&] { return tweened; },
        [&](float v) {
            tweened = v;
            parent->transform().SetRotation(Quaternion::Euler(v, 0, 0));
        },
        90.0f, 1.0f);
    for (int i = 0; i < 30; ++i) {
        StepFrames(scene, 1);
        EXPECT_LT(Difference(child->transform().rotation(), held), 1e-5f) << "frame " << i;
    }
    // Guards against an empty pass: had the parent stood still, the child would keep its rotation
    // without a handle.
    EXPECT_GT(Difference(parent->transform().rotation(), Quaternion::identity()), 0.1f);
}

TEST(FreeRotateHandle, TakesTheRotationAgainEachTimeItIsEnabled) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("handle");
    auto* h = go->AddComponent<FreeRotateHandle>();
    h->SetEnabled(false);
    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    go->transform().SetRotation(turned);
    h->SetEnabled(true);
    EXPECT_EQ(h->rot, turned);
    StepFrames(scene, 3);
    EXPECT_LT(Difference(go->transform().rotation(), turned), 1e-5f);
}
