#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "render/DrawList.h"
#include "render/FrameStats.h"
#include "render/Gl.h"
#include "render/Mat4.h"
#include "render/SceneGatherer.h"

namespace engine {
class Scene;
}

namespace render {

class CanvasRenderer;
class GpuMesh;
class QuadBatch;
class RenderTarget;
class ShaderProgram;
class ShadowMap;
class ShoreMap;

struct RenderSettings {
    /// Edge of the sun's depth map in texels.
    int shadowMapSize = 2048;
    /// Multisampling of the scene (clamped to what the driver offers).
    int samples = 4;
    bool shadows = true;
};

/// Draws a scene and its canvas with OpenGL ES 3.0: a shadow pass from the sun, the
/// background, every mesh kind as one instanced call, the sea, the particles and the canvas.
/// Needs a current GL context for its whole life; reads the scene and never changes it.
class Renderer {
public:
    explicit Renderer(const RenderSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws a frame of `width` x `height` pixels into `framebuffer` (0: the window).
    /// `deltaSeconds`: real time since the last frame (figures turning).
    void Draw(const engine::Scene& scene, int width, int height, float deltaSeconds,
              GLuint framebuffer = 0);

    /// Follows the scene for a frame that is not drawn (a screenshot run draws only its last
    /// frame), so that what the renderer remembers between frames stays current; it makes no
    /// draw list.
    void Observe(const engine::Scene& scene, float deltaSeconds);

    const FrameStats& stats() const { return stats_; }
    const DrawList& drawList() const { return list_; }
    /// Projection times view of the last frame's camera.
    const Mat4& viewProjection() const { return viewProj_; }
    /// Where a world point lands on the last frame, in pixels from the bottom-left corner.
    engine::Vector3 WorldToScreen(const engine::Vector3& world) const;

    /// Tangent of half the vertical field of view used for a screen of `aspect` (width / height).
    /// The camera's field of view holds for a 9:16 portrait screen; a narrower one opens it up so
    /// the same width of the level stays in sight.
    static float TanHalfFieldOfView(float fieldOfViewDegrees, float aspect);

    /// Direction towards the sun: high in the north-west, so shadows fall down and right.
    static engine::Vector3 TowardsSun();

private:
    /// The camera's axes and field of view for this frame's size.
    struct View {
        engine::Vector3 right, up, forward;
        float tanX = 0.0f, tanY = 0.0f;
        bool mirrored = false;
    };
    /// Sets the eye and the view projection; returns the axes the passes need.
    View setUpView(const DrawList::Camera& cam);
    void uploadInstances();
    void drawBackground(const DrawList::Camera& cam);
    void reportGlError();
    void drawShadows(const engine::Vector3& right, const engine::Vector3& up,
                     const engine::Vector3& forward, float tanX, float tanY);
    void drawScene(bool mirrored);
    void drawWater(bool mirrored);
    void drawParticles(const engine::Vector3& right, const engine::Vector3& up,
                       const engine::Vector3& forward);
    void setLightUniforms(ShaderProgram& p);

    RenderSettings settings_;
    SceneGatherer gatherer_;
    DrawList list_;
    FrameStats stats_;
    Mat4 viewProj_, lightViewProj_;
    engine::Vector3 eye_;
    float time_ = 0.0f;
    int width_ = 0, height_ = 0;
    bool shadowsDrawn_ = false;
    [[maybe_unused]] bool reportedGlError_ = false;  // debug builds only

    std::unique_ptr<ShaderProgram> lit_, shadow_, water_, particle_, background_;
    std::array<std::unique_ptr<GpuMesh>, kBatchCount> meshes_;
    /// Coarse versions for the sun's depth pass, which cannot show the detail.
    std::array<std::unique_ptr<GpuMesh>, kBatchCount> shadowMeshes_;
    std::unique_ptr<GpuMesh> waterMesh_;
    std::unique_ptr<QuadBatch> particles_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<ShoreMap> shoreMap_;
    std::unique_ptr<RenderTarget> target_, resolved_;
    std::unique_ptr<CanvasRenderer> canvas_;
    GLuint emptyVao_ = 0;
    std::vector<InstanceData> scratch_;
    std::vector<DrawList::Particle> sortedParticles_;
};

}  // namespace render
