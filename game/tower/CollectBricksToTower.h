#pragma once

#include "engine/core/GameObject.h"

namespace game {

class TowerOfBricksManager;
class StopBallOnObstacle;

/// On the tower bricks (only the bottom one reaches the wall): during an undo slide, takes every
/// wall brick the tower passes over back onto the top of the tower.
class CollectBricksToTower final : public engine::Behaviour<CollectBricksToTower> {
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<TowerOfBricksManager> brickManager;
    engine::Ref<StopBallOnObstacle> stopBall;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> collectionTower;
};

}  // namespace game
