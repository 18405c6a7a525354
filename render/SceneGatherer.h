#pragma once

#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "render/DrawList.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace render {

/// Walks a scene and lists what to draw: the main camera, one instance per mesh renderer on an
/// active object (a stick figure becomes its parts, posed from its animator), the water, and
/// every live particle. It only reads the scene.
///
/// It remembers, per stick figure, which way the figure last slid, so a figure turns to face
/// its slides without the game rotating it. Only a ride counts (the skateboarding state, or any
/// motion for a figure without an animator): the tower's overshoot when it stops must not
/// turn the figure round.
class SceneGatherer {
public:
    /// `deltaSeconds`: real time since the last gather, for the figures' turning.
    void Gather(const engine::Scene& scene, float deltaSeconds, DrawList& out);

    /// The heading (radians about +y, 0 = facing +z) a figure has before it first moves:
    /// facing the bottom of the screen.
    static constexpr float kRestHeading = 3.14159265f;

private:
    struct Figure {
        engine::Ref<const engine::GameObject> object;
        engine::Vector3 lastPosition;
        float heading = kRestHeading;
        bool seen = false;
        long long frame = 0;
    };
    float figureHeading(const engine::GameObject& go, bool riding, float dt);

    std::unordered_map<const engine::GameObject*, Figure> figures_;
    long long frame_ = 0;
};

}  // namespace render
