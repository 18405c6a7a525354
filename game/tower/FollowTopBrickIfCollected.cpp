/*
 * Moves a tower brick in two tweens: first past its target by an offset that grows with its index,
 * then back onto the target. MoveBrickTower starts the first tween and arms onlyOnce; FixedUpdate
 * watches for the arrival and starts the second. FixedUpdate also gives a freshly collected brick
 * its first order, taken from the movement component's current target and direction. Awake must
 * have found the player's components, or FixedUpdate does nothing.
 */
#include "game/tower/FollowTopBrickIfCollected.h"

#include "engine/core/Scene.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/Tags.h"
#include "game/movement/ChooseAnimation.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

using engine::Vector3;

void FollowTopBrickIfCollected::Awake() {
    player = scene()->FindWithTag(Tags::PLAYER);
    if (engine::GameObject* p = player.get()) {
        brickManager = p->GetComponent<TowerOfBricksManager>();
        stopBall = p->GetComponent<StopBallOnObstacle>();
    }
}

void FollowTopBrickIfCollected::startMove(const Vector3& to, float duration) {
    // A new order replaces whatever move the brick was still making, so two tweens never pull
    // the same brick towards different places.
    engine::Scene& scene = *this->scene();
    scene.tweens().Kill(*gameObject());
    scene.tweens().Move(*transform(), to, duration);
}

// Here x is the distance to travel, not a coordinate; it only sets the duration. The caller passes
// it without a sign, since the direction comes from directionMoving.
void FollowTopBrickIfCollected::MoveBrickTower(Vector3 target, Direction directionMoving, float x,
                                               int index) {
    const GameplayConfiguration& config = *GameplayConfiguration::instance(*scene());
    positionToMove = target;
    // The brick keeps its own height, so an order moves it only across the floor plane.
    positionToMove.y = transform()->position().y;
    brickIndex = index;
    // Kept so that FixedUpdate can tell an order to a new place from one that repeats the last
    // overshoot point.
    previousPositionToMoveFarther = positionToMoveFarther;

    // The overshoot in units, and also the extra seconds of the first tween. With an offset of
    // 0.1, a speed of 10 and a distance of 5, brick 3 goes 0.3 too far and takes 0.5 + 0.3 = 0.8
    // seconds, while brick 0 stops on the target after 0.5.
    const float o = config.offsetForBrickInTower * static_cast<float>(index);
    engine::GameObject* self = brickManager ? brickManager->Brick(index) : nullptr;
    const float h = (self ? self : gameObject())->transform().position().y;
    Vector3 facing;
    switch (directionMoving) {
        case Direction::North:
            positionToMoveFarther = {target.x, h, target.z + o};
            facing = {0, 0, 0};
            break;
        case Direction::East:
            positionToMoveFarther = {target.x + o, h, target.z};
            facing = {0, 90, 0};
            break;
        case Direction::West:
            positionToMoveFarther = {target.x - o, h, target.z};
            facing = {0, -90, 0};
            break;
        case Direction::South:
            positionToMoveFarther = {target.x, h, target.z - o};
            facing = {0, 180, 0};
            break;
    }
    if (engine::GameObject* p = player.get()) p->transform().SetEulerAngles(facing);

    startMove({positionToMoveFarther.x, transform()->position().y, positionToMoveFarther.z},
              x / config.speedOfTower + o);
    onlyOnce = true;
}

void FollowTopBrickIfCollected::FixedUpdate() {
    StopBallOnObstacle* move = stopBall.get();
    TowerOfBricksManager* tower = brickManager.get();
    if (!move || !tower) return;

    if (isItCollected) {
        engine::GameObject* bottom = tower->Bottom();
        auto* bottomFollow = bottom ? bottom->GetComponent<FollowTopBrickIfCollected>() : nullptr;
        if (bottomFollow) {
            const Vector3 b = bottomFollow->positionToMove;
            const Vector3 p = transform()->position();
            // The axis with the larger separation is taken as the line of travel. With the bottom
            // brick's target 3 away in x and 0 in z, the distance passed on is 3.
            const bool alongX = std::abs(p.x - b.x) > std::abs(p.z - b.z);
            const float d = alongX ? b.x - p.x : b.z - p.z;
            length = d;
            positionToFollow = move->positionToMove;
            MoveBrickTower(move->positionToMove, move->directionMoving, std::abs(d),
                           tower->size() - 1);
        }
        // Cleared even when no bottom brick was found, so a pick-up is answered at most once.
        isItCollected = false;
    }

    const Vector3 p = transform()->position();
    const Vector3 gap = previousPositionToMoveFarther - positionToMoveFarther;
    // Arrival means being within 0.04 of the overshoot point in both x and z, with an order still
    // armed and that point different from the previous one. Height is left out of the position
    // test.
    if (BetterApproximate(p.x, positionToMoveFarther.x, 0.04f) &&
        BetterApproximate(p.z, positionToMoveFarther.z, 0.04f) && onlyOnce &&
        gap.sqrMagnitude() >= 9.9999994e-11f) {
        const GameplayConfiguration& config = *GameplayConfiguration::instance(*scene());
        // Index 0 has no overshoot, so its arrival is that of the tower's base; the stumble and
        // the hit effect therefore play once per move and not once per brick.
        if (brickIndex == 0 && !move->cantMove) {
            if (engine::GameObject* pl = player.get())
                if (auto* anim = pl->GetComponent<ChooseAnimation>())
                    anim->PlayAnimation(Animation::Stumbling);
            if (hitPrefab) {
                engine::Scene& scene = *this->scene();
                engine::GameObject* hit =
                    scene.Instantiate(*hitPrefab, p, engine::Quaternion::Euler(90, 0, 0));
                hit->transform().SetLocalScale({3, 3, 3});
                scene.Destroy(hit, 1.0f);
            }
        }
        // The way back lasts as many seconds as the overshoot had units, so higher bricks settle
        // later.
        startMove(positionToMove, config.offsetForBrickInTower * static_cast<float>(brickIndex));
        // Disarmed at once, because the brick may still be within the tolerance on the next step
        // and would otherwise restart the tween.
        onlyOnce = false;
        previousPositionToMoveFarther = positionToMoveFarther;
    }
}

}  // namespace game
