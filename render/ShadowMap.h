#pragma once

#include "engine/math/Vector3.h"
#include "render/Gl.h"
#include "render/Mat4.h"

namespace render {

/// A depth texture seen from the sun, compared in the lit shaders for soft shadows.
class ShadowMap {
public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Binds the map as the target and clears it.
    void Begin() const;
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

    /// The sun's view and projection: an orthographic box around `visible` (corners of what the
    /// camera sees, near the ground) that reaches back to every caster in
    /// [castersMin, castersMax]. `towardsSun` points at the sun. The box moves in whole texels
    /// so that shadow edges do not crawl while the camera glides.
    static Mat4 FitLight(const engine::Vector3& towardsSun, const engine::Vector3* visible,
                         int visibleCount, const engine::Vector3& castersMin,
                         const engine::Vector3& castersMax, int mapSize);

private:
    int size_;
    GLuint texture_ = 0, framebuffer_ = 0;
};

}  // namespace render
