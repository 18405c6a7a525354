#pragma once

#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace render {

/// Which way each stick figure faces. It remembers, per figure, which way the figure last slid,
/// so a figure turns to face its slides without the game rotating it. Only a ride counts (the
/// skateboarding state, or any motion for a figure without an animator): the tower's overshoot
/// when it stops must not turn the figure round.
class FigureHeadings {
public:
    /// The heading (radians about +y, 0 = facing +z) a figure has before it first moves:
    /// facing the bottom of the screen.
    static constexpr float kRestHeading = 3.14159265f;

    /// The figure's heading this frame, turned towards its object's motion while `riding`; `dt`
    /// is the real time since the last frame. `drawnAt` is where the figure stands in the
    /// picture: a figure first drawn where another was drawn last frame, and no longer is, takes
    /// over its heading, so that a stand-in that replaces a figure does not turn round.
    float Heading(const engine::GameObject& go, const engine::Vector3& drawnAt, bool riding,
                  float dt);
    /// After every frame's figures: now and then forgets the figures that have gone.
    void EndFrame();

private:
    struct Figure {
        engine::Ref<const engine::GameObject> object;
        engine::Vector3 lastPosition, lastDrawn;
        float heading = kRestHeading;
        bool seen = false;
        long long frame = 0;
    };

    std::unordered_map<const engine::GameObject*, Figure> figures_;
    long long frame_ = 1;
};

}  // namespace render
