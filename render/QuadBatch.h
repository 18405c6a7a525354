#pragma once

#include <cstddef>

#include "render/Gl.h"

namespace render {

/// Instanced quads with no vertex buffer of their own: the vertex shader makes the four
/// corners from gl_VertexID, and each instance carries `attributes` vec4s (locations 0 on).
class QuadBatch {
public:
    explicit QuadBatch(int attributes);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Upload(const void* data, size_t count);
    /// Draws `count` quads starting at instance `first` of the uploaded data.
    void Draw(size_t first, size_t count) const;

private:
    GLuint vao_ = 0, buffer_ = 0;
    int attributes_;
    size_t capacity_ = 0;
};

}  // namespace render
