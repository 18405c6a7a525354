/*
 * Settles a splash once, when it starts: either it is silenced or its height becomes the sea
 * level, with x and z kept.
 */
#include "game/presentation/SplashLook.h"

#include "engine/fx/ParticleSystem.h"
#include "game/presentation/FloorCells.h"

namespace game {

void SplashLook::Start() {
    engine::GameObject& go = *gameObject();
    const FloorCells* floor = FloorCells::Of(go);
    if (!floor) return;
    engine::Vector3 p = go.transform().position();
    // Both must hold: a splash over floor at height 0 or above still moves to sea level.
    if (floor->HasFloor(p) && p.y < 0.0f) {
        for (engine::ParticleSystem* ps : go.GetComponentsInChildren<engine::ParticleSystem>()) {
            ps->Stop();
            ps->Clear();
        }
        return;
    }
    p.y = floor->seaLevel;
    go.transform().SetPosition(p);
}

}  // namespace game
