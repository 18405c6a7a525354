#pragma once

#include "engine/core/GameObject.h"

namespace game {

/// On the menu panel: its tap area starts the level.
class GUIMenuController final : public engine::Behaviour<GUIMenuController> {
public:
    void UI_OnTapToStart();
};

}  // namespace game
