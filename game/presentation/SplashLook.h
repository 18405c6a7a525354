#pragma once

#include "engine/core/GameObject.h"

namespace game {

/// On the splash effect: a splash shows on the sea's surface, right above what fell in, and
/// never under the island (where something can reach the sea by falling through the floor).
class SplashLook final : public engine::Behaviour<SplashLook> {
public:
    void Start() override;
};

}  // namespace game
