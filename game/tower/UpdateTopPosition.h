#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

class TowerOfBricksManager;
class StopBallOnObstacle;

/// On the character: rides on the top brick, half a unit per carried brick above the floor.
class UpdateTopPosition final : public engine::Behaviour<UpdateTopPosition> {
public:
    /// Smoothing time in seconds.
    float damp = 0.3f;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<TowerOfBricksManager> brickManager;
    engine::Ref<StopBallOnObstacle> stopBall;
    engine::Vector3 velocity;
};

}  // namespace game
