#pragma once

#include "render/DrawList.h"
#include "render/FigureHeadings.h"
#include "render/Mat4.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace render {

/// Walks a scene and lists what to draw: the main camera, one instance per mesh renderer on an
/// active object (a stick figure becomes its parts, posed from its animator and turned to face
/// its slides), the water, and every live particle. It only reads the scene.
class SceneGatherer {
public:
    /// `deltaSeconds`: real time since the last gather, for the figures' turning.
    void Gather(const engine::Scene& scene, float deltaSeconds, DrawList& out);
    /// A frame that is not drawn: only what is remembered from frame to frame (the figures'
    /// headings) follows the scene; no draw list is made.
    void Observe(const engine::Scene& scene, float deltaSeconds);

    static constexpr float kRestHeading = FigureHeadings::kRestHeading;

private:
    void addMesh(const engine::GameObject& go, const engine::MeshRenderer& mr, float deltaSeconds,
                 DrawList& out);
    void addFigure(const engine::GameObject& go, const engine::MeshRenderer& mr, float deltaSeconds,
                   DrawList& out);
    /// The figure's heading this frame, the animator that poses it (or nullptr) and where its
    /// object places it, before the turn.
    float turnFigure(const engine::GameObject& go, const engine::MeshRenderer& mr,
                     float deltaSeconds, const engine::Animator*& animator, Mat4& placed);

    FigureHeadings headings_;
};

}  // namespace render
