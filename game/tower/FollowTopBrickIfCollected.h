#pragma once

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/movement/Direction.h"

namespace game {

class TowerOfBricksManager;
class StopBallOnObstacle;

/// On every brick: carries out move orders, with a lag and an overshoot that grow with the brick's
/// height in the tower, so the stack bends like a whip and straightens.
class FollowTopBrickIfCollected final : public engine::Behaviour<FollowTopBrickIfCollected> {
public:
    float damp = 0.3f;
    bool isItCollected = false;
    bool move = false;
    int brickCounter = 0;
    engine::Vector3 positionToMove;
    engine::Vector3 positionToMoveFarther;
    /// The hit effect shown when the bottom brick arrives (designer-set).
    engine::Ref<engine::GameObject> hitPrefab;

    void Awake() override;
    void FixedUpdate() override;
    void MoveBrickTower(engine::Vector3 positionToMove, Direction directionMoving, float x,
                        int brickIndex);
    static bool BetterApproximate(float inputA, float inputB, float tolerance) {
        return std::abs(inputA - inputB) < tolerance;
    }
    int index() const { return brickIndex; }

private:
    void startMove(const engine::Vector3& to, float duration);

    engine::Ref<TowerOfBricksManager> brickManager;
    engine::Vector3 velocity;
    engine::Ref<engine::GameObject> player;
    engine::Ref<StopBallOnObstacle> stopBall;
    float length = 0.0f;
    engine::Vector3 positionToFollow;
    int brickIndex = 0;
    bool onlyOnce = false;
    engine::Vector3 previousPositionToMoveFarther;
};

}  // namespace game
