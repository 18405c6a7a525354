/*
 * Renders depth from the sun into a texture and works out the matrix that goes with it. The
 * constructor builds the texture and its framebuffer once; Begin makes them the current target, so
 * casters are drawn after it. FitLight touches no GL state: it turns the visible points and the
 * casters' bounds into a square light-space box, aligned to a texel grid.
 */
#include "render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace render {

using engine::Vector3;

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The texture has a single level, so the default mipmapped minification would leave it
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A shadow sampler yields the result of reference <= stored depth, and linear filtering can
    // blend neighbouring results into a soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        engine::Fail("ShadowMap::ShadowMap(): the depth target is incomplete");
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

// Leaves the framebuffer and viewport bound for the caller to replace. Depth writes must be on, as
// glClear obeys the depth mask.
void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
}

Mat4 ShadowMap::FitLight(const Vector3& towardsSun, const Vector3* visible, int visibleCount,
                         const Vector3& castersMin, const Vector3& castersMax, int mapSize) {
    const Vector3 forward = (-towardsSun).normalized();
    Vector3 upHint{0, 0, 1};
    // Within about 18 degrees of the z axis the cross product shrinks towards zero, so x takes
    // over as the hint.
    if (std::fabs(Vector3::Dot(upHint, forward)) > 0.95f) upHint = {1, 0, 0};
    const Vector3 right = Vector3::Cross(forward, upHint).normalized();
    const Vector3 up = Vector3::Cross(right, forward).normalized();
    const Mat4 view = Mat4::View({0, 0, 0}, right, up, forward);

    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (int i = 0; i < visibleCount; ++i) {
        const Vector3 p = view.TransformPoint(visible[i]);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // Casters between the sun and the visible ground must land in the depth range.
    if (castersMin.x <= castersMax.x) {
        for (int c = 0; c < 8; ++c) {
            const Vector3 corner{(c & 1) ? castersMax.x : castersMin.x,
                                 (c & 2) ? castersMax.y : castersMin.y,
                                 (c & 4) ? castersMax.z : castersMin.z};
            const Vector3 p = view.TransformPoint(corner);
            // Casters stretch the box only towards the sun; widening it sideways would make every
            // texel coarser.
            maxZ = std::max(maxZ, p.z);
        }
    }
    // Whole texels, so the picture of the shadow holds still as the box slides.
    const float extent = std::max(maxX - minX, maxY - minY);
    const float texel = extent / static_cast<float>(std::max(1, mapSize));
    if (texel > 0.0f) {
        minX = std::floor(minX / texel) * texel;
        minY = std::floor(minY / texel) * texel;
    }
    // Flooring can lower the minimum by almost a texel, so one is added back: with extent 20 and
    // texel 0.01, minX -3.127 becomes -3.13 and maxX 16.88, still past the original 16.873.
    maxX = minX + extent + texel;
    maxY = minY + extent + texel;
    const float margin = 1.0f;
    // View z grows towards the sun, so the near distance comes from maxZ.
    const Mat4 proj =
        Mat4::Orthographic(minX, maxX, minY, maxY, -(maxZ + margin), -(minZ - margin));
    return proj * view;
}

}  // namespace render
