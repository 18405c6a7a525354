#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/GameState.h"
#include "game/core/LevelStars.h"
#include "game/core/LossReason.h"
#include "game/core/PlayerProgress.h"
#include "game/core/SingletonBehaviour.h"

namespace game {

struct LevelFile;

/// How the last win went: what the win card shows.
struct WinResult {
    int swipes = 0;
    /// The fewest swipes the level can be won in; 0 when unknown.
    int par = 0;
    int stars = 0;
};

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
    /// Back to the menu one frame from now; the level stays as it is (frozen, when it was
    /// paused). A second call while one is on its way does nothing.
    void GoToMenu();
    void OnPostGameplay();
    /// The level was won: the furthest level reached advances once per loaded level when it is
    /// the one played (a replay of an earlier level advances nothing), the stars are kept, the
    /// record is saved.
    void OnLevelWin();
    /// The level was lost, for `reason` unless an earlier moment of the loss named one (see
    /// NoteLoss); acts only during Gameplay. The record is not saved.
    void OnLevelLose(LossReason reason = LossReason::None);
    /// The moment a loss became certain, before the level ends (a brick in the water, while the
    /// tower still tumbles): the first reason noted during Gameplay is the loss's.
    void NoteLoss(LossReason reason);
    /// Saves the record.
    void UpdateProgress();

    /// Play the level of entry `index` (from 0) at the next level start; -1 for the furthest
    /// level reached (Level). The level select and the menu choose with it.
    void ChooseLevel(int index);
    /// The entry of the level loaded last, from 0.
    int PlayedLevel() const { return playedLevel_; }
    /// The entry the next level start plays.
    int LevelToPlay() const;
    /// Whether a level has been reached: up to the furthest one, or won before.
    bool Reached(int index) const;
    /// Levels created so far in this run: tells a new level (also the same one again) apart.
    int levelLoads() const { return levelLoads_; }
    /// The level file of the level loaded last; null when it has none.
    const LevelFile* PlayedLevelFile() const;

    /// In Gameplay: freezes the game's clock and enters Pause (the GUI opens the Pause popup).
    void PauseGame();
    /// In Pause: the clock runs again and Gameplay goes on.
    void ResumeGame();

    /// Why the last level was lost (None before any loss of the loaded level).
    LossReason lastLoss() const { return lastLoss_; }
    /// How the last level was won.
    const WinResult& lastWin() const { return lastWin_; }
    /// The best stars won so far, level by level.
    const LevelStars& stars() const { return stars_; }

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
    int levelToPlay_ = -1;    // chosen for the next start; -1: the furthest level
    int playedLevel_ = -1;
    int levelLoads_ = 0;
    bool replaying_ = false;  // the loaded level is an earlier one than the furthest
    bool goingToMenu_ = false;
    LossReason noted_ = LossReason::None;
    LossReason lastLoss_ = LossReason::None;
    WinResult lastWin_;
    LevelStars stars_;

    int levelCount() const;
    /// The entry of the furthest level reached: Level modulo the number of levels.
    int furthestLevel() const;
    void RecordWin();
    void Unfreeze();
};

}  // namespace game
