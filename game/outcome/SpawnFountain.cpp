/*
 * Passes the character or a WALL_INT object that enters the trigger to splash, which shows the
 * fountain there and destroys the object shortly after. The first WALL_INT object also makes the
 * tower container's box colliders solid, through the ChangeWallTrigger found in Awake.
 */
#include "game/outcome/SpawnFountain.h"
#include "game/core/ObjectNames.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/outcome/ChangeWallTrigger.h"

namespace game {

void SpawnFountain::Awake() {
    if (engine::GameObject* tower = scene()->Find(ObjectNames::TOWER_CONTAINER))
        changeTrigger = tower->GetComponent<ChangeWallTrigger>();
}

void SpawnFountain::splash(engine::GameObject& at) {
    engine::Scene& scene = *this->scene();
    if (fountainPrefab) {
        engine::GameObject* fountain = scene.Instantiate(*fountainPrefab, at.transform().position(),
                                                         engine::Quaternion::Euler(90, 0, 0));
        scene.Destroy(fountain, 1.0f);
    }
    scene.Destroy(&at, 0.2f);
}

void SpawnFountain::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (!go) return;
    if (go->CompareTag(Tags::PLAYER)) splash(*go);
    if (go->layer == Layers::WALL_INT) {
        // The switch covers the whole container at once, so later bricks only splash.
        if (!onlyOnce)
            if (ChangeWallTrigger* c = changeTrigger.get()) c->ChangeTriggerFall();
        onlyOnce = true;
        splash(*go);
    }
}

}  // namespace game
