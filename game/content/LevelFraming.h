#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace game {

/// On a level: asks the virtual camera to keep the level's island in view, so a small level
/// fills the screen as well as a large one.
class LevelFraming final : public engine::Behaviour<LevelFraming> {
public:
    /// The island with its shore, in world units (x, z).
    engine::Vector2 size;

    void Awake() override;
};

}  // namespace game
