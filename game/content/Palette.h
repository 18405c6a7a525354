#pragma once

#include <memory>
#include <vector>

#include "engine/fx/Material.h"

namespace game {

/// The game's materials, made once and shared by every object that wears them.
struct Palette {
    std::shared_ptr<engine::Material> floorLight, floorDark, obstacle, towerBrick, wallBrick,
        preLaidWall, character, water;
    /// The tower's layers, bottom first, repeating upwards: light and dark in turn.
    std::vector<std::shared_ptr<engine::Material>> towerLayers;
    std::vector<std::shared_ptr<engine::Material>> balls;

    static const Palette& Get();
};

}  // namespace game
