#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelAdvisor.h"
#include "game/gui/GUICanvasGroupAnimator.h"
#include "game/movement/StopBallOnObstacle.h"

namespace game {

/// On the gameplay panel, the screen over a level in play: the level's number, its title for a
/// moment at its start, the bricks left in the tower, the lessons of the first levels, and the
/// buttons that pause, restart and ask for a hint (the next swipe of a shortest win, shown as an
/// arrow beside the character).
class GUIGameplayController final : public engine::Behaviour<GUIGameplayController> {
public:
    /// "Level " and the number of the level played, counted from 1.
    engine::Ref<engine::Text> levelText;
    /// The title card shown at the start of a level, and its title.
    engine::Ref<GUICanvasGroupAnimator> titleCard;
    engine::Ref<engine::Text> titleText;
    /// Seconds of game time the title card stays before it fades.
    float titleSeconds = 2.5f;
    /// The count of bricks in the tower.
    engine::Ref<engine::Text> bricksText;
    /// A lesson: on the first level how to swipe, on the first level with a dead end how to undo;
    /// it goes once the player has done what it says.
    engine::Ref<engine::GameObject> lessonPill;
    engine::Ref<engine::Text> lessonText;
    /// The hint's arrow (icon images, its shadow among them) and the word under it for an undo.
    engine::Ref<engine::GameObject> hintArrow;
    engine::Ref<engine::GameObject> hintUndoLabel;
    /// The buttons that work only while the level is in play.
    std::vector<engine::Ref<engine::Button>> playButtons;

    static constexpr const char* kSwipeLesson = "Swipe to slide and build a wall";
    static constexpr const char* kUndoLesson =
        "Wrong way? Swipe towards the wall\nnext to you to undo the slide";

    /// Bound to the panel's PreShowEvent: the number of the level about to be played.
    void UI_OnPreShowEvent();
    void UI_OnPauseClick();
    void UI_OnRestartClick();
    /// Asks for the hint; it shows as soon as the character stands still.
    void UI_OnHintClick();

    /// The hint on screen now.
    const std::optional<SwipeHint>& shownHint() const { return hint_; }

    void Update() override;
    void LateUpdate() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    enum class Lesson { None, Swipe, Undo };
    void Introduce();
    void FollowLesson();
    void ShowHint();
    void PlaceArrow();
    int UndoLessonLevel();

    int seen_ = 0;        // the level load whose character is looked up
    int introduced_ = 0;  // the level load last introduced
    engine::Ref<StopBallOnObstacle> move_;
    Lesson lesson_ = Lesson::None;
    bool hintWanted_ = false;
    std::optional<SwipeHint> hint_;
    int slidesAtHint_ = 0;
    double titleUntil_ = -1.0;
    int undoLessonLevel_ = -2;  // -2 until worked out; -1 when no level has a dead end
};

}  // namespace game
