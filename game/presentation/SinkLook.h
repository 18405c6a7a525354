#pragma once

#include "engine/core/GameObject.h"

namespace game {

class FloorCells;

/// On a brick: once it is down at floor height with no floor under it (a wall brick laid over
/// the water, a falling brick), its look goes under: it drops, splashes where it meets the sea
/// and sinks out of sight. Only the brick's mesh moves; the brick itself stays where the rules
/// and the physics have it.
class SinkLook final : public engine::Behaviour<SinkLook> {
public:
    /// Speed at which the look starts down (units a second); it gathers speed as it goes.
    float startSpeed = 1.0f;
    /// The splash shown where the look meets the sea (designer-set). Bricks on the wall layer get
    /// theirs from the lose volume, which takes them.
    engine::Ref<engine::GameObject> splash;

    SinkLook() = default;
    SinkLook(const SinkLook& o) : Behaviour(o), startSpeed(o.startSpeed), splash(o.splash) {}

    void LateUpdate() override;

private:
    const FloorCells* floor = nullptr;
    bool sinking = false;
    bool splashed = false;
    float depth = 0.0f, speed = 0.0f;
};

}  // namespace game
