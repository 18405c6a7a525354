#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace game {

/// A passive record of a damped move; nothing acts on it.
class MoveBrickWithDamp final : public engine::Behaviour<MoveBrickWithDamp> {
public:
    bool timeToMove = false;
    float damp = 0.0f;
    engine::Vector3 movePosition;
    engine::Vector3 velocity;

    void Move(float damp_, const engine::Vector3& movePosition_) {
        damp = damp_;
        movePosition = movePosition_;
        timeToMove = true;
    }
};

}  // namespace game
