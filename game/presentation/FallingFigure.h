#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

class FloorCells;

/// A stand-in that plays the character's fall once its tower gives way (FigureLook makes it): a
/// figure with no collider and no body, thrown off with the tower's speed, that lands on the
/// island, or falls into the sea, splashes and sinks. The character itself falls as the physics
/// has it; this is only what the player sees.
class FallingFigure final : public engine::Behaviour<FallingFigure> {
public:
    engine::Vector3 velocity;
    /// The splash shown where it meets the sea (designer-set).
    engine::Ref<engine::GameObject> splash;

    FallingFigure() = default;
    FallingFigure(const FallingFigure& o) : Behaviour(o), velocity(o.velocity), splash(o.splash) {}

    void Update() override;

private:
    const FloorCells* floor = nullptr;
    bool inSea = false;
    float underFor = 0.0f;
};

}  // namespace game
