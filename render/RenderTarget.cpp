/*
 * Owns a framebuffer with one colour and one depth renderbuffer. Resize() has to run before Bind()
 * or ResolveTo(), and may be called each frame since it rebuilds only on a change. Drawing goes
 * between Bind() and ResolveTo(), which blits the colour alone to its destination.
 */
#include "render/RenderTarget.h"

#include <algorithm>

#include "engine/core/Errors.h"

namespace render {

RenderTarget::~RenderTarget() {
    release();
}

// Zeroed names make a second call harmless and tell Resize() that there is nothing to reuse.
void RenderTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
}

void RenderTarget::Resize(int width, int height, int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison below: asking for 16 samples where the driver offers 8 then
    // matches the stored 8 and does not rebuild each time.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // A zero-sized attachment would make the framebuffer incomplete, so an empty window still gets
    // one pixel.
    width = std::max(1, width);
    height = std::max(1, height);
    if (framebuffer_ && width == width_ && height == height_ && samples == samples_) return;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // Colour and depth need the same sample count to be complete together; 0 gives ordinary
    // single-sampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        engine::Fail("RenderTarget::Resize(): the offscreen target is incomplete");
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::ResolveTo(GLuint framebuffer, RenderTarget* viaSingleSampled) const {
    // The nested calls pass no intermediate, so each goes straight to the blit. The intermediate
    // must be another target, since resizing it discards its picture.
    if (viaSingleSampled && samples_ > 0) {
        viaSingleSampled->Resize(width_, height_, 0);
        ResolveTo(viaSingleSampled->framebuffer());
        viaSingleSampled->ResolveTo(framebuffer);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Leaves the destination bound for both drawing and reading.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace render
