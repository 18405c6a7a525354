/*
 * Times the self-removal of an object by stepping frames to just before and just after each
 * deadline. A plain object goes after `time`; with the particle flag set, emission stops after
 * `time` and the object goes after the same span again. References that turn false on destruction
 * show the exact frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "game/presentation/DestroyGO.h"
#include "support/Frames.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;
using engine::Scene;
using game::DestroyGO;
using testing_support::StepFrames;

// Frames run at 1/60 s, so `time` 1.0 is 60 frames. The components are set up on an inactive
// object, as a template would carry them, because the clock starts when they are enabled.

TEST(DestroyGO, PlainObjectGoesTimeSecondsAfterItIsEnabled) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("puff");
    go->SetActive(false);
    auto* d = go->AddComponent<DestroyGO>();
    d->time = 1.0f;
    const Ref<GameObject> ref(go);

    // Twice the delay passes while the object is inactive, so a clock started at creation would
    // already have removed it.
    StepFrames(scene, 120);  // inactive: the clock has not started
    ASSERT_TRUE(ref);
    go->SetActive(true);
    StepFrames(scene, 59);
    EXPECT_TRUE(ref) << "gone before one second";
    StepFrames(scene, 1);
    EXPECT_FALSE(ref) << "still there after one second";
}

TEST(DestroyGO, ParticleEffectStopsEmittingThenGoes) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("confetti");
    go->SetActive(false);
    GameObject* fx = scene.CreateGameObject("fx", &go->transform());
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = true;
    // Looping and ten seconds long, the effect would not stop by itself within the two seconds
    // tested.
    ps->duration = 10.0f;
    ps->rateOverTime = 60.0f;
    // Five seconds outlasts the test, so no particle dies and an unchanged count later means that
    // none was emitted.
    ps->startLifetimeMin = ps->startLifetimeMax = 5.0f;
    auto* d = go->AddComponent<DestroyGO>();
    d->Particle = true;
    d->time = 1.0f;
    const Ref<GameObject> ref(go);
    go->SetActive(true);

    StepFrames(scene, 59);
    EXPECT_TRUE(ps->emissionEnabled());
    StepFrames(scene, 1);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ps->emissionEnabled()) << "emission still on after time";
    const size_t emitted = ps->particles().size();
    EXPECT_GT(emitted, 0u) << "the live particles must play out";

    StepFrames(scene, 59);
    ASSERT_TRUE(ref) << "gone before the second time";
    EXPECT_EQ(ps->particles().size(), emitted) << "emitted after the switch";
    StepFrames(scene, 1);
    EXPECT_FALSE(ref) << "still there after twice time";
}

TEST(DestroyGO, ParticleFlagWithoutAParticleSystemStillGoes) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("bare");
    go->SetActive(false);
    auto* d = go->AddComponent<DestroyGO>();
    d->Particle = true;
    d->time = 0.5f;
    const Ref<GameObject> ref(go);
    go->SetActive(true);
    // With `time` 0.5 the first deadline is frame 30 and the second frame 60. The object survives
    // frame 59, so the flag alone doubles the wait, even with no effect to stop.
    StepFrames(scene, 59);
    EXPECT_TRUE(ref);
    StepFrames(scene, 1);
    EXPECT_FALSE(ref);
}

TEST(DestroyGO, InactiveDescendantsAreNotSearchedForTheEffect) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("effect");
    go->SetActive(false);
    GameObject* off = scene.CreateGameObject("off", &go->transform());
    auto* hidden = off->AddComponent<ParticleSystem>();
    // Switched off on its own, so it stays inactive when the parent is enabled below.
    off->SetActive(false);
    GameObject* on = scene.CreateGameObject("on", &go->transform());
    auto* shown = on->AddComponent<ParticleSystem>();
    auto* d = go->AddComponent<DestroyGO>();
    d->Particle = true;
    d->time = 1.0f;
    go->SetActive(true);
    StepFrames(scene, 60);
    EXPECT_FALSE(shown->emissionEnabled());
    // The hidden effect comes first among the children, yet the search passes over it and stops
    // the active one.
    EXPECT_TRUE(hidden->emissionEnabled());
}
