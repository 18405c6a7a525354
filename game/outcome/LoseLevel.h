#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

class StopBallOnObstacle;

/// On the lose volume: the character (or a wall brick) falling in dies, the tower collapses, and
/// after a delay that grows with the bricks still carried the level is lost.
class LoseLevel final : public engine::Behaviour<LoseLevel> {
public:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    engine::Routine LoseLevelDelay();

private:
    engine::Ref<engine::GameObject> player;
    std::shared_ptr<TowerList> listOfTowerBricks = std::make_shared<TowerList>();
    engine::Ref<engine::GameObject> ceiling;
    engine::Ref<StopBallOnObstacle> stopBall;
};

}  // namespace game
