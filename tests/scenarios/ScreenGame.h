#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptedPlay.h"
#include "app/SolverAdvisor.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/io/Trace.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"
#include "game/content/MainScene.h"
#include "game/core/GameManager.h"
#include "game/core/GameStatus.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/Tags.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/gui/GUIGameplayController.h"
#include "game/gui/GUIPanel.h"
#include "game/gui/GUISystem.h"
#include "game/movement/StopBallOnObstacle.h"
#include "solver/Solver.h"
#include "support/TempDir.h"

namespace game {
// Failure messages name the ids.
inline void PrintTo(PanelNameID id, std::ostream* os) {
    *os << ToString(id);
}
}  // namespace game

namespace testing_support {

/// The whole game as the player's finger plays it through its screens: the scene "Main" with the
/// solver as its advisor, the shipped levels (or one level from a map), the progress in a folder
/// of its own, and a trace kept in memory. Steps are those of `--swipes`: swipes, "press:NAME"
/// and "back".
class ScreenGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    /// `savedLevel`: the progress record's Level before the game starts. `map`: one level of
    /// that map instead of the shipped list. `stars`: the stars file the data folder holds.
    explicit ScreenGame(int savedLevel = 0, const std::string& map = "",
                        const std::string& stars = "") {
        if (!stars.empty()) std::ofstream(data.file("stars.json")) << stars;
        engine::Trace::Attach(&trace_);
        engine::Application::SetPersistentDataPath(data.path());
        engine::Random::InitState(1);
        app::SolverAdvisor::InstallForTheGame();
        scene_ = std::make_unique<engine::Scene>("Main");
        game::BuildMainScene(*scene_);
        if (!map.empty())
            game::LevelsConfiguration::instance(*scene_)->AllLevels = {
                engine::Ref<engine::GameObject>(
                    game::BuildLevelTemplate(*scene_, game::LevelFile::Parse(map, "fixture.txt")))};
        manager().Progress.Level = savedLevel;
    }
    ~ScreenGame() {
        if (scene_) scene_->NotifyApplicationQuit();
        engine::Trace::Close();
    }

    engine::Scene& scene() { return *scene_; }
    game::GameManager& manager() { return *game::GameManager::instance(*scene_); }
    game::GameStatus status() { return game::GameStatus::Of(*scene_); }
    game::GameState state() { return status().state; }

    void Frame() {
        finger_.BeforeFrame(*scene_);
        scene_->Frame(kFrame);
    }
    /// Frames until `done` holds (checked after each frame); false if `seconds` ran out.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30.0) {
        for (long long n = 0; n < static_cast<long long>(seconds * 60.0); ++n) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    void Seconds(double s) {
        RunUntil([] { return false; }, s);
    }

    /// Plays the steps (after a tap on the menu when they begin with a swipe); true once all are
    /// given. The first call with no step taps the menu.
    bool Do(const std::string& steps, double within = 60.0) {
        if (!finger_.Add(steps)) return false;
        return RunUntil([&] { return finger_.done() || !finger_.failure().empty(); }, within) &&
               finger_.failure().empty();
    }
    /// The menu tapped and the level in play.
    bool Start() {
        return Do("") && RunUntil([&] { return state() == game::GameState::Gameplay; });
    }
    /// No screen fading and input free: what the back key of a script waits for.
    bool Settle() {
        return RunUntil([&] {
            const auto* p = game::GUISystem::instance.get();
            return p && p->Settled() && !game::GUIEventSystemLock::instance->locked &&
                   state() != game::GameState::PreGameplay;
        });
    }
    /// Settled, and the character standing still on its cell.
    bool AtRest() {
        return RunUntil([&] {
            const game::GameStatus s = status();
            return s.readsSwipe && s.towerSettled;
        });
    }

    /// The panels whose view is up (shown or on its way), in id order.
    std::set<game::PanelNameID> Up() {
        std::set<game::PanelNameID> up;
        for (const auto& p : game::GUISystem::instance->allGuiPanels)
            if (p->viewObject()->activeSelf()) up.insert(p->nameID);
        return up;
    }
    /// The texts on screen (more than half visible).
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& item : engine::UIDrawList::Collect(*scene_))
            if (item.text && item.alpha > 0.5f && !item.text->text.empty())
                texts.push_back(item.text->text);
        return texts;
    }
    bool OnScreen(const std::string& text) {
        for (const std::string& t : Texts())
            if (t == text) return true;
        return false;
    }
    game::GUIGameplayController& hud() {
        return *scene_->FindObjectOfType<game::GUIGameplayController>();
    }
    game::StopBallOnObstacle* move() {
        engine::GameObject* p = scene_->FindWithTag(game::Tags::PLAYER);
        return p ? p->GetComponent<game::StopBallOnObstacle>() : nullptr;
    }
    /// The trace's events of one name, as JSON objects.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> found;
        std::istringstream lines(trace_.str());
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json e = nlohmann::json::parse(line);
            if (e.value("event", "") == name) found.push_back(e);
        }
        return found;
    }
    /// The solver's shortest solution of a shipped level, as swipe letters.
    std::string Solution(int index) {
        const game::LevelFile* file =
            game::LevelsConfiguration::instance(*scene_)->File(static_cast<size_t>(index));
        solver::SolveLimits limits;
        limits.exploreAll = false;
        std::string letters;
        for (solver::Swipe s : solver::Solve(*file, limits).swipes)
            letters += solver::SwipeLetter(s);
        return letters;
    }

    TempDir data;

private:
    std::ostringstream trace_;
    std::unique_ptr<engine::Scene> scene_;
    app::ScriptedPlay finger_;
};

}  // namespace testing_support
