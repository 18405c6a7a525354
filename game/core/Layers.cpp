/*
 * Writes a fixed list of name and number pairs into the engine's layer table; number 3 is not in
 * the list, so its entry is left as it was.
 */
#include "game/core/Layers.h"

#include <utility>

#include "engine/physics/LayerMask.h"

namespace game {

void Layers::Register() {
    const std::pair<const char*, int> layers[] = {
        {DEFAULT, DEFAULT_INT},
        {TRANSPARENT_FX, TRANSPARENT_FX_INT},
        {IGNORE_RAYCAST, IGNORE_RAYCAST_INT},
        {WATER, WATER_INT},
        {UI, UI_INT},
        {GROUND, GROUND_INT},
        {WALL, WALL_INT},
        {PLAYER, PLAYER_INT},
        {OBSTACLE, OBSTACLE_INT},
        {BORDERS_OF_MAP, BORDERS_OF_MAP_INT},
    };
    // The number goes first here, the reverse of the pair's order.
    for (const auto& [name, number] : layers) engine::LayerMask::SetLayerName(number, name);
}

}  // namespace game
