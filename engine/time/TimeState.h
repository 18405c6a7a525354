#pragma once

namespace engine {

/// The clocks of one scene. Game time is scaled by timeScale; real time is not.
struct TimeState {
    double time = 0.0;          ///< game time at the start of this frame
    double unscaledTime = 0.0;  ///< real time the frame loop has seen, capped per frame
    double realtimeSinceStartup = 0.0;
    double deltaTime = 0.0;  ///< game seconds of this frame (fixedDeltaTime inside a step)
    double unscaledDeltaTime = 0.0;
    double fixedTime = 0.0;        ///< game time of the last fixed step
    double fixedDeltaTime = 0.02;  ///< physics step, game seconds
    /// Longest real time one frame may bring into the loop, so a stall cannot spiral into
    /// hundreds of physics steps. Usually 1/3 s.
    double maximumDeltaTime = 1.0 / 3.0;
    float timeScale = 1.0f;
    long long frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

}  // namespace engine
