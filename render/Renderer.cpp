/*
 * Turns a scene into a finished frame. Draw() gathers the scene into list_, derives the camera,
 * uploads instances and renders shadows, then paints background, solid meshes, water, particles
 * and UI into an offscreen target and resolves that into the caller's framebuffer. The passes talk
 * through members: setUpView() sets eye_ and viewProj_, and drawShadows() sets lightViewProj_ and
 * shadowsDrawn_ for the lighting uniforms, so their order matters. GL state also carries over from
 * one pass to the next, so moving a pass means checking what it inherits.
 */
#include "render/Renderer.h"

#include "engine/camera/Camera.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "render/CanvasRenderer.h"
#include "render/GpuMesh.h"
#include "render/MeshBuilder.h"
#include "render/QuadBatch.h"
#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"
#include "render/Shaders.h"
#include "render/ShadowMap.h"
#include "render/ShoreMap.h"

namespace render {

using engine::Vector3;

namespace {

// Light, in linear values.
const Vector3 kSunColor{1.05f, 0.98f, 0.9f};
const Vector3 kSkyColor{0.46f, 0.52f, 0.6f};
const Vector3 kGroundColor{0.3f, 0.27f, 0.25f};

}  // namespace

float Renderer::TanHalfFieldOfView(float fieldOfViewDegrees, float aspect) {
    return engine::Camera::TanHalfFieldOfView(fieldOfViewDegrees, aspect);
}

// A fixed unit vector, about (-0.37, 0.88, 0.32). Shading and the shadow projection both take it
// from here, which keeps shadows in line with the light.
Vector3 Renderer::TowardsSun() {
    return Vector3{-0.42f, 1.0f, 0.36f}.normalized();
}

// Needs a current GL context, as the members create GL objects straight away.
Renderer::Renderer(const RenderSettings& settings) : settings_(settings) {
    lit_ = std::make_unique<ShaderProgram>("lit", Shaders::kLitVertex, Shaders::kLitFragment);
    shadow_ =
        std::make_unique<ShaderProgram>("shadow", Shaders::kShadowVertex, Shaders::kShadowFragment);
    water_ =
        std::make_unique<ShaderProgram>("water", Shaders::kWaterVertex, Shaders::kWaterFragment);
    particle_ = std::make_unique<ShaderProgram>("particle", Shaders::kParticleVertex,
                                                Shaders::kParticleFragment);
    background_ = std::make_unique<ShaderProgram>("background", Shaders::kBackgroundVertex,
                                                  Shaders::kBackgroundFragment);
    const size_t stride = sizeof(InstanceData);
    // Slots are indexed by Batch value and the passes loop over all kBatchCount of them without
    // testing for null. A new batch therefore needs an entry both here and in shadowMeshes_.
    meshes_[static_cast<size_t>(Batch::Box)] =
        std::make_unique<GpuMesh>(MeshBuilder::BevelledBox(0.045f, 2), 6, stride);
    meshes_[static_cast<size_t>(Batch::Brick)] =
        std::make_unique<GpuMesh>(MeshBuilder::BevelledBox(0.09f, 2), 6, stride);
    meshes_[static_cast<size_t>(Batch::Sphere)] =
        std::make_unique<GpuMesh>(MeshBuilder::Sphere(12, 18), 6, stride);
    meshes_[static_cast<size_t>(Batch::Capsule)] =
        std::make_unique<GpuMesh>(MeshBuilder::Capsule(8, 12), 6, stride);
    meshes_[static_cast<size_t>(Batch::Cylinder)] =
        std::make_unique<GpuMesh>(MeshBuilder::Cylinder(16), 6, stride);
    meshes_[static_cast<size_t>(Batch::Plane)] =
        std::make_unique<GpuMesh>(MeshBuilder::Grid(1), 6, stride);
    // Chamfered, not sharp: a sharp caster would stand outside the rounded edges it shadows.
    shadowMeshes_[static_cast<size_t>(Batch::Box)] =
        std::make_unique<GpuMesh>(MeshBuilder::BevelledBox(0.045f, 1), 6, stride);
    shadowMeshes_[static_cast<size_t>(Batch::Brick)] =
        std::make_unique<GpuMesh>(MeshBuilder::BevelledBox(0.09f, 1), 6, stride);
    // Coarser than the visible mesh, as only the outline counts in a shadow: 7 rows of 9 vertices
    // make 63, against 247 for the lit sphere.
    shadowMeshes_[static_cast<size_t>(Batch::Sphere)] =
        std::make_unique<GpuMesh>(MeshBuilder::Sphere(6, 8), 6, stride);
    shadowMeshes_[static_cast<size_t>(Batch::Capsule)] =
        std::make_unique<GpuMesh>(MeshBuilder::Capsule(4, 8), 6, stride);
    shadowMeshes_[static_cast<size_t>(Batch::Cylinder)] =
        std::make_unique<GpuMesh>(MeshBuilder::Cylinder(8), 6, stride);
    shadowMeshes_[static_cast<size_t>(Batch::Plane)] =
        std::make_unique<GpuMesh>(MeshBuilder::Grid(1), 6, stride);
    // One grid of 129 x 129 vertices serves every water surface. It has no instance data, since
    // drawWater() places it through a uniform.
    waterMesh_ = std::make_unique<GpuMesh>(MeshBuilder::Grid(128), 0, 0);
    particles_ = std::make_unique<QuadBatch>(3);
    // Stays null with shadows off; the code that uses the map tests for that.
    if (settings_.shadows) shadowMap_ = std::make_unique<ShadowMap>(settings_.shadowMapSize);
    shoreMap_ = std::make_unique<ShoreMap>();
    target_ = std::make_unique<RenderTarget>();
    resolved_ = std::make_unique<RenderTarget>();
    canvas_ = std::make_unique<CanvasRenderer>();
    glGenVertexArrays(1, &emptyVao_);
}

Renderer::~Renderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Gives pixels counted from the bottom-left corner, with z as depth from -1 to 1, using the camera
// and size of the last Draw(). At 800 x 600 a point in the middle of the view lands on (400, 300).
Vector3 Renderer::WorldToScreen(const Vector3& world) const {
    float c[4];
    viewProj_.TransformPoint4(world, c);
    // w near zero means the point lies in the plane of the eye, where the division has no usable
    // result.
    if (std::fabs(c[3]) < 1e-8f) return {-1, -1, -1};
    const float x = c[0] / c[3], y = c[1] / c[3], z = c[2] / c[3];
    return {(x * 0.5f + 0.5f) * static_cast<float>(width_),
            (y * 0.5f + 0.5f) * static_cast<float>(height_), z};
}

// Shared by the lit and water passes, which both call Use() on the program first. Leaves texture
// unit 0 active.
void Renderer::setLightUniforms(ShaderProgram& p) {
    const Vector3 sun = TowardsSun();
    p.Set("uSunDir", sun.x, sun.y, sun.z);
    p.Set("uSunColor", kSunColor.x, kSunColor.y, kSunColor.z);
    p.Set("uSkyColor", kSkyColor.x, kSkyColor.y, kSkyColor.z);
    p.Set("uGroundColor", kGroundColor.x, kGroundColor.y, kGroundColor.z);
    p.Set("uEye", eye_.x, eye_.y, eye_.z);
    p.Set("uLightViewProj", lightViewProj_);
    // Also off when shadows are enabled but nothing cast one this frame; lightViewProj_ and the
    // map then still hold older contents.
    p.Set("uShadowOn", shadowsDrawn_ ? 1.0f : 0.0f);
    // The size of one shadow map texel in texture coordinates: 1/1024 for a map 1024 wide.
    const float texel = shadowMap_ ? 1.0f / static_cast<float>(shadowMap_->size()) : 0.0f;
    p.Set("uShadowTexel", texel, texel);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_ ? shadowMap_->texture() : 0);
    p.Set("uShadowMap", 0);
}

void Renderer::Observe(const engine::Scene& scene, float deltaSeconds) {
    gatherer_.Observe(scene, deltaSeconds);
}

void Renderer::Draw(const engine::Scene& scene, int width, int height, float deltaSeconds,
                    GLuint framebuffer) {
    const auto started = std::chrono::steady_clock::now();
    // The passes only add to the counters, so they must start from zero each frame.
    stats_ = FrameStats{};
    // At least one pixel, because setUpView() divides by the height.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    stats_.width = width_;
    stats_.height = height_;
    time_ = static_cast<float>(scene.time().unscaledTime);

    gatherer_.Gather(scene, deltaSeconds, list_);
    stats_.meshRenderers = list_.meshRenderers;

    target_->Resize(width_, height_, settings_.samples);
    const DrawList::Camera& cam = list_.camera;
    // Has to precede the passes, which read eye_ and viewProj_. It also runs without a camera,
    // although then only the background and the UI are drawn.
    const View view = setUpView(cam);
    if (cam.found) {
        uploadInstances();
        // Cleared here because drawShadows() returns early when there are no casters and would
        // leave last frame's value standing.
        shadowsDrawn_ = false;
        if (shadowMap_) drawShadows(view.right, view.up, view.forward, view.tanX, view.tanY);
    }

    // Bound after the shadow pass, which renders into its own map; Bind() also sets the viewport
    // to this target's size.
    target_->Bind();
    // glClear obeys both the scissor box and the depth mask, so either one left over from earlier
    // drawing could keep part of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBackground(cam);
    if (cam.found) {
        drawScene(view.mirrored);
        drawWater(view.mirrored);
        drawParticles(view.right, view.up, view.forward);
    }
    // Last, so the UI covers the world, and before the resolve, so it goes through the same
    // multisampled target.
    stats_.drawCalls += canvas_->Draw(scene, width_, height_);
    stats_.uiQuads = canvas_->lastQuadCount();

    // The window's buffer may differ in format from ours: resolve through a plain copy then.
    target_->ResolveTo(framebuffer, framebuffer == 0 ? resolved_.get() : nullptr);
    // Time spent on the CPU from gathering to the resolve call; the GPU may still be working on
    // the frame.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    reportGlError();
}

// Stores eye_ and viewProj_ for the later passes and returns the rest. With tanY = 0.3 at 1600 x
// 900 the aspect is 1.78 and tanX about 0.53.
Renderer::View Renderer::setUpView(const DrawList::Camera& cam) {
    View v;
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    v.tanY = TanHalfFieldOfView(cam.found ? cam.fieldOfView : 36.0f, aspect);
    v.tanX = v.tanY * aspect;
    v.right = cam.rotation * Vector3{1, 0, 0};
    v.up = cam.rotation * Vector3{0, 1, 0};
    v.forward = cam.rotation * Vector3{0, 0, 1};
    eye_ = cam.position;
    const Mat4 view = Mat4::View(eye_, v.right, v.up, v.forward);
    // The limits keep near above zero and far beyond near, as the projection divides by their
    // difference: near 0.3 with far 0.2 becomes 0.3 and 0.4.
    const Mat4 proj = Mat4::Perspective(v.tanY, aspect, std::max(0.01f, cam.nearClip),
                                        std::max(cam.nearClip + 0.1f, cam.farClip));
    viewProj_ = proj * view;
    // The game's world is left-handed; its camera mirrors, so front faces wind the other way.
    v.mirrored = view.Determinant3() < 0.0f;
    return v;
}

// Joins casters and receivers into one buffer per batch, so the lit pass draws both with a single
// call. scratch_ is a member so that its memory is reused between batches and frames.
void Renderer::uploadInstances() {
    for (size_t b = 0; b < kBatchCount; ++b) {
        scratch_.clear();
        scratch_.insert(scratch_.end(), list_.casters[b].begin(), list_.casters[b].end());
        scratch_.insert(scratch_.end(), list_.receivers[b].begin(), list_.receivers[b].end());
        meshes_[b]->UploadInstances(scratch_.data(), scratch_.size());
    }
}

// Paints without testing or writing depth, so the depth buffer stays at its cleared value and
// whatever follows draws over it.
void Renderer::drawBackground(const DrawList::Camera& cam) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    background_->Use();
    const engine::Color top = cam.found ? cam.top : engine::Color::Hex(0x9fd8f5);
    const engine::Color bottom = cam.found ? cam.bottom : engine::Color::Hex(0xe8f6fc);
    background_->Set("uTop", top.r, top.g, top.b);
    background_->Set("uBottom", bottom.r, bottom.g, bottom.b);
    // The triangle reads no vertex attributes; an empty vertex array keeps those of the last mesh
    // out of the draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    // drawScene() does not set the mask itself, so without this the meshes would write no depth.
    glDepthMask(GL_TRUE);
}

// Does nothing in release builds. glGetError() is called even after the one report, which goes on
// clearing the flag, and the error may stem from any GL call since the last check.
void Renderer::reportGlError() {
#ifndef NDEBUG
    // A GL error means a call the driver refused: say so once, it will not mend itself.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        engine::Log::Warning("Renderer::Draw(): GL error 0x" + [&] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(error));
            return std::string(hex);
        }());
    }
#endif
}

// Finds where the four corner rays of the view cross a low and a high horizontal plane, and hands
// those eight points with the casters' bounds to FitLight(). Relies on eye_ from setUpView().
void Renderer::drawShadows(const Vector3& right, const Vector3& up, const Vector3& forward,
                           float tanX, float tanY) {
    size_t casters = 0;
    for (const auto& v : list_.casters) casters += v.size();
    if (casters == 0) return;
    // What the camera sees between the sea and the top of the highest caster.
    const float low = -1.0f;
    const float high = std::clamp(list_.castersMax.y, low + 0.5f, eye_.y - 0.5f);
    Vector3 corners[8];
    int n = 0;
    for (float plane : {low, high})
        for (int c = 0; c < 4; ++c) {
            // Bit 0 of c picks left or right, bit 1 bottom or top: c = 2 is the upper left corner.
            const float sx = (c & 1) ? 1.0f : -1.0f, sy = (c & 2) ? 1.0f : -1.0f;
            const Vector3 ray = forward + right * (sx * tanX) + up * (sy * tanY);
            // The ray is not normalised, so t measures distance along `forward`. From eye height
            // 10 with ray.y = -0.5, the plane at -1 is reached at t = 22. A level or rising ray
            // never gets there and takes 80; one just under the horizon is cut off at 200.
            float t = ray.y < -1e-3f ? (plane - eye_.y) / ray.y : 80.0f;
            t = std::clamp(t, 0.0f, 200.0f);
            corners[n++] = eye_ + ray * t;
        }
    lightViewProj_ = ShadowMap::FitLight(TowardsSun(), corners, n, list_.castersMin,
                                         list_.castersMax, shadowMap_->size());
    shadowMap_->Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a caster write depth, so neither the winding nor a flat plane seen from behind
    // matters.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more so on steep slopes, to stop lit
    // surfaces from shadowing themselves. Larger values would detach shadows from their casters.
    glPolygonOffset(1.5f, 3.0f);
    shadow_->Use();
    shadow_->Set("uLightViewProj", lightViewProj_);
    for (size_t b = 0; b < kBatchCount; ++b) {
        const size_t count = list_.casters[b].size();
        if (!count) continue;
        // These meshes hold casters alone, unlike meshes_, where the receivers follow in the same
        // buffer.
        shadowMeshes_[b]->UploadInstances(list_.casters[b].data(), count);
        shadowMeshes_[b]->Draw(count);
        ++stats_.drawCalls;
        ++stats_.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Set only once the map holds this frame's casters, since setLightUniforms() passes it on to
    // the shaders.
    shadowsDrawn_ = true;
}

void Renderer::drawScene(bool mirrored) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    lit_->Use();
    lit_->Set("uViewProj", viewProj_);
    setLightUniforms(*lit_);
    for (size_t b = 0; b < kBatchCount; ++b) {
        // Must equal the casters plus receivers that uploadInstances() sent for this batch.
        const size_t count = list_.instanceCount(static_cast<Batch>(b));
        if (!count) continue;
        meshes_[b]->Draw(count);
        ++stats_.drawCalls;
        stats_.instances += count;
        // Three indices make a triangle: ten boxes of 900 indices each count as 3000.
        stats_.triangles += count * meshes_[b]->indexCount() / 3;
    }
}

void Renderer::drawWater(bool mirrored) {
    if (list_.water.empty()) return;
    // The shore map spans every water surface.
    ShoreMap::Area area{1e30f, 1e30f, -1e30f, -1e30f};
    // The bounds start inside out, so the first corner sets all four. Each corner is transformed
    // because on a turned surface any of them can be the outermost.
    for (const DrawList::Water& w : list_.water) {
        Mat4 m;
        std::copy(w.model, w.model + 16, m.m);
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const Vector3 p = m.TransformPoint({x, 0, z});
                area.minX = std::min(area.minX, p.x);
                area.maxX = std::max(area.maxX, p.x);
                area.minZ = std::min(area.minZ, p.z);
                area.maxZ = std::max(area.maxZ, p.z);
            }
    }
    shoreMap_->Update(area, list_.land);

    glEnable(GL_DEPTH_TEST);
    // Relies on the GL_BACK culling set by drawScene(), so a surface is not seen from below. Depth
    // writing is still on too, which hides particles behind the water.
    glEnable(GL_CULL_FACE);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    water_->Use();
    water_->Set("uViewProj", viewProj_);
    water_->Set("uTime", time_);
    setLightUniforms(*water_);
    // Chosen after setLightUniforms(), which switches to unit 0 for the shadow map.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shoreMap_->texture());
    water_->Set("uShore", 2);
    // The floor avoids dividing by zero for a surface without extent. With minX = -20 and w = 40,
    // world x = 0 maps to (0 + 20) / 40 = 0.5.
    const float w = std::max(area.maxX - area.minX, 1e-3f),
                d = std::max(area.maxZ - area.minZ, 1e-3f);
    water_->Set("uShoreRect", area.minX, area.minZ, 1.0f / w, 1.0f / d);
    water_->Set("uShoreRange", ShoreMap::kRange);
    for (const DrawList::Water& wi : list_.water) {
        Mat4 m;
        std::copy(wi.model, wi.model + 16, m.m);
        // Placement and colour are uniforms, so each surface takes its own draw call.
        water_->Set("uModel", m);
        water_->Set("uColor", wi.color[0], wi.color[1], wi.color[2], wi.color[3]);
        waterMesh_->Draw(1);
        ++stats_.drawCalls;
        stats_.triangles += waterMesh_->indexCount() / 3;
    }
    // Unbinds unit 2 while it is still active; the other way round this would drop the shadow map
    // from unit 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::drawParticles(const Vector3& right, const Vector3& up, const Vector3& forward) {
    if (list_.particles.empty()) return;
    // Back to front, so the soft ones blend over one another in order.
    sortedParticles_ = list_.particles;
    // Distance along the view direction rather than from the eye. Looking along +z from z = -10, a
    // particle at z = 5 has depth 15 and is drawn before one at z = 0 with depth 10.
    auto depth = [&](const DrawList::Particle& p) {
        return (p.positionSize[0] - eye_.x) * forward.x + (p.positionSize[1] - eye_.y) * forward.y +
               (p.positionSize[2] - eye_.z) * forward.z;
    };
    std::sort(sortedParticles_.begin(), sortedParticles_.end(),
              [&](const DrawList::Particle& a, const DrawList::Particle& b) {
                  return depth(a) > depth(b);
              });
    // The batch was made with three vec4s, so a Particle has to be exactly 48 bytes.
    particles_->Upload(sortedParticles_.data(), sortedParticles_.size());
    glEnable(GL_DEPTH_TEST);
    // Solid things still hide particles, but particles do not cut holes into one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Expects colours already multiplied by alpha: 0.3 at alpha 0.5 over 0.8 gives 0.3 + 0.4 =
    // 0.7. Colour with zero alpha simply adds light.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    particle_->Use();
    particle_->Set("uViewProj", viewProj_);
    // The camera's own axes, for spanning quads that face the viewer.
    particle_->Set("uCameraRight", right.x, right.y, right.z);
    particle_->Set("uCameraUp", up.x, up.y, up.z);
    particles_->Draw(0, sortedParticles_.size());
    ++stats_.drawCalls;
    stats_.particles = sortedParticles_.size();
    // Put back for the canvas, which draws next.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace render
