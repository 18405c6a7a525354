#include "app/ScriptedPlay.h"

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameStatus.h"
#include "solver/Swipe.h"

namespace app {

std::optional<ScriptedPlay> ScriptedPlay::Parse(const std::string& text, std::string& error) {
    auto swipes = solver::SwipesFromText(text);
    if (!swipes) {
        error = "--swipes takes directions N, E, S, W separated by spaces, not \"" + text + "\"";
        return std::nullopt;
    }
    ScriptedPlay play;
    for (solver::Swipe s : *swipes) play.swipes_.push_back(solver::SwipeLetter(s));
    return play;
}

ScriptedPlay ScriptedPlay::FromLetters(std::string letters) {
    ScriptedPlay play;
    play.swipes_ = std::move(letters);
    return play;
}

void ScriptedPlay::BeforeFrame(engine::Scene& scene) {
    engine::Input& input = scene.input();
    const float cx = static_cast<float>(input.screenWidth()) * 0.5f;
    const float cy = static_cast<float>(input.screenHeight()) * 0.5f;
    if (!started_) {
        // The menu takes a tap once it has faded in.
        engine::EventSystem* events = events_.get();
        if (!events || !events->gameObject()->activeInHierarchy()) {
            events = scene.FindObjectOfType<engine::EventSystem>();
            events_ = events;
        }
        if (game::GameStatus::Of(scene).state == game::GameState::Menu && events &&
            events->ButtonAt({cx, cy})) {
            input.PointerDown(cx, cy);
            input.PointerUp(cx, cy);
            started_ = true;
        }
        return;
    }
    if (pressed_) {
        float dx = 0, dy = 0;
        switch (swipes_[next_++]) {
            case 'N':
                dy = 100;
                break;
            case 'S':
                dy = -100;
                break;
            case 'E':
                dx = 100;
                break;
            default:
                dx = -100;
                break;
        }
        input.PointerUp(cx + dx, cy + dy);
        pressed_ = false;
        return;
    }
    if (next_ >= swipes_.size() || !game::GameStatus::Of(scene).readsSwipe) return;
    input.PointerDown(cx, cy);
    pressed_ = true;
}

}  // namespace app
