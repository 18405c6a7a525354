#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/Material.h"

namespace game {

class TowerOfBricksManager;

/// On the character: every brick of its tower wears the tower's colours, layer by layer, light
/// and dark in turn so that the height reads as a count of layers; a brick picked up from the
/// wall takes them too. Changes nothing but the bricks' materials.
class TowerLook final : public engine::Behaviour<TowerLook> {
public:
    /// The layers' materials, bottom layer first, repeating up the tower (designer-set).
    std::vector<std::shared_ptr<engine::Material>> layers;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<TowerOfBricksManager> tower;
};

}  // namespace game
