/*
 * Puts a randomly chosen entry of materials on the mesh renderer found for the ball.
 */
#include "game/outcome/ChooseRandomColor.h"

#include "engine/core/GameObject.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/math/Random.h"

namespace game {

void ChooseRandomColor::PickColor() {
    // An empty list leaves the material unchanged.
    if (materials.empty()) return;
    const int i = engine::Random::Range(0, static_cast<int>(materials.size()));
    if (auto* renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>())
        renderer->material = materials[static_cast<size_t>(i)];
}

}  // namespace game
