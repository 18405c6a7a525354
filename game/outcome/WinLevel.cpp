#include "game/outcome/WinLevel.h"
#include "game/core/ObjectNames.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/ChangeWallTrigger.h"
#include "game/outcome/CloneBalls.h"
#include "game/tower/TowerOfBricksManager.h"
#include "game/tower/UpdateTopPosition.h"

namespace game {

void WinLevel::Awake() {
    engine::Scene& scene = *this->scene();
    if (engine::GameObject* p = scene.FindWithTag(Tags::PLAYER)) {
        stopBall = p->GetComponent<StopBallOnObstacle>();
        brickManager = p->GetComponent<TowerOfBricksManager>();
    }
    if (engine::GameObject* spot = scene.FindWithTag(Tags::CLONE_SPOT))
        cloneBalls = spot->GetComponent<CloneBalls>();
    wallParent = scene.Find(ObjectNames::WALL_CONTAINER);
}

void WinLevel::OnTriggerStay(engine::Collider& other) {
    if (!gameObject()->CompareTag(Tags::WALL)) return;
    engine::GameObject* toucher = other.gameObject();
    if (!toucher || !(toucher->CompareTag(Tags::UNTAGGED) || toucher->CompareTag(Tags::PLAYER)))
        return;
    StopBallOnObstacle* move = stopBall.get();
    if (!move || move->collectBricks || !move->closingWall) return;
    // A lost level stays lost: neither after the loss nor while the fall that ends in one runs
    // (the lose sequence stops the character riding its tower) is a wall taken for closed.
    if (GameManager::instance(*scene())->GameState() != GameState::Gameplay) return;
    engine::GameObject* character = move->gameObject();
    auto* ride = character ? character->GetComponent<UpdateTopPosition>() : nullptr;
    if (!ride || !ride->enabled()) return;
    // The top brick is the last to settle; its final move ends exactly on the target. A tower
    // used up to its last brick has nothing left to settle: then it is the piece at the end of
    // the wall, next to the target, that sees the close. It is there only if the tower lasted
    // the whole slide, and it is touched for a physics step before this test runs, time enough
    // for a brick that went into the water to have started the fall.
    const engine::Vector3& t = move->positionToMove;
    TowerOfBricksManager* tower = brickManager.get();
    if (engine::GameObject* top = tower ? tower->Top() : nullptr) {
        const engine::Vector3 p = top->transform().position();
        if (p.x != t.x || p.z != t.z) return;
    } else {
        const engine::Vector3 end = t - ToVector(move->directionMoving);
        const engine::Vector3 p = transform()->position();
        if (p.x != end.x || p.z != end.z) return;
    }

    if (engine::GameObject* wall = wallParent.get())
        if (auto* change = wall->GetComponent<ChangeWallTrigger>()) change->ChangeTrigger();
    if (auto* change = character->GetComponentInParent<ChangeWallTrigger>())
        change->ChangeTrigger();
    if (engine::Trace::enabled()) engine::Trace::Event("wallClosed");
    if (CloneBalls* spawner = cloneBalls.get()) spawner->CalculateArea();
}

void WinLevel::TriggerWin() {
    GameManager::instance(*scene())->OnLevelWin();
}

engine::Routine WinLevel::SpawnConfetti() {
    std::vector<engine::Ref<engine::GameObject>> systems;
    if (engine::Camera* camera = engine::Camera::main())
        for (engine::ParticleSystem* ps :
             camera->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            systems.emplace_back(ps->gameObject());
    for (auto& s : systems) {
        if (s) s->SetActive(true);
        co_await engine::WaitForSeconds{0.1f};
    }
    co_await engine::WaitForSeconds{0.8f};
    for (auto& s : systems) {
        if (s) s->SetActive(false);
        co_await engine::WaitForSeconds{0.1f};
    }
}

}  // namespace game
