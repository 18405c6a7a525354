/*
 * Writes the last loss as player text before the panel shows, and restarts through the game
 * manager's level coroutine without choosing a level anew.
 */
#include "game/gui/GUILoseController.h"

#include "game/core/GameManager.h"

namespace game {

void GUILoseController::UI_OnPreShowEvent() {
    if (engine::Text* t = reasonText.get())
        t->text = PlayerText(GameManager::instance(*scene())->lastLoss());
}

void GUILoseController::UI_OnRestartClick() {
    GameManager* gm = GameManager::instance(*scene());
    gm->StartCoroutine(gm->StartLevelCoroutine());
}

}  // namespace game
