/*
 * Checks how tweens run from start to completion, kill or loss of their target. Each test starts
 * tweens through scene.tweens(), most of them then step frames, and the target's value is compared
 * together with a flag or counter set by onComplete. That callback is what separates a finished
 * tween from one that was merely dropped.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/Frames.h"

using namespace engine;
using testing_support::StepFrames;

TEST(Tweener, MoveEndsExactlyOnItsEndValueAndCallsBack) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("brick");
    go->transform().SetPosition({5, 0, 2});
    int done = 0;
    const Vector3 end{2, 0.5f, 2};
    scene.tweens().Move(go->transform(), end, 0.5f, {.onComplete = [&] { ++done; }});
    // Fifteen frames are 0.25 s, half the duration, where a linear move from 5 to 2 would stand at
    // 3.5.
    StepFrames(scene, 15);
    const Vector3 mid = go->transform().position();
    EXPECT_GT(mid.x, 2.0f);
    EXPECT_LT(mid.x, 3.5f) << "ease-out covers more than half of the way in half the time";
    StepFrames(scene, 16);
    // Compared without a tolerance, so the last update has to store the end value itself, not an
    // eased result close to it.
    EXPECT_EQ(go->transform().position(), end);
    EXPECT_EQ(done, 1);
}

TEST(Tweener, ZeroDurationTakesTheEndValueAtOnce) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("brick");
    bool done = false;
    scene.tweens().Move(go->transform(), {3, 0, 1}, 0.0f, {.onComplete = [&] { done = true; }});
    // No frame has been stepped: the value, the callback and the removal all happen inside the
    // Move call.
    EXPECT_EQ(go->transform().position(), (Vector3{3, 0, 1}));
    EXPECT_TRUE(done);
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST(Tweener, KilledTweensStopWhereTheyAreAndDoNotComplete) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("brick");
    bool done = false;
    scene.tweens().Move(go->transform(), {10, 0, 0}, 1.0f, {.onComplete = [&] { done = true; }});
    StepFrames(scene, 10);
    const Vector3 where = go->transform().position();
    EXPECT_EQ(scene.tweens().Kill(*go), 1);
    // Two seconds, twice the duration, so a tween that had survived the kill would have moved and
    // completed by now.
    StepFrames(scene, 120);
    EXPECT_EQ(go->transform().position(), where);
    EXPECT_FALSE(done);
}

TEST(Tweener, RealTimeTweensIgnoreTheTimeScaleAndDestroyedTargetsEndSilently) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("panel");
    float alpha = 0.0f;
    bool realDone = false, gameDone = false;
    scene.tweens().Float(
        *go, [&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.5f,
        {.ignoreTimeScale = true, .onComplete = [&] { realDone = true; }});
    GameObject* doomed = scene.CreateGameObject("doomed");
    scene.tweens().Move(doomed->transform(), {1, 1, 1}, 0.2f,
                        {.onComplete = [&] { gameDone = true; }});
    scene.time().timeScale = 0.0f;
    scene.Destroy(doomed);
    StepFrames(scene, 31);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(alpha, 1.0f);
    // Game time has to run again for the last check to mean anything. At scale 0 the doomed tween
    // would be silent merely from being paused; thirty frames at scale 1 give 0.5 s, well past its
    // 0.2 s.
    scene.time().timeScale = 1.0f;
    StepFrames(scene, 30);
    EXPECT_FALSE(gameDone);
    EXPECT_EQ(scene.tweens().count(), 0u);
}
