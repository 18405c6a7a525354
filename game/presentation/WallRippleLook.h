#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class MeshRenderer;
}

namespace game {

/// On the wall container: when the wall closes, a ripple runs along it from where the tower
/// stands, each brick hopping and stretching a little in turn. Only the bricks' meshes move.
class WallRippleLook final : public engine::Behaviour<WallRippleLook> {
public:
    /// Seconds between a brick's hop and its neighbour's, and the length and height of a hop.
    float step = 0.035f;
    float hopTime = 0.3f;
    float hopHeight = 0.45f;

    WallRippleLook() = default;
    WallRippleLook(const WallRippleLook& o)
        : Behaviour(o), step(o.step), hopTime(o.hopTime), hopHeight(o.hopHeight) {}

    void LateUpdate() override;

private:
    void start();

    struct Hop {
        engine::Ref<engine::MeshRenderer> mesh;
        float delay;
    };
    std::vector<Hop> hops;
    bool started = false;
    float elapsed = 0.0f;
};

}  // namespace game
