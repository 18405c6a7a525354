#include "game/gui/GUIWinController.h"

#include <string>

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/Tags.h"
#include "game/outcome/CloneBalls.h"

namespace game {

void GUIWinController::RemapReferences(const engine::ObjectRemap& remap) {
    LevelText = remap(LevelText);
    textMesh = remap(textMesh);
    ballsText = remap(ballsText);
    for (auto& img : starsImages) img = remap(img);
}

void GUIWinController::UI_OnPreShowEvent() {
    GameManager* gm = GameManager::instance(*scene());
    // The manager has already counted the win, so Level is the won level counted from 1.
    if (engine::Text* t = LevelText.get()) t->text = "Level " + std::to_string(gm->Progress.Level);
    const LevelsConfiguration* levels = LevelsConfiguration::instance(*scene());
    const auto count = levels ? static_cast<long long>(levels->AllLevels.size()) : 0;
    // The list starts over after its last level; the record keeps 0 until its next save.
    if (gm->Progress.Level >= count) gm->Progress.Level = 0;

    engine::GameObject* spot = scene()->FindWithTag(Tags::CLONE_SPOT);
    const CloneBalls* balls = spot ? spot->GetComponent<CloneBalls>() : nullptr;
    // Without a spawner the line keeps what it showed: there is no figure to give.
    if (balls)
        if (engine::Text* t = ballsText.get())
            t->text = "Balls trapped: " + std::to_string(balls->howManyBallsCanBeSpawn);
}

void GUIWinController::UI_OnGreatClick() {
    GameManager* gm = GameManager::instance(*scene());
    gm->StartCoroutine(gm->StartLevelCoroutine());
}

void GUIWinController::TurnOffImages() {
    for (size_t i = 0; i < 3 && i < starsImages.size(); ++i)
        if (engine::Image* img = starsImages[i].get()) img->SetEnabled(false);
}

void GUIWinController::GiveStars(int ballsCollected, int starsAmount) {
    // Outside 1..number of images there is no star to show; the line is still written.
    if (starsAmount >= 1 && static_cast<size_t>(starsAmount) <= starsImages.size())
        if (engine::Image* img = starsImages[static_cast<size_t>(starsAmount - 1)].get())
            img->SetEnabled(true);
    if (engine::Text* t = textMesh.get())
        t->text = std::to_string(ballsCollected) + " out of " + std::to_string(maxBallAmount);
}

}  // namespace game
