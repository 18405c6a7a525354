/*
 * Tells whether a position lies over floor by its nearest whole cell, ignoring height.
 */
#include "game/presentation/FloorCells.h"

#include <cmath>

#include "engine/core/Scene.h"

namespace game {

bool FloorCells::HasFloor(const engine::Vector3& p) const {
    // For example, x 2.4 and z -0.6 look up cell (2, -1).
    return cells_.count(
               key(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z)))) > 0;
}

const FloorCells* FloorCells::Of(const engine::GameObject& go) {
    if (const FloorCells* f = go.GetComponentInParent<FloorCells>()) return f;
    engine::Scene* scene = go.scene();
    return scene ? scene->FindObjectOfType<FloorCells>() : nullptr;
}

}  // namespace game
