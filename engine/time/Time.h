/*
 * Each call looks up the active scene's clocks afresh, so readings follow a change of scene and
 * nothing is kept here.
 */
#pragma once

#include "engine/core/Scene.h"

namespace engine {

/// The clocks of the active scene, read the way game code expects them.
struct Time {
    static float deltaTime() {
        const auto& t = Scene::active().time();
        return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
    }
    static float unscaledDeltaTime() {
        return static_cast<float>(Scene::active().time().unscaledDeltaTime);
    }
    static float time() {
        const auto& t = Scene::active().time();
        return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
    }
    // The same clock as time() without narrowing: around 100000 s neighbouring floats lie about
    // 0.008 s apart, half a frame at 60 Hz.
    static double timeAsDouble() {
        const auto& t = Scene::active().time();
        return t.inFixedStep ? t.fixedTime : t.time;
    }
    static float realtimeSinceStartup() {
        return static_cast<float>(Scene::active().time().realtimeSinceStartup);
    }
    static float fixedDeltaTime() {
        return static_cast<float>(Scene::active().time().fixedDeltaTime);
    }
    static float timeScale() { return Scene::active().time().timeScale; }
    // Negative scales become 0, so game time can stop but is not asked to run backwards.
    static void SetTimeScale(float s) { Scene::active().time().timeScale = s < 0.0f ? 0.0f : s; }
    static long long frameCount() { return Scene::active().time().frameCount; }
};

}  // namespace engine
