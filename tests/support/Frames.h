#pragma once

#include "engine/core/Scene.h"

namespace testing_support {

constexpr double kFrame = 1.0 / 60.0;

/// Runs `n` whole frames of the scene at 60 frames a second.
inline void StepFrames(engine::Scene& scene, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

/// Runs frames until `seconds` of game time have passed.
inline void StepSeconds(engine::Scene& scene, double seconds, double dt = kFrame) {
    const double end = scene.time().time + seconds - 1e-9;
    while (scene.time().time < end) scene.Frame(dt);
}

}  // namespace testing_support
