#pragma once

namespace render {

/// What one instance of a lit mesh carries to the GPU.
struct InstanceData {
    /// Model matrix, column-major.
    float model[16];
    /// Material colour as designed (display values, 0 to 1); alpha unused for opaque meshes.
    float color[4];
    /// x: half length of a capsule's middle in local units (0.5 for the plain capsule);
    /// y: gloss 0..1; z: 1 for a floor tile (no contact darkening); w: strength of the dark line
    /// along the rounded edges (0 none, 1 full).
    float params[4];
};

}  // namespace render
