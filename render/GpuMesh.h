#pragma once

#include <cstddef>

#include "render/Gl.h"
#include "render/MeshData.h"

namespace render {

/// A mesh on the GPU with a per-instance buffer beside it, drawn with one instanced call.
/// Vertex attributes: 0 position, 1 normal, 2 aux. The instance layout is the caller's:
/// `instanceAttributes` vec4 attributes from location 3 on, `instanceStride` bytes apart.
class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const MeshData& data, int instanceAttributes, size_t instanceStride);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& o) noexcept;
    GpuMesh& operator=(GpuMesh&& o) noexcept;

    /// Replaces the instance data (orphaning the old store so the GPU need not wait).
    void UploadInstances(const void* data, size_t count);
    /// One instanced draw of the first `count` uploaded instances.
    void Draw(size_t count) const;
    size_t indexCount() const { return indexCount_; }

private:
    void release();
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
    size_t indexCount_ = 0;
    size_t instanceStride_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace render
