#pragma once

#include "engine/core/Component.h"

namespace game {

/// On the two brick containers: turns every box collider under the container into a solid block,
/// so that a closed wall holds the balls and a collapsing tower tumbles.
class ChangeWallTrigger final : public engine::Behaviour<ChangeWallTrigger> {
public:
    bool allBricksChanged = false;

    void ChangeTrigger();
    void ChangeTriggerFall();

private:
    void switchOver();
};

}  // namespace game
