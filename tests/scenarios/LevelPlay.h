#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ScriptedPlay.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"
#include "game/content/MainScene.h"
#include "game/core/GameManager.h"
#include "game/core/GameStatus.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/CloneBalls.h"
#include "game/tower/TowerOfBricksManager.h"
#include "support/TempDir.h"

namespace testing_support {

/// The whole game on one small level: the scene "Main" with the level built from `map`, its
/// progress kept in a temporary folder. Step it frame by frame and swipe like a player.
class LevelPlay {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit LevelPlay(const std::string& map, int savedLevel = 0) : map_(map) {
        engine::Application::SetPersistentDataPath(data.path());
        game::BuildMainScene(scene);
        auto* levels = game::LevelsConfiguration::instance(scene);
        levels->AllLevels = {engine::Ref<engine::GameObject>(
            game::BuildLevelTemplate(scene, game::LevelFile::Parse(map, "fixture.txt")))};
        manager().Progress.Level = savedLevel;
    }

    /// The menu, and the finger's tap on it as soon as it takes one; then frames until Gameplay.
    void Start() {
        finger_.emplace(app::ScriptedPlay::FromLetters(""));
        RunUntil([&] { return finger_->started(); }, 2.0);
        RunUntil([&] { return state() == game::GameState::Gameplay; }, 1.0);
    }

    void Frame() {
        if (finger_) finger_->BeforeFrame(scene);
        scene.Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) {
        const double end = scene.time().time + s - 1e-9;
        while (scene.time().time < end) Frame();
    }
    /// Frames until `done` holds (checked after each frame); false if `seconds` ran out.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = scene.time().time + seconds;
        while (scene.time().time < end) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    /// The finger's swipe (after Start): down as soon as the game reads a swipe, up 100 pixels
    /// further one frame later. False, with the swipe dropped, when none is read within `within`
    /// seconds.
    bool Swipe(char d, double within = 10.0) {
        finger_->Add(std::string(1, d));
        if (RunUntil([&] { return finger_->done(); }, within + 2 * kFrame)) return true;
        finger_->DropUnplayed();
        return false;
    }

    /// The whole tower stands on the target, top brick included.
    bool Settled() { return status().towerSettled; }
    bool WaitSettled(double seconds = 10.0) {
        return RunUntil([&] { return Settled(); }, seconds);
    }

    game::GameStatus status() { return game::GameStatus::Of(scene); }
    game::GameManager& manager() { return *game::GameManager::instance(scene); }
    game::GameState state() { return status().state; }
    engine::GameObject& player() { return *scene.FindWithTag(game::Tags::PLAYER); }
    game::StopBallOnObstacle& move() { return *player().GetComponent<game::StopBallOnObstacle>(); }
    game::TowerOfBricksManager& tower() {
        return *player().GetComponent<game::TowerOfBricksManager>();
    }
    game::CloneBalls& spawner() {
        return *scene.FindWithTag(game::Tags::CLONE_SPOT)->GetComponent<game::CloneBalls>();
    }
    /// World x and z of a map cell.
    engine::Vector3 cell(int column, int row) {
        const game::LevelFile l = level();
        return {static_cast<float>(l.worldX(column)), 0.0f, static_cast<float>(l.worldZ(row))};
    }
    int wallPieces() {
        engine::GameObject* wall = scene.Find(game::ObjectNames::WALL_CONTAINER);
        return wall ? wall->transform().childCount() : 0;
    }

    std::string map_;
    TempDir data;
    engine::Scene scene{"Main"};

private:
    game::LevelFile level() { return game::LevelFile::Parse(map_, "fixture.txt"); }
    std::optional<app::ScriptedPlay> finger_;
};

}  // namespace testing_support
