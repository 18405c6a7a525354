/*
 * Turns a wall brick that is touched while collecting is on into the new top of the tower. Awake
 * caches the player's tower and movement components; the trigger handler counts the brick, appends
 * it to the tower's list and stands it on the former top. It then raises isItCollected, and the
 * brick's own FixedUpdate answers that by sending it after the tower.
 */
#include "game/tower/CollectBricksToTower.h"
#include "game/core/ObjectNames.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "game/core/Tags.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/tower/FollowTopBrickIfCollected.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

void CollectBricksToTower::Awake() {
    engine::Scene& scene = *this->scene();
    player = scene.FindWithTag(Tags::PLAYER);
    if (engine::GameObject* p = player.get()) {
        brickManager = p->GetComponent<TowerOfBricksManager>();
        stopBall = p->GetComponent<StopBallOnObstacle>();
    }
    collectionTower = scene.Find(ObjectNames::TOWER_CONTAINER);
}

void CollectBricksToTower::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* brick = other.gameObject();
    StopBallOnObstacle* move = stopBall.get();
    TowerOfBricksManager* tower = brickManager.get();
    if (!brick || !move || !tower) return;
    if (!brick->CompareTag(Tags::WALL)) return;
    if (!move->collectBricks) return;
    // The new brick stands on the one below it; without a tower there is nothing to stand on.
    if (tower->size() == 0) return;

    // Read before the brick is moved, so the trace reports the place it was picked from.
    const engine::Vector3 from = brick->transform().position();
    ++move->brickCounter;
    auto* follow = brick->GetComponent<FollowTopBrickIfCollected>();
    if (follow) follow->brickCounter = move->brickCounter;
    // Appended before the lookup further down, which relies on the new brick being at size() - 1
    // and its support at size() - 2.
    tower->listOfTowerBricks->push_back(brick);
    brick->transform().SetLocalScale({1.0f, 0.5f, 1.0f});
    if (auto* animator = brick->GetComponent<engine::Animator>()) animator->Play("WallidleHalf");
    if (engine::GameObject* c = collectionTower.get())
        brick->transform().SetParent(&c->transform(), true);
    // Without the wall tag the brick fails the check at the top of this handler, so another
    // trigger can't count or append it twice.
    brick->tag = Tags::UNTAGGED;
    if (engine::GameObject* below = tower->Brick(tower->size() - 2)) {
        const engine::Vector3 b = below->transform().position();
        // Tower bricks are spaced 0.5 apart: above a brick at y 1.0 the new one stands at 1.5.
        brick->transform().SetPosition({b.x, b.y + 0.5f, b.z});
    }
    if (follow) follow->isItCollected = true;
    if (engine::Trace::enabled())
        engine::Trace::Event("brickPicked",
                             {{"cell", {from.x, from.y, from.z}}, {"bricks", move->brickCounter}});
}

}  // namespace game
