#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace game {

/// Holds its object's world rotation where it was when the component was enabled, whatever the
/// parent does.
class FreeRotateHandle final : public engine::Behaviour<FreeRotateHandle> {
public:
    /// The world rotation to hold.
    engine::Quaternion rot;

    void OnEnable() override;
    /// Late, so that rotations from Update and from tweens this frame are undone before drawing.
    void LateUpdate() override;
};

}  // namespace game
