#include "app/ScriptedPlay.h"

#include <sstream>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameStatus.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/gui/GUISystem.h"
#include "solver/Swipe.h"

namespace app {

namespace {

// Two minutes of frames at 60 a second: far longer than any fade, a win's pour or a level start.
constexpr long long kLongestWait = 60 * 120;
constexpr const char* kPress = "press:";

}  // namespace

std::optional<ScriptedPlay> ScriptedPlay::Parse(const std::string& text, std::string& error) {
    ScriptedPlay play;
    if (!play.Add(text)) {
        error =
            "--swipes takes directions N, E, S, W, press:NAME and back, separated by spaces, "
            "not \"" +
            text + "\"";
        return std::nullopt;
    }
    return play;
}

ScriptedPlay ScriptedPlay::FromLetters(const std::string& letters) {
    ScriptedPlay play;
    play.Add(letters);
    return play;
}

bool ScriptedPlay::Add(const std::string& text) {
    std::vector<Step> more;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (word == "back") {
            more.push_back({Step::Kind::Back, 'N', ""});
        } else if (word.rfind(kPress, 0) == 0 && word.size() > std::string(kPress).size()) {
            more.push_back({Step::Kind::Press, 'N', word.substr(std::string(kPress).size())});
        } else if (auto swipes = solver::SwipesFromText(word)) {
            for (solver::Swipe s : *swipes)
                more.push_back({Step::Kind::Swipe, solver::SwipeLetter(s), ""});
        } else {
            return false;
        }
    }
    steps_.insert(steps_.end(), more.begin(), more.end());
    return true;
}

std::string ScriptedPlay::swipes() const {
    std::string letters;
    for (const Step& s : steps_)
        if (s.kind == Step::Kind::Swipe) letters.push_back(s.letter);
    return letters;
}

engine::EventSystem* ScriptedPlay::events(engine::Scene& scene) {
    engine::EventSystem* e = events_.get();
    if (!e || !e->gameObject()->activeInHierarchy()) {
        e = scene.FindObjectOfType<engine::EventSystem>();
        events_ = e;
    }
    return e;
}

// The menu takes a tap on the screen's centre once it has faded in.
bool ScriptedPlay::TapMenu(engine::Scene& scene) {
    engine::Input& input = scene.input();
    const float cx = static_cast<float>(input.screenWidth()) * 0.5f;
    const float cy = static_cast<float>(input.screenHeight()) * 0.5f;
    engine::EventSystem* e = events(scene);
    if (game::GameStatus::StateOf(scene) != game::GameState::Menu || !e || !e->ButtonAt({cx, cy}))
        return false;
    input.PointerDown(cx, cy);
    input.PointerUp(cx, cy);
    return true;
}

// A tap on the middle of the button of that name, once that is where a tap would land.
bool ScriptedPlay::Press(engine::Scene& scene, const std::string& name) {
    engine::EventSystem* e = events(scene);
    if (!e || !e->isActiveAndEnabled()) return false;
    for (engine::Canvas* canvas : engine::Canvas::AllInDrawOrder(scene))
        for (engine::Button* b : canvas->gameObject()->GetComponentsInChildren<engine::Button>()) {
            if (b->gameObject()->name != name || !b->IsInteractable()) continue;
            const engine::Rect r = engine::RectTransform::FrameOf(*b->gameObject()).screen();
            const engine::Vector2 at = r.center();
            if (e->ButtonAt(at) != b) continue;
            scene.input().PointerDown(at.x, at.y);
            scene.input().PointerUp(at.x, at.y);
            return true;
        }
    return false;
}

// The back key, once the screens have settled and input is free, so that it meets the screen
// the script has reached rather than one on its way.
bool ScriptedPlay::Back(engine::Scene& scene) {
    const game::GUISystem* panels = game::GUISystem::instance.get();
    const game::GUIEventSystemLock* lock = game::GUIEventSystemLock::instance.get();
    const game::GameState state = game::GameStatus::StateOf(scene);
    if ((panels && !panels->Settled()) || (lock && lock->locked) ||
        state == game::GameState::PreGameplay)
        return false;
    scene.input().BackKey();
    return true;
}

// Whether the script begins on the menu itself: with the back key, or with a press of a button
// the menu shows (Levels, Settings). Any other script begins with a tap on the menu.
bool ScriptedPlay::BeginsOnTheMenu(engine::Scene& scene) {
    if (steps_.empty() || steps_.front().kind == Step::Kind::Swipe) return false;
    if (steps_.front().kind == Step::Kind::Back) return true;
    for (engine::Canvas* canvas : engine::Canvas::AllInDrawOrder(scene))
        for (engine::Button* b : canvas->gameObject()->GetComponentsInChildren<engine::Button>())
            if (b->gameObject()->name == steps_.front().name) return true;
    return false;
}

void ScriptedPlay::BeforeFrame(engine::Scene& scene) {
    if (!failure_.empty()) return;
    if (!started_) {
        // Decided once the menu has opened (the first frame opens it).
        if (game::GameStatus::StateOf(scene) != game::GameState::Menu) return;
        if (!BeginsOnTheMenu(scene)) {
            started_ = TapMenu(scene);
            return;
        }
        started_ = true;
    }
    engine::Input& input = scene.input();
    const float cx = static_cast<float>(input.screenWidth()) * 0.5f;
    const float cy = static_cast<float>(input.screenHeight()) * 0.5f;
    if (pressed_) {
        float dx = 0, dy = 0;
        switch (steps_[next_++].letter) {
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
    if (next_ >= steps_.size()) return;
    const Step& step = steps_[next_];
    if (step.kind == Step::Kind::Swipe) {
        if (!game::GameStatus::ReadsSwipe(scene)) return;
        input.PointerDown(cx, cy);
        pressed_ = true;
        return;
    }
    const bool given = step.kind == Step::Kind::Press ? Press(scene, step.name) : Back(scene);
    if (given) {
        ++next_;
        waited_ = 0;
    } else if (++waited_ > kLongestWait) {
        failure_ = step.kind == Step::Kind::Press
                       ? "press:" + step.name + ": no button of that name took a press"
                       : std::string("back: the screens never settled for the back key");
    }
}

}  // namespace app
