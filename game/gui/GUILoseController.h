#pragma once

#include "engine/core/GameObject.h"

namespace game {

/// On the lose panel: its button plays the same level again.
class GUILoseController final : public engine::Behaviour<GUILoseController> {
public:
    void UI_OnRestartClick();
};

}  // namespace game
