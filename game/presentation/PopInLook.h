#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

/// On the ball: it pops in, its mesh growing from nothing to a little over its size and back.
/// Only the mesh grows; the ball's collider has its size from the start.
class PopInLook final : public engine::Behaviour<PopInLook> {
public:
    /// The mesh's scale at rest, and how long the pop takes (seconds).
    engine::Vector3 restScale = engine::Vector3::one();
    float duration = 0.22f;

    PopInLook() = default;
    /// A copy (a ball cloning itself) pops in afresh.
    PopInLook(const PopInLook& o) : Behaviour(o), restScale(o.restScale), duration(o.duration) {}

    void LateUpdate() override;

private:
    float elapsed = 0.0f;
    bool done = false;
};

}  // namespace game
