#pragma once

#include "engine/core/GameObject.h"

namespace game {

class StopBallOnObstacle;
class TowerOfBricksManager;
class CloneBalls;

/// On every wall piece: once a closing slide has settled, the wall and the tower turn solid and
/// the ball spawner fills the enclosure.
class WinLevel final : public engine::Behaviour<WinLevel> {
public:
    /// Not read by any behaviour (designer-set).
    engine::Ref<engine::GameObject> confettiPrefab;

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
    void TriggerWin();
    engine::Routine SpawnConfetti();

private:
    engine::Ref<StopBallOnObstacle> stopBall;
    engine::Ref<TowerOfBricksManager> brickManager;
    engine::Ref<CloneBalls> cloneBalls;
    engine::Ref<engine::GameObject> wallParent;
};

}  // namespace game
