#pragma once

#include "render/Gl.h"

namespace render {

/// An offscreen colour and depth target, multisampled when asked, that can be resolved into
/// another framebuffer (the window's, or a single-sampled target for reading pixels back).
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the buffers when the size or the sample count changed. Samples are clamped to
    /// what the driver offers; 0 means single-sampled.
    void Resize(int width, int height, int samples);
    void Bind() const;
    /// Copies (and resolves) the picture into `framebuffer` of the same size. A multisampled
    /// picture may only be resolved into a buffer of its own format, which the window's need not
    /// be; `viaSingleSampled` then first resolves into a single-sampled copy of its own.
    void ResolveTo(GLuint framebuffer, RenderTarget* viaSingleSampled = nullptr) const;
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void release();
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace render
