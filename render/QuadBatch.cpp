/*
 * Keeps one buffer of per-instance vec4s and a vertex array describing its layout, and draws each
 * instance as a four-vertex strip. The constructor records the layout, Upload() replaces the
 * contents and Draw() reads a range of them, so an upload has to come before the draw.
 * Construction, use and destruction need the GL context current.
 */
#include "render/QuadBatch.h"

namespace render {

QuadBatch::QuadBatch(int attributes) : attributes_(attributes) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A vec4 is 16 bytes: three attributes give a stride of 48 and offsets 0, 16 and 32.
    const auto stride = static_cast<GLsizei>(attributes * 16);
    for (int i = 0; i < attributes; ++i) {
        const auto loc = static_cast<GLuint>(i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<size_t>(i) * 16));
        // Advances once per instance, so all four corners of a quad read the same values.
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

QuadBatch::~QuadBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

// `data` must hold count * stride tightly packed bytes. A count of zero leaves the previous
// contents in place.
void QuadBatch::Upload(const void* data, size_t count) {
    if (count == 0) return;
    const size_t stride = static_cast<size_t>(attributes_) * 16;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Grows with headroom and does not shrink: 100 instances reserve 100 + 50 + 64 = 214.
    if (count > capacity_) capacity_ = count + count / 2 + 64;
    // Fresh storage on each upload lets the driver keep the old block for draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * stride), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * stride), data);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void QuadBatch::Draw(size_t first, size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    if (first > 0) {
        // Point the attributes at the first instance to draw (ES 3.0 has no base instance).
        const size_t stride = static_cast<size_t>(attributes_) * 16;
        // glVertexAttribPointer records the buffer bound at the time, so it must be bound again
        // here. With three attributes, first = 10 starts at byte 480.
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        for (int i = 0; i < attributes_; ++i)
            glVertexAttribPointer(
                static_cast<GLuint>(i), 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                reinterpret_cast<const void*>(first * stride + static_cast<size_t>(i) * 16));
    }
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    // The vertex array remembers the shifted offsets, and a later draw from instance 0 does not
    // set them, so they are put back.
    if (first > 0) {
        const size_t stride = static_cast<size_t>(attributes_) * 16;
        for (int i = 0; i < attributes_; ++i)
            glVertexAttribPointer(static_cast<GLuint>(i), 4, GL_FLOAT, GL_FALSE,
                                  static_cast<GLsizei>(stride),
                                  reinterpret_cast<const void*>(static_cast<size_t>(i) * 16));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glBindVertexArray(0);
}

}  // namespace render
