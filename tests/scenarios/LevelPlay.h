#pragma once

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/ui/EventSystem.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelTemplate.h"
#include "game/content/MainScene.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/InputManager.h"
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
        auto* levels = game::LevelsConfiguration::instance();
        levels->AllLevels = {
            engine::Ref<engine::GameObject>(game::BuildLevelTemplate(scene, game::LevelFile::Parse(map, "fixture.txt")))};
        manager().Progress.Level = savedLevel;
    }

    /// The menu, and a tap on it as soon as it takes one; then frames until Gameplay.
    void Start() {
        Frame();
        auto* events = scene.FindObjectOfType<engine::EventSystem>();
        RunUntil([&] { return events->ButtonAt({540, 960}) != nullptr; }, 2.0);
        scene.input().PointerDown(540, 960);
        Frame();
        scene.input().PointerUp(540, 960);
        RunUntil([&] { return manager().GameState() == game::GameState::Gameplay; }, 1.0);
    }

    void Frame() { scene.Frame(kFrame); }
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

    /// A swipe of 100 pixels as a finger makes it: down as soon as the swipe reader takes it,
    /// up one frame later; runs both frames.
    bool Swipe(char d, double within = 10.0) {
        if (!reader().ReadsPointer() && !RunUntil([&] { return reader().ReadsPointer(); }, within))
            return false;
        const float cx = 540, cy = 960;
        const float dx = d == 'E' ? 100.0f : d == 'W' ? -100.0f : 0.0f;
        const float dy = d == 'N' ? 100.0f : d == 'S' ? -100.0f : 0.0f;
        scene.input().PointerDown(cx, cy);
        Frame();
        scene.input().PointerUp(cx + dx, cy + dy);
        Frame();
        return true;
    }

    /// The whole tower stands on the target, top brick included.
    bool Settled() {
        auto& t = tower();
        if (t.size() == 0) return true;
        const engine::Vector3 target = move().positionToMove;
        for (int i = 0; i < t.size(); ++i) {
            const engine::Vector3 p = t.Brick(i)->transform().position();
            if (p.x != target.x || p.z != target.z) return false;
        }
        return !scene.tweens().IsTweening(*t.Top());
    }
    bool WaitSettled(double seconds = 10.0) { return RunUntil([&] { return Settled(); }, seconds); }

    game::GameManager& manager() { return *game::GameManager::instance(); }
    game::GameState state() { return manager().GameState(); }
    engine::GameObject& player() { return *scene.FindWithTag(game::Tags::PLAYER); }
    game::StopBallOnObstacle& move() { return *player().GetComponent<game::StopBallOnObstacle>(); }
    game::TowerOfBricksManager& tower() { return *player().GetComponent<game::TowerOfBricksManager>(); }
    game::InputManager& reader() { return *scene.Find(game::ObjectNames::INPUT_READER)->GetComponent<game::InputManager>(); }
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
};

}  // namespace testing_support
