/*
 * Makes the box colliders under its object solid on request; ChangeTrigger also raises
 * allBricksChanged, which CloneBalls::SpawnBall requires before it pours balls, while
 * ChangeTriggerFall leaves that flag alone.
 */
#include "game/outcome/ChangeWallTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void ChangeWallTrigger::switchOver() {
    for (engine::BoxCollider* box :
         gameObject()->GetComponentsInChildren<engine::BoxCollider>(false)) {
        box->SetCenter({0.0f, 0.5f, 0.0f});
        box->SetSize({1.1f, 1.1f, 1.1f});
        box->SetIsTrigger(false);
    }
}

void ChangeWallTrigger::ChangeTrigger() {
    switchOver();
    allBricksChanged = true;
}

void ChangeWallTrigger::ChangeTriggerFall() {
    switchOver();
}

}  // namespace game
