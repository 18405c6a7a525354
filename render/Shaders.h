#pragma once

namespace render {

/// GLSL ES 3.00 sources of the renderer's programs (the same text runs on WebGL 2).
struct Shaders {
    /// Lit instanced meshes: sun with soft shadows, sky/ground ambient, gloss.
    static const char* const kLitVertex;
    static const char* const kLitFragment;
    /// Depth only, from the sun.
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    /// The sea around the island: waves, shallows and foam along the shore.
    static const char* const kWaterVertex;
    static const char* const kWaterFragment;
    /// Camera-facing particle quads.
    static const char* const kParticleVertex;
    static const char* const kParticleFragment;
    /// Full-screen background gradient.
    static const char* const kBackgroundVertex;
    static const char* const kBackgroundFragment;
    /// The canvas: shapes, icons and text, all as instanced quads in screen pixels.
    static const char* const kUiVertex;
    static const char* const kUiFragment;
};

}  // namespace render
