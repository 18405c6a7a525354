#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/GameState.h"
#include "game/core/PlayerProgress.h"
#include "game/core/SingletonBehaviour.h"

namespace game {

/// The spine of the game: owns the progress record and the one level that exists at a time,
/// runs the game-state machine (every change announced on the messenger as "PreGameStateChange"
/// and "PostGameStateChange" with (new, previous)), saves after a win and when the application
/// is paused or quits, and reports level starts and ends to the publisher.
class GameManager final : public engine::Behaviour<GameManager, SingletonBehaviour<GameManager>> {
public:
    /// The progress record; read from the save file when the manager is created.
    PlayerProgress Progress;

    GameManager() = default;
    // A copy is a fresh manager: the record and the level belong to the original.
    GameManager(const GameManager& o)
        : engine::Behaviour<GameManager, SingletonBehaviour<GameManager>>(o) {}

    game::GameState GameState() const { return _gameState; }
    game::GameState PreviousGameState() const { return _previousGameState; }

    /// Start (or restart) the current level; for UI buttons.
    void StartLevel();
    void RestartLevel();
    /// Back to the menu one frame from now; the level stays as it is.
    void GoToMenu();
    void OnPostGameplay();
    /// The level was won: Level advances once per loaded level, the record is saved.
    void OnLevelWin();
    /// The level was lost; acts only during Gameplay. The record is not saved.
    void OnLevelLose();
    /// Saves the record.
    void UpdateProgress();

    /// The level-start sequence; the screen controllers start it on the manager directly:
    /// `gm->StartCoroutine(gm->StartLevelCoroutine())`.
    engine::Routine StartLevelCoroutine();
    engine::Routine GoToMenuCoroutine();

    /// The level instance created last (empty once it has been destroyed).
    engine::GameObject* currentLevelObject() const { return currentLevel.get(); }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// The state setter: announces before and after the change, also when nothing changes.
    void SetGameState(game::GameState value);
    void LoadLevel();
    void DestroyCurrentLevel();
    void OnQuitTimeSave();

    game::GameState _previousGameState = game::GameState::SplashScreen;
    game::GameState _gameState = game::GameState::SplashScreen;
    engine::Ref<engine::GameObject> currentLevel;
    bool firstOnAppStart = true;
    bool addOnce = false;
    bool duplicate_ = false;  // a second manager, waiting for its destruction
};

}  // namespace game
