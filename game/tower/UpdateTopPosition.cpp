/*
 * Eases the character each frame towards the top brick's x and z, at a height worked out from the
 * brick count. Both components must be on the same object as this one, or Update does nothing.
 */
#include "game/tower/UpdateTopPosition.h"

#include "engine/time/Time.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

void UpdateTopPosition::Awake() {
    brickManager = GetComponent<TowerOfBricksManager>();
    stopBall = GetComponent<StopBallOnObstacle>();
}

void UpdateTopPosition::Update() {
    TowerOfBricksManager* tower = brickManager.get();
    StopBallOnObstacle* move = stopBall.get();
    if (!tower || !move) return;
    const engine::Vector3 here = transform()->position();
    // With every brick laid the character stands where it is, on the floor.
    engine::GameObject* top = tower->Top();
    const engine::Vector3 topPos = top ? top->transform().position() : here;
    // The height comes from the count, not from the brick: three bricks give 1.5 wherever the top
    // brick is.
    const engine::Vector3 target{topPos.x, 0.5f * static_cast<float>(move->brickCounter), topPos.z};
    // The velocity member carries the speed from one frame to the next; resetting it would make
    // the motion jerk.
    transform()->SetPosition(
        engine::Vector3::SmoothDamp(here, target, velocity, damp, engine::Time::deltaTime()));
}

}  // namespace game
