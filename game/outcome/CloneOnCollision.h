#pragma once

#include "engine/core/GameObject.h"

namespace game {

class CloneBalls;

/// On the ball: the first touch of another clone ball makes a copy of it, once.
class CloneOnCollision final : public engine::Behaviour<CloneOnCollision> {
public:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    engine::Routine CloneBall();

    /// How far from its parent a copy starts (world units).
    static constexpr float kCloneOffset = 0.0001f;

private:
    bool spawnOnce = true;
    engine::Ref<CloneBalls> cloneBalls;
};

}  // namespace game
