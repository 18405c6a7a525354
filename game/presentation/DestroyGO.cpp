#include "game/presentation/DestroyGO.h"

#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

void DestroyGO::Awake() {
    _particle = GetComponentInChildren<engine::ParticleSystem>();
}

void DestroyGO::OnEnable() {
    if (Particle)
        Invoke([this] { DestroyParticle(); }, time);
    else
        Invoke([this] { DestroyGONow(); }, time);
}

void DestroyGO::DestroyGONow() {
    scene()->Destroy(gameObject());
}

void DestroyGO::DestroyParticle() {
    // An effect object without a particle system still has to go.
    if (engine::ParticleSystem* ps = _particle.get()) ps->SetEmissionEnabled(false);
    Invoke([this] { DestroyGONow(); }, time);
}

}  // namespace game
