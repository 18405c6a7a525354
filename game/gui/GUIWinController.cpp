#include "game/gui/GUIWinController.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/content/LevelFile.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/Tags.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/outcome/CloneBalls.h"

namespace game {

void GUIWinController::RemapReferences(const engine::ObjectRemap& remap) {
    LevelText = remap(LevelText);
    textMesh = remap(textMesh);
    ballsText = remap(ballsText);
    for (auto& img : starsImages) img = remap(img);
    titleText = remap(titleText);
    parText = remap(parText);
    nextButton = remap(nextButton);
}

void GUIWinController::UI_OnPreShowEvent() {
    GameManager* gm = GameManager::instance(*scene());
    // The level just won, counted from 1 (for the furthest level, the Level the win counted; a
    // replayed level leaves Level where it was).
    if (engine::Text* t = LevelText.get())
        t->text = "Level " + std::to_string(gm->PlayedLevel() + 1);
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
    ShowStars();
    pressedEarly_ = queued_ = false;
}

// Three stars for a win in par, two within par + 2, one otherwise; the unlit ones stay grey.
void GUIWinController::ShowStars() {
    const GameManager* gm = GameManager::instance(*scene());
    const WinResult& win = gm->lastWin();
    TurnOffImages();
    for (int i = 1; i <= win.stars; ++i) GiveStars(win.swipes, i);
    if (engine::Text* t = titleText.get()) {
        const LevelFile* file = gm->PlayedLevelFile();
        t->text = file ? file->title : "";
    }
    if (engine::Text* t = parText.get()) {
        const std::string swipes =
            std::to_string(win.swipes) + (win.swipes == 1 ? " swipe" : " swipes");
        t->text = win.par > 0 ? swipes + "  \u00B7  par " + std::to_string(win.par) : swipes;
    }
}

void GUIWinController::Update() {
    engine::Button* next = nextButton.get();
    if (!next) return;
    // The card is up (or coming up), not on its way out.
    const bool cardUp = next->gameObject()->activeInHierarchy() &&
                        engine::CanvasGroup::BlocksRaycastsAt(*next->gameObject()) &&
                        engine::CanvasGroup::AlphaAt(*next->gameObject()) > 0.0f;
    if (!cardUp) {
        pressedEarly_ = queued_ = false;
        return;
    }
    const GUIEventSystemLock* lock = GUIEventSystemLock::instance.get();
    const bool takesPresses = next->IsInteractable() && !(lock && lock->locked);
    if (queued_ && takesPresses) {
        queued_ = false;
        next->Click();
        return;
    }
    if (takesPresses) return;  // the event system has it
    const engine::Input& in = scene()->input();
    const engine::Vector3 p = in.mousePosition();
    const bool onNext =
        next->GetComponent<engine::RectTransform>()->ContainsScreenPoint({p.x, p.y});
    if (in.GetMouseButtonDown(0)) pressedEarly_ = onNext;
    if (in.GetMouseButtonUp(0)) {
        queued_ = queued_ || (pressedEarly_ && onNext);
        pressedEarly_ = false;
    }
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
