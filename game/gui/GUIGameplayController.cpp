/*
 * Drives what the player sees and presses during a level: labels, title card, lesson pill, buttons
 * and hint arrow. Update watches the game manager's load count; when it changes the character is
 * looked up again, and once play begins Introduce resets the hint and the lesson for that load.
 * Pause and restart clicks go straight to the manager, while a hint click leaves a request that
 * Update answers later. Update also decides whether a hint still stands, and LateUpdate then draws
 * from that state.
 */
#include "game/gui/GUIGameplayController.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/content/LevelFile.h"
#include "game/core/GameManager.h"
#include "game/core/GameStatus.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/Tags.h"
#include "game/movement/StopBallOnObstacle.h"

namespace game {

namespace {

// The arrow icons, pointing up, right, down and left on the screen.
const char* arrowIcon(engine::Vector2 onScreen) {
    // The longer axis decides: (-40, 10) gives arrowLeft. A tie counts as vertical, so (30, 30)
    // gives arrowUp.
    if (std::fabs(onScreen.x) > std::fabs(onScreen.y))
        return onScreen.x > 0.0f ? "arrowRight" : "arrowLeft";
    return onScreen.y > 0.0f ? "arrowUp" : "arrowDown";
}

}  // namespace

void GUIGameplayController::RemapReferences(const engine::ObjectRemap& remap) {
    levelText = remap(levelText);
    titleCard = remap(titleCard);
    titleText = remap(titleText);
    bricksText = remap(bricksText);
    lessonPill = remap(lessonPill);
    lessonText = remap(lessonText);
    hintArrow = remap(hintArrow);
    hintUndoLabel = remap(hintUndoLabel);
    for (auto& b : playButtons) b = remap(b);
}

// Labels the level about to be played; Introduce writes the label again from the level in play.
void GUIGameplayController::UI_OnPreShowEvent() {
    const GameManager* gm = GameManager::instance(*scene());
    if (engine::Text* t = levelText.get())
        t->text = "Level " + std::to_string(gm->LevelToPlay() + 1);
}

void GUIGameplayController::UI_OnPauseClick() {
    GameManager::instance(*scene())->PauseGame();
}

void GUIGameplayController::UI_OnRestartClick() {
    GameManager::instance(*scene())->RestartLevel();
}

void GUIGameplayController::UI_OnHintClick() {
    // Only a request: a click in mid-slide waits until Update finds the character ready for a
    // swipe.
    hintWanted_ = true;
}

int GUIGameplayController::UndoLessonLevel() {
    // -2 means not searched yet, -1 that no such level was found. The answer is stored before the
    // search, so a missing advisor or level list also settles it at -1.
    if (undoLessonLevel_ != -2) return undoLessonLevel_;
    undoLessonLevel_ = -1;
    LevelAdvisor* advisor = LevelAdvisor::Get();
    const LevelsConfiguration* levels = LevelsConfiguration::instance(*scene());
    if (!advisor || !levels) return undoLessonLevel_;
    // The first level with a dead end wins: if levels 0 and 1 have none and level 2 has one, the
    // result is 2 and later files are not examined.
    for (size_t i = 0; i < levels->AllLevels.size(); ++i)
        if (const LevelFile* file = levels->File(i); file && advisor->HasDeadEnd(*file)) {
            undoLessonLevel_ = static_cast<int>(i);
            break;
        }
    return undoLessonLevel_;
}

// A new level in play: its number and title, and its lesson, if it has one left to give.
void GUIGameplayController::Introduce() {
    GameManager* gm = GameManager::instance(*scene());
    introduced_ = gm->levelLoads();
    hint_.reset();
    hintWanted_ = false;
    const int played = gm->PlayedLevel();
    if (engine::Text* t = levelText.get()) t->text = "Level " + std::to_string(played + 1);
    const LevelFile* file = gm->PlayedLevelFile();
    if (engine::Text* t = titleText.get()) t->text = file ? file->title : "";
    if (GUICanvasGroupAnimator* card = titleCard.get(); card && file) {
        // The fade runs in real time, but the wait before closing is measured on time().time:
        // opened at 10 with titleSeconds of 2, the card closes in the first Update at 12 or later.
        card->OpenPanel(true);
        titleUntil_ = scene()->time().time + titleSeconds;
    }
    lesson_ = Lesson::None;
    // Level 0 gets the swipe lesson on every load, even if it has the first dead end; the undo
    // lesson stops once finishedTutorials reaches 1.
    if (played == 0)
        lesson_ = Lesson::Swipe;
    else if (played == UndoLessonLevel() && gm->Progress.finishedTutorials < 1)
        lesson_ = Lesson::Undo;
    if (engine::Text* t = lessonText.get())
        t->text = lesson_ == Lesson::Undo ? kUndoLesson : kSwipeLesson;
}

// A lesson goes once the player has done what it says: swiped, or undone a slide.
void GUIGameplayController::FollowLesson() {
    const StopBallOnObstacle* move = move_.get();
    if (move && lesson_ == Lesson::Swipe && move->slidesPlanned() > 0) lesson_ = Lesson::None;
    if (move && lesson_ == Lesson::Undo && move->undosMade() > 0) {
        lesson_ = Lesson::None;
        // Learnt for good: it is not given again (saved with the record's next save).
        GameManager::instance(*scene())->Progress.finishedTutorials = 1;
    }
    // Set every frame, so the pill also hides in a level that has no lesson.
    if (engine::GameObject* pill = lessonPill.get()) pill->SetActive(lesson_ != Lesson::None);
}

void GUIGameplayController::ShowHint() {
    // Cleared before the checks, so a request that cannot be answered is dropped instead of being
    // tried again each frame.
    hintWanted_ = false;
    GameManager* gm = GameManager::instance(*scene());
    LevelAdvisor* advisor = LevelAdvisor::Get();
    const LevelFile* file = gm->PlayedLevelFile();
    if (!advisor || !file) return;
    const std::optional<LevelPosition> now = LevelPosition::Of(*scene(), *file);
    if (!now) return;
    hint_ = advisor->Hint(*file, *now);
    const StopBallOnObstacle* move = move_.get();
    // Remembers the slide count the hint was given at: with 4 here, the hint goes when the count
    // becomes 5.
    slidesAtHint_ = move ? move->slidesPlanned() : 0;
    if (engine::Trace::enabled())
        engine::Trace::Event("hint", hint_ ? nlohmann::json{{"dir", ToString(hint_->direction)},
                                                            {"undo", hint_->undo}}
                                           : nlohmann::json{{"dir", nullptr}});
}

// The arrow beside the character's tower, pointing the hint's way, with a gentle bob.
void GUIGameplayController::PlaceArrow() {
    engine::GameObject* go = hintArrow.get();
    if (!go) return;
    const StopBallOnObstacle* move = move_.get();
    // The camera is looked up only while a hint shows: most frames have none.
    engine::GameObject* cameraObject =
        hint_ && move ? scene()->FindWithTag(Tags::MAIN_CAMERA) : nullptr;
    const engine::Camera* camera =
        cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    const engine::Canvas* canvas = camera ? GetComponentInParent<engine::Canvas>() : nullptr;
    // A camera is found only when there is both a hint and a character, so the code below uses
    // them unchecked.
    if (!camera || !canvas) {
        go->SetActive(false);
        return;
    }
    const engine::Input& input = scene()->input();
    const engine::Vector2 screen{static_cast<float>(input.screenWidth()),
                                 static_cast<float>(input.screenHeight())};
    // Where the character stands: on its cell, on top of the tower (half a unit a brick).
    const engine::Vector3 top{move->positionToMove.x, 0.5f * static_cast<float>(move->brickCounter),
                              move->positionToMove.z};
    // Projecting the character's place and a point one step ahead turns the hint's world direction
    // into a screen direction, whatever way the camera faces.
    const auto from = camera->WorldToScreenPoint(top, screen);
    const auto ahead = camera->WorldToScreenPoint(top + ToVector(hint_->direction), screen);
    if (!from || !ahead) {
        go->SetActive(false);
        return;
    }
    const engine::Vector2 step{ahead->x - from->x, ahead->y - from->y};
    // Swings between -0.25 and 0.25, which puts the arrow 1.05 to 1.55 steps from the character.
    // Unscaled time keeps it moving during a pause.
    const float bob = 0.25f * std::sin(static_cast<float>(scene()->time().unscaledTime) * 6.0f);
    const float scale = canvas->scaleFactor();
    auto* rt = go->GetComponent<engine::RectTransform>();
    // Dividing by the scale factor turns screen pixels into canvas units: from 400 with a step of
    // 100, no bob and a scale of 2, x is (400 + 130) / 2 = 265.
    rt->anchoredPosition = {(from->x + step.x * (1.3f + bob)) / scale,
                            (from->y + step.y * (1.3f + bob)) / scale};
    const char* icon = arrowIcon(step);
    go->SetActive(true);
    // Only images with the Icon shape take the arrow; other images under the object keep their
    // look.
    for (engine::Image* img : go->GetComponentsInChildren<engine::Image>())
        if (img->shape == engine::Image::Shape::Icon) img->icon = icon;
    if (engine::GameObject* label = hintUndoLabel.get()) label->SetActive(hint_->undo);
}

void GUIGameplayController::Update() {
    GameManager* gm = GameManager::instance(*scene());
    if (gm->levelLoads() != seen_) {
        // Looked up once per level; the handle empties if the character is gone.
        seen_ = gm->levelLoads();
        engine::GameObject* player = scene()->FindWithTag(Tags::PLAYER);
        move_ = engine::Ref<StopBallOnObstacle>(player ? player->GetComponent<StopBallOnObstacle>()
                                                       : nullptr);
    }
    const GameState state = gm->GameState();
    // Compares loads, not level numbers, so the same level loaded again is introduced again.
    if (state == GameState::Gameplay && gm->levelLoads() != introduced_) Introduce();

    if (titleUntil_ >= 0.0 && scene()->time().time >= titleUntil_) {
        titleUntil_ = -1.0;
        if (GUICanvasGroupAnimator* card = titleCard.get()) card->ClosePanel();
    }
    const StopBallOnObstacle* move = move_.get();
    const bool inPlay = state == GameState::Gameplay && move && !move->winUnderway();
    for (auto& ref : playButtons)
        if (engine::Button* b = ref.get()) b->interactable = inPlay;
    // A hint lasts until the next swipe; a pause keeps it.
    const bool kept = inPlay || (state == GameState::Pause && move && !move->winUnderway());
    // The order matters: kept is true only with a character, so move is not null when its slides
    // are read.
    if (hint_ && (!kept || move->slidesPlanned() != slidesAtHint_)) hint_.reset();
    // A request does not outlive play, so it cannot bring up a hint after a pause or in the next
    // level.
    if (!inPlay) hintWanted_ = false;
    if (hintWanted_) {
        const GameStatus status = GameStatus::Of(*scene());
        if (status.readsSwipe && status.towerSettled) ShowHint();
    }
}

// After the frame's slides, bricks and camera moves: what is drawn is this frame's.
void GUIGameplayController::LateUpdate() {
    const StopBallOnObstacle* move = move_.get();
    if (engine::Text* t = bricksText.get()) t->text = std::to_string(move ? move->brickCounter : 0);
    FollowLesson();
    PlaceArrow();
}

}  // namespace game
