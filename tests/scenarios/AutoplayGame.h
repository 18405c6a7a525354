#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptedPlay.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/content/LevelFile.h"
#include "game/content/MainScene.h"
#include "game/core/GameManager.h"
#include "game/core/GameStatus.h"
#include "game/core/LevelsConfiguration.h"
#include "solver/Solver.h"

namespace testing_support {

/// The whole game with its shipped level list, played the way a player's finger plays it: a tap
/// on the menu, each level's shortest solution swiped as soon as the swipe reader takes a swipe,
/// and a tap on the win screen's "Next" button, which starts the next level through the game's
/// own level-start routine. The progress lives in `dataFolder`.
class AutoplayGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit AutoplayGame(const std::string& dataFolder) {
        engine::Application::SetPersistentDataPath(dataFolder);
        engine::Random::InitState(1);
        scene_ = std::make_unique<engine::Scene>("Main");
        game::BuildMainScene(*scene_);
        for (const std::string& file : game::LevelsConfiguration::instance(*scene_)->levelFiles) {
            solver::SolveLimits limits;
            limits.exploreAll = false;
            std::string letters;
            for (solver::Swipe s : solver::Solve(game::LevelFile::Load(file), limits).swipes)
                letters += solver::SwipeLetter(s);
            solutions_.push_back(letters);
        }
    }
    ~AutoplayGame() {
        if (scene_) scene_->NotifyApplicationQuit();
    }

    engine::Scene& scene() { return *scene_; }
    game::GameManager& manager() { return *game::GameManager::instance(*scene_); }
    game::GameState state() { return game::GameStatus::Of(*scene_).state; }
    size_t levelCount() const { return solutions_.size(); }
    /// The number of the level being played, in the list (from 0).
    size_t levelIndex() { return static_cast<size_t>(manager().Progress.Level) % levelCount(); }

    void Frame() {
        if (finger_) finger_->BeforeFrame(*scene_);
        scene_->Frame(kFrame);
    }
    /// Frames until `done` holds; false if `seconds` of game time ran out first.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = scene_->time().time + seconds;
        while (scene_->time().time < end) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    /// The finger's tap on the menu, as soon as the menu takes it; true once the level-start
    /// routine is done.
    bool TapMenu() {
        const auto starts = manager().Progress.globalLevelDoneCount;
        finger_.emplace(app::ScriptedPlay::FromLetters(""));
        return RunUntil([&] { return finger_->started(); }, 5.0) && WaitForStart(starts);
    }

    /// The win screen's "Next", as soon as it takes a tap; true once the level-start routine is
    /// done (it counts the start as its last step).
    bool TapNext() {
        engine::Button* next = nullptr;
        engine::Vector2 at;
        const bool shown = RunUntil(
            [&] {
                engine::GameObject* go = scene_->Find("NextButton");
                if (!go) return false;
                at = go->GetComponent<engine::RectTransform>()->screenRect().center();
                next = go->GetComponent<engine::Button>();
                return buttonAt(at) == next;
            },
            5.0);
        if (!shown) return false;
        const auto starts = manager().Progress.globalLevelDoneCount;
        scene_->input().PointerDown(at.x, at.y);
        Frame();
        scene_->input().PointerUp(at.x, at.y);
        Frame();
        return WaitForStart(starts);
    }

    /// The finger swipes the level's shortest solution (after TapMenu); true once the level is
    /// won.
    bool PlaySolution() {
        const std::string& swipes = solutions_[levelIndex()];
        finger_->Add(swipes);
        if (!RunUntil([&] { return finger_->done(); }, 30.0 * static_cast<double>(swipes.size())))
            return false;
        return RunUntil([&] { return state() == game::GameState::GameOverWin; }, 120.0);
    }

private:
    engine::Button* buttonAt(engine::Vector2 at) {
        auto* events = scene_->FindObjectOfType<engine::EventSystem>();
        return events ? events->ButtonAt(at) : nullptr;
    }
    // The level-start routine counts the start as its last step.
    bool WaitForStart(int startsBefore) {
        return RunUntil(
            [&] {
                return state() == game::GameState::Gameplay &&
                       manager().Progress.globalLevelDoneCount != startsBefore;
            },
            5.0);
    }

    std::unique_ptr<engine::Scene> scene_;
    std::vector<std::string> solutions_;
    std::optional<app::ScriptedPlay> finger_;
};

}  // namespace testing_support
