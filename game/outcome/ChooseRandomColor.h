#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Material.h"

namespace game {

/// Gives a ball one of its materials at random.
class ChooseRandomColor final : public engine::Behaviour<ChooseRandomColor> {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;

    void PickColor();
};

}  // namespace game
