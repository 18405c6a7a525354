#include "game/core/GameManager.h"

#include <limits>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Errors.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "game/analytics/PublisherAnalytics.h"
#include "game/core/DateTime.h"
#include "game/core/GUIConfiguration.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/Message.h"
#include "game/core/PlayerProgressHelper.h"
#include "game/movement/FollowGO.h"

namespace game {

namespace {

void requireAsset(bool present, const char* typeName) {
    if (!present)
        throw engine::ContentError(std::string(Configuration::kFolder) + ": no asset of type " +
                                   typeName + " (a JSON file with \"type\": \"" + typeName + "\")");
}

// Counters stop at the end of their range rather than wrap into negative numbers.
void increment(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

}  // namespace

void GameManager::Awake() {
    if (instance(*scene()) != this) {
        // The scene holds one manager; a second one must not read, save or build levels.
        duplicate_ = true;
        scene()->Destroy(gameObject());
        return;
    }
    // Every reader of these assumes they exist: refuse a game without them now, not mid-level.
    requireAsset(GameplayConfiguration::instance(*scene()) != nullptr, "GameplayConfiguration");
    requireAsset(GUIConfiguration::instance(*scene()) != nullptr, "GUIConfiguration");
    requireAsset(LevelsConfiguration::instance(*scene()) != nullptr, "LevelsConfiguration");

    Progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    Progress.FillData();
    engine::Application::SetTargetFrameRate(60);
    gameObject()->DontDestroyOnLoad();
}

void GameManager::Start() {
    if (duplicate_) return;
    _gameState = game::GameState::Menu;
    SetGameState(game::GameState::Menu);
    LoadLevel();
}

void GameManager::SetGameState(game::GameState value) {
    _previousGameState = _gameState;
    engine::Messenger& messenger = scene()->messenger();
    messenger.Broadcast<game::GameState, game::GameState>(Message::PreGameStateChange, value,
                                                          _previousGameState);
    _gameState = value;
    if (engine::Trace::enabled())
        engine::Trace::Event("state",
                             {{"from", ToString(_previousGameState)}, {"to", ToString(value)}});
    messenger.Broadcast<game::GameState, game::GameState>(Message::PostGameStateChange, value,
                                                          _previousGameState);
}

void GameManager::StartLevel() {
    StartCoroutine(StartLevelCoroutine());
}

void GameManager::RestartLevel() {
    StartCoroutine(StartLevelCoroutine());
}

void GameManager::GoToMenu() {
    StartCoroutine(GoToMenuCoroutine());
}

engine::Routine GameManager::StartLevelCoroutine() {
    SetGameState(game::GameState::PreGameplay);
    co_await engine::EndOfFrame{};
    SetGameState(game::GameState::Gameplay);
    if (firstOnAppStart) {
        // The level created before the first frame is played as it is.
        firstOnAppStart = false;
        SetGameState(game::GameState::Gameplay);
        increment(Progress.globalLevelDoneCount);
        co_return;
    }
    DestroyCurrentLevel();
    // The destruction happens at the end of this frame, before the new level exists.
    co_await engine::EndOfFrame{};
    LoadLevel();
    co_await engine::EndOfFrame{};
    SetGameState(game::GameState::Gameplay);
    increment(Progress.globalLevelDoneCount);
}

engine::Routine GameManager::GoToMenuCoroutine() {
    co_await engine::NextFrame{};
    SetGameState(game::GameState::Menu);
}

void GameManager::LoadLevel() {
    PublisherAnalytics::Get().LevelStarted(std::to_string(Progress.Level));

    LevelsConfiguration* levels = LevelsConfiguration::instance(*scene());
    requireAsset(levels != nullptr, "LevelsConfiguration");
    const std::string source =
        levels->assetPath.empty() ? "LevelsConfiguration" : levels->assetPath;
    const auto count = static_cast<std::int64_t>(levels->AllLevels.size());
    if (count == 0)
        throw engine::ContentError(source + ": \"AllLevels\" lists no level; the game needs one");
    std::int64_t index = Progress.Level % count;
    if (index < 0) index += count;
    engine::GameObject* level = levels->Level(*scene(), static_cast<size_t>(index));
    if (!level)
        throw engine::ContentError(source + ": \"AllLevels\" entry " + std::to_string(index) +
                                   " holds no level template");

    currentLevel = engine::Ref<engine::GameObject>(scene()->Instantiate(
        *level, engine::Vector3::zero(), engine::Quaternion::identity(), nullptr));

    engine::Camera* camera = engine::Camera::main();
    FollowGO* follow = camera ? camera->GetComponent<FollowGO>() : nullptr;
    if (follow)
        follow->FindPlayerOnScene();
    else
        engine::Log::Warning("GameManager: the main camera has no FollowGO to point at the level");
    addOnce = true;
}

void GameManager::DestroyCurrentLevel() {
    if (currentLevel) scene()->Destroy(currentLevel.get());
}

void GameManager::OnPostGameplay() {
    SetGameState(game::GameState::PostGameplay);
}

void GameManager::OnLevelWin() {
    SetGameState(game::GameState::PostGameplay);
    if (addOnce) {
        increment(Progress.Level);
        addOnce = false;
    }
    UpdateProgress();
    engine::Log::Info("OnGameFinished: true, 1  " + std::to_string(Progress.Level));
    PublisherAnalytics::Get().LevelFinished(true, 1.0f, std::to_string(Progress.Level));
    SetGameState(game::GameState::GameOverWin);
}

void GameManager::OnLevelLose() {
    if (_gameState != game::GameState::Gameplay) return;
    SetGameState(game::GameState::PostGameplay);
    engine::Log::Info("OnGameFinished: false, 0  " + std::to_string(Progress.Level));
    PublisherAnalytics::Get().LevelFinished(false, 0.0f, std::to_string(Progress.Level));
    SetGameState(game::GameState::GameOverLose);
}

void GameManager::UpdateProgress() {
    PlayerProgressHelper::SavePlayerProgress(Progress);
}

void GameManager::OnQuitTimeSave() {
    Progress.appQuitTime = DateTime::Now().ToMinutes();
}

void GameManager::OnApplicationPause(bool paused) {
    if (duplicate_ || !paused) return;
    OnQuitTimeSave();
    UpdateProgress();
}

void GameManager::OnApplicationQuit() {
    if (duplicate_) return;
    OnQuitTimeSave();
    UpdateProgress();
}

}  // namespace game
