#pragma once

#include <cstddef>

namespace render {

/// What the last frame cost, for the window title, tests and the benchmark.
struct FrameStats {
    /// GL draw calls of the whole frame (shadow pass, scene, water, particles, canvas).
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    /// Mesh instances drawn in the scene pass (stick-figure parts included).
    size_t instances = 0;
    size_t triangles = 0;
    size_t particles = 0;
    /// Canvas quads (shapes and glyphs).
    size_t uiQuads = 0;
    size_t meshRenderers = 0;
    /// Wall-clock time spent in Renderer::Draw on the CPU: walking the scene, building the
    /// batches and issuing GL calls (the GPU may still be working when it returns).
    double cpuMilliseconds = 0.0;
    int width = 0, height = 0;
};

}  // namespace render
