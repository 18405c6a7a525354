#pragma once

#include <cstdint>
#include <vector>

namespace render {

/// One vertex of a built-in mesh.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    /// Capsules: +1 on the upper cap, -1 on the lower one; the vertex shader pushes the caps
    /// apart by the instance's half length so the caps stay round under any length.
    float aux;
};

/// Triangles of a mesh, counter-clockwise seen from outside (right-hand rule about the normal).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

}  // namespace render
