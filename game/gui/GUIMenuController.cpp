#include "game/gui/GUIMenuController.h"

#include "game/core/GameManager.h"

namespace game {

void GUIMenuController::UI_OnTapToStart() {
    GameManager* gm = GameManager::instance(*scene());
    // The menu plays the furthest level reached; the level select plays the others.
    gm->ChooseLevel(-1);
    gm->StartCoroutine(gm->StartLevelCoroutine());
}

}  // namespace game
