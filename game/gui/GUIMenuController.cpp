#include "game/gui/GUIMenuController.h"

#include "game/core/GameManager.h"

namespace game {

void GUIMenuController::UI_OnTapToStart() {
    GameManager* gm = GameManager::instance(*scene());
    gm->StartCoroutine(gm->StartLevelCoroutine());
}

}  // namespace game
