#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

/// Removes its object `time` seconds (game time) after the object is enabled. A particle effect
/// (Particle) first stops emitting after `time`, lets its live particles play out for another
/// `time`, then goes.
class DestroyGO final : public engine::Behaviour<DestroyGO> {
public:
    DestroyGO() = default;
    DestroyGO(const DestroyGO& o) : Behaviour(o), Particle(o.Particle), time(o.time) {}

    bool Particle = false;
    float time = 1.0f;

    /// Destroys this object at the end of the current frame.
    void DestroyGONow();
    /// Switches the effect's emission off, then destroys the object after `time` seconds.
    void DestroyParticle();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::ParticleSystem> _particle;
};

}  // namespace game
