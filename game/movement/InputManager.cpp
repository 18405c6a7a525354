#include "game/movement/InputManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/Tags.h"
#include "game/movement/ChooseAnimation.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

using engine::Vector3;

bool InputManager::Approximately(float a, float b) {
    const float limit = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < limit;
}

void InputManager::Awake() {
    player = scene()->FindWithTag(Tags::PLAYER);
    if (engine::GameObject* p = player.get()) {
        stopBall = p->GetComponent<StopBallOnObstacle>();
        brickManager = p->GetComponent<TowerOfBricksManager>();
    }
}

bool InputManager::ReadsPointer() const {
    StopBallOnObstacle* move = stopBall.get();
    TowerOfBricksManager* tower = brickManager.get();
    engine::GameObject* bottom = tower ? tower->Bottom() : nullptr;
    if (!move || !bottom) return false;
    const float d =
        GameplayConfiguration::instance(*scene())->distanceBetweenTopAndBottomToReadMove;
    const Vector3 t = move->positionToMove;
    return bottom->transform().position().x - t.x < d &&
           bottom->transform().position().z - t.z < d &&
           GameManager::instance(*scene())->GameState() == GameState::Gameplay && !moveInQueue;
}

void InputManager::Update() {
    StopBallOnObstacle* move = stopBall.get();
    TowerOfBricksManager* tower = brickManager.get();
    if (!move || !tower) return;  // the character is gone (it fell into the water)
    engine::GameObject* bottom = tower->Bottom();
    if (!bottom) {
        // Every brick has been laid and the loop is not closed: nothing is left to build with.
        if (!move->closingWall && tower->size() == 0)
            GameManager::instance(*scene())->OnLevelLose(move->EmptyTowerLoss());
        return;
    }
    const engine::Input& input = scene()->input();
    if (input.GetMouseButtonDown(0)) {
        // Any button shown counts, also one that takes no press at the moment (its screen is
        // still fading in): a tap on it must not send the character South.
        const Vector3 p = input.mousePosition();
        const engine::EventSystem* events = scene()->FindObjectOfType<engine::EventSystem>();
        pressOnButton_ = events && events->ButtonAt({p.x, p.y}, false);
    }
    const Vector3 t = move->positionToMove;
    auto b = [&] { return bottom->transform().position(); };

    if (ReadsPointer()) {
        if (playIdleOnce) {
            // The second brick from the top straight above the bottom one: the tower stands.
            // A one-brick tower stands by itself.
            const int upper = move->brickCounter >= 2 ? move->brickCounter - 2 : tower->size() - 1;
            engine::GameObject* second = tower->Brick(upper);
            auto* animator = player->GetComponentInChildren<engine::Animator>();
            if (second && animator && Approximately(b().x, second->transform().position().x) &&
                Approximately(b().z, second->transform().position().z) &&
                animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f) {
                if (auto* anim = player->GetComponent<ChooseAnimation>())
                    anim->PlayAnimation(Animation::Idle);
                playIdleOnce = false;
            }
        }
        if (input.GetMouseButtonDown(0) && !pressOnButton_) startPoint = input.mousePosition();
        if (input.GetMouseButtonUp(0) && !pressOnButton_) {
            endPoint = input.mousePosition();
            moveInQueue = true;
        }
    }

    if (Approximately(b().x, t.x) && Approximately(b().z, t.z) && !move->cantMove && moveInQueue) {
        moveInQueue = false;
        if (auto* anim = player->GetComponent<ChooseAnimation>())
            anim->PlayAnimation(Animation::Skateboarding);
        move->MoveDirection(endPoint - startPoint);
        playIdleOnce = true;
    }
}

}  // namespace game
