#include "game/outcome/WinLevel.h"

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

namespace game {

void WinLevel::Awake() {
    engine::Scene& scene = engine::Scene::active();
    if (engine::GameObject* p = scene.FindWithTag(Tags::PLAYER)) {
        stopBall = p->GetComponent<StopBallOnObstacle>();
        brickManager = p->GetComponent<TowerOfBricksManager>();
    }
    if (engine::GameObject* spot = scene.FindWithTag(Tags::CLONE_SPOT))
        cloneBalls = spot->GetComponent<CloneBalls>();
    wallParent = scene.Find("KolekcjaMuru");
}

void WinLevel::OnTriggerStay(engine::Collider& other) {
    if (!gameObject()->CompareTag(Tags::WALL)) return;
    engine::GameObject* toucher = other.gameObject();
    if (!toucher || !(toucher->CompareTag(Tags::UNTAGGED) || toucher->CompareTag(Tags::PLAYER))) return;
    StopBallOnObstacle* move = stopBall.get();
    if (!move || move->collectBricks || !move->closingWall) return;
    // The top brick is the last to settle; its final move ends exactly on the target. A tower
    // used up to its last brick has nothing left to settle.
    TowerOfBricksManager* tower = brickManager.get();
    if (engine::GameObject* top = tower ? tower->Top() : nullptr) {
        const engine::Vector3 p = top->transform().position();
        if (p.x != move->positionToMove.x || p.z != move->positionToMove.z) return;
    }

    if (engine::GameObject* wall = wallParent.get())
        if (auto* change = wall->GetComponent<ChangeWallTrigger>()) change->ChangeTrigger();
    if (engine::GameObject* character = move->gameObject())
        if (auto* change = character->GetComponentInParent<ChangeWallTrigger>()) change->ChangeTrigger();
    if (engine::Trace::enabled()) engine::Trace::Event("wallClosed");
    if (CloneBalls* spawner = cloneBalls.get()) spawner->CalculateArea();
}

void WinLevel::TriggerWin() { GameManager::instance()->OnLevelWin(); }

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
