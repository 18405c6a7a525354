/*
 * Repaints the tower's bricks every frame, so a brick that changes place takes its new layer's
 * material without any event.
 */
#include "game/presentation/TowerLook.h"

#include "engine/fx/MeshRenderer.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

void TowerLook::Awake() {
    tower = GetComponent<TowerOfBricksManager>();
}

void TowerLook::LateUpdate() {
    const TowerOfBricksManager* t = tower.get();
    if (!t || layers.empty()) return;
    // With three layers, brick 4 wears layers[1].
    for (int i = 0; i < t->size(); ++i)
        if (engine::GameObject* brick = t->Brick(i))
            if (auto* mesh = brick->GetComponent<engine::MeshRenderer>())
                mesh->material = layers[static_cast<size_t>(i) % layers.size()];
}

}  // namespace game
