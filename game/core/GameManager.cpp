/*
 * Runs a play session from the menu through a level to its win or loss, and keeps the progress
 * record and stars on the way. Awake checks the configuration and reads the saved data, and Start
 * announces the menu and creates the first level behind it. StartLevelCoroutine then plays that
 * level or replaces it, and OnLevelWin or OnLevelLose ends it. State changes after startup go
 * through SetGameState, whose listeners react to them. The replay flag, set when a level loads,
 * decides what a win advances and which number is reported.
 */
#include "game/core/GameManager.h"

#include <limits>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Errors.h"
#include "engine/io/Application.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "game/analytics/PublisherAnalytics.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelLayout.h"
#include "game/core/DateTime.h"
#include "game/core/GUIConfiguration.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/LevelAdvisor.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/Message.h"
#include "game/core/PlayerProgressHelper.h"
#include "game/core/Tags.h"
#include "game/movement/FollowGO.h"
#include "game/movement/StopBallOnObstacle.h"

namespace game {

namespace {

// Throws a ContentError naming the folder and the type that a JSON file there must declare.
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
    // The flag makes Start and the application callbacks return early should they still reach this
    // object after Destroy.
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
    // After the record, whose read claims the data folder.
    stars_ = LevelStars::Read();
    engine::Application::SetTargetFrameRate(60);
    gameObject()->DontDestroyOnLoad();
}

void GameManager::Start() {
    if (duplicate_) return;
    // Set directly first, so that the announcement below carries Menu as both the new and the
    // previous state instead of SplashScreen.
    _gameState = game::GameState::Menu;
    SetGameState(game::GameState::Menu);
    LoadLevel();
}

void GameManager::SetGameState(game::GameState value) {
    // While the first message is out, GameState() and PreviousGameState() both still give the old
    // state; listeners must take the new one from the arguments. By the second message both are up
    // to date.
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
    if (goingToMenu_) return;
    goingToMenu_ = true;
    StartCoroutine(GoToMenuCoroutine());
}

// Announces PreGameplay, then Gameplay at the end of the frame, and only then decides whether the
// loaded level can stay. Both paths announce Gameplay a second time, so listeners must cope with
// hearing it twice in one start.
engine::Routine GameManager::StartLevelCoroutine() {
    // A level left paused stood frozen under the menu; the next one runs.
    Unfreeze();
    SetGameState(game::GameState::PreGameplay);
    co_await engine::EndOfFrame{};
    SetGameState(game::GameState::Gameplay);
    // The level made by Start is kept only for the first start, and only if the choice made in the
    // menu still leads to the same entry.
    const bool keep = firstOnAppStart && LevelToPlay() == playedLevel_;
    firstOnAppStart = false;
    if (keep) {
        // The level created before the first frame is played as it is.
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
    // Counts level starts, restarts included, and not wins. It is written to the file with the
    // next save.
    increment(Progress.globalLevelDoneCount);
}

engine::Routine GameManager::GoToMenuCoroutine() {
    co_await engine::NextFrame{};
    // Cleared before the change is announced, so a listener to Menu can already ask for the menu
    // again.
    goingToMenu_ = false;
    SetGameState(game::GameState::Menu);
}

int GameManager::levelCount() const {
    const LevelsConfiguration* levels = LevelsConfiguration::instance(*scene());
    return levels ? static_cast<int>(levels->AllLevels.size()) : 0;
}

// Level keeps growing past the end of the list and wraps here: with 10 levels, 23 gives entry 3. A
// negative remainder is lifted into the range, so -1 gives entry 9.
int GameManager::furthestLevel() const {
    const int count = levelCount();
    if (count <= 0) return 0;
    const int furthest = static_cast<int>(Progress.Level % count);
    return furthest < 0 ? furthest + count : furthest;
}

// A choice outside the list falls back to the furthest level; ChooseLevel does not check the upper
// end.
int GameManager::LevelToPlay() const {
    return levelToPlay_ >= 0 && levelToPlay_ < levelCount() ? levelToPlay_ : furthestLevel();
}

void GameManager::ChooseLevel(int index) {
    // The furthest level is no replay: winning it moves the progress on.
    levelToPlay_ = index >= 0 && index != furthestLevel() ? index : -1;
}

bool GameManager::Reached(int index) const {
    if (index < 0 || index >= levelCount()) return false;
    // Compares with Level before wrapping, so once the whole list has been passed each entry
    // counts as reached.
    if (index <= Progress.Level) return true;
    const LevelFile* file =
        LevelsConfiguration::instance(*scene())->File(static_cast<size_t>(index));
    // Stars are looked up by the file's name and not by its place in the list.
    return file && stars_.Best(file->name) > 0;
}

const LevelFile* GameManager::PlayedLevelFile() const {
    const engine::GameObject* level = currentLevel.get();
    const LevelLayout* layout = level ? level->GetComponent<LevelLayout>() : nullptr;
    return layout ? layout->file.get() : nullptr;
}

// Creates the chosen level and resets what belongs to a single play of it. Missing configuration,
// an empty list or an entry without a template throws before the current level is replaced. It
// does not remove the old level: StartLevelCoroutine does that first and waits a frame.
void GameManager::LoadLevel() {
    LevelsConfiguration* levels = LevelsConfiguration::instance(*scene());
    requireAsset(levels != nullptr, "LevelsConfiguration");
    const std::string source =
        levels->assetPath.empty() ? "LevelsConfiguration" : levels->assetPath;
    const auto count = static_cast<std::int64_t>(levels->AllLevels.size());
    if (count == 0)
        throw engine::ContentError(source + ": \"AllLevels\" lists no level; the game needs one");
    const int index = LevelToPlay();
    // Fixed for as long as this level is loaded, since a win moves Level and the comparison would
    // then come out differently.
    replaying_ = index != furthestLevel();
    // A replay reports the level it plays; the furthest level, the record's number.
    PublisherAnalytics::Get().LevelStarted(
        std::to_string(replaying_ ? index : static_cast<int>(Progress.Level)));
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
    // Arms the win bookkeeping again: one advance for each loaded level.
    addOnce = true;
    playedLevel_ = index;
    ++levelLoads_;
    noted_ = lastLoss_ = LossReason::None;
    lastWin_ = {};
}

void GameManager::DestroyCurrentLevel() {
    if (currentLevel) scene()->Destroy(currentLevel.get());
}

void GameManager::OnPostGameplay() {
    SetGameState(game::GameState::PostGameplay);
}

// Progress and stars change only at the first call for a loaded level; the saving, the report and
// the state changes happen at each call.
void GameManager::OnLevelWin() {
    SetGameState(game::GameState::PostGameplay);
    if (addOnce) {
        // After winning entry 2 of 10 as a replay, entry 3 is next, and entry 9 leads back to 0.
        // If the next entry is the furthest, ChooseLevel stores -1 and normal progress resumes.
        if (replaying_)
            ChooseLevel((playedLevel_ + 1) % levelCount());  // Next goes on from the replay
        else
            increment(Progress.Level);
        RecordWin();
        addOnce = false;
    }
    UpdateProgress();
    stars_.Save();
    // The number after the won level's, as the record counts it for the furthest level.
    const std::string won = std::to_string(replaying_ ? playedLevel_ + 1 : Progress.Level);
    engine::Log::Info("OnGameFinished: true, 1  " + won);
    PublisherAnalytics::Get().LevelFinished(true, 1.0f, won);
    SetGameState(game::GameState::GameOverWin);
}

// Works out the win from the level still in the scene. Without a player or its movement component
// the swipes are 0, and without a level file or an advisor the par is 0, meaning unknown. Stars
// are kept only for a level with a file, since its name is the key.
void GameManager::RecordWin() {
    engine::GameObject* player = scene()->FindWithTag(Tags::PLAYER);
    const StopBallOnObstacle* move = player ? player->GetComponent<StopBallOnObstacle>() : nullptr;
    const LevelFile* file = PlayedLevelFile();
    LevelAdvisor* advisor = LevelAdvisor::Get();
    lastWin_.swipes = move ? move->slidesPlanned() : 0;
    lastWin_.par = file && advisor ? advisor->Par(*file) : 0;
    lastWin_.stars = LevelStars::For(lastWin_.swipes, lastWin_.par);
    if (file) stars_.Record(file->name, lastWin_.stars);
    if (engine::Trace::enabled())
        engine::Trace::Event(
            "stars",
            {{"swipes", lastWin_.swipes}, {"par", lastWin_.par}, {"stars", lastWin_.stars}});
}

void GameManager::NoteLoss(LossReason reason) {
    // Later reasons are ignored until LoadLevel clears the first one.
    if (_gameState == game::GameState::Gameplay && noted_ == LossReason::None) noted_ = reason;
}

void GameManager::OnLevelLose(LossReason reason) {
    // A loss reported after a win or after another loss finds a different state and is dropped.
    if (_gameState != game::GameState::Gameplay) return;
    lastLoss_ = noted_ != LossReason::None ? noted_ : reason;
    SetGameState(game::GameState::PostGameplay);
    if (engine::Trace::enabled()) engine::Trace::Event("loss", {{"reason", ToString(lastLoss_)}});
    // Nothing was advanced, so this is the number of the lost level itself, the same one
    // LevelStarted was given.
    const std::string lost = std::to_string(replaying_ ? playedLevel_ : Progress.Level);
    engine::Log::Info("OnGameFinished: false, 0  " + lost);
    PublisherAnalytics::Get().LevelFinished(false, 0.0f, lost);
    SetGameState(game::GameState::GameOverLose);
}

void GameManager::PauseGame() {
    // Pausing only from Gameplay lets ResumeGame return there without remembering a state.
    if (_gameState != game::GameState::Gameplay) return;
    // Everything of the level runs on the game's clock; the panels fade on the real one.
    scene()->time().timeScale = 0.0f;
    SetGameState(game::GameState::Pause);
}

void GameManager::ResumeGame() {
    if (_gameState != game::GameState::Pause) return;
    // The clock runs again before the change is announced, so listeners to Gameplay find it
    // moving.
    Unfreeze();
    SetGameState(game::GameState::Gameplay);
}

void GameManager::Unfreeze() {
    scene()->time().timeScale = 1.0f;
}

void GameManager::UpdateProgress() {
    PlayerProgressHelper::SavePlayerProgress(Progress);
}

void GameManager::OnQuitTimeSave() {
    // Kept as minutes since year 1, the form DateTime::FromMinutes turns back into a date.
    Progress.appQuitTime = DateTime::Now().ToMinutes();
}

void GameManager::OnApplicationPause(bool paused) {
    // Coming back to the foreground does nothing here; a paused level waits for ResumeGame.
    if (duplicate_ || !paused) return;
    OnQuitTimeSave();
    UpdateProgress();
    // As a phone game does when it goes to the background, or a window that loses the focus.
    PauseGame();
}

void GameManager::OnApplicationQuit() {
    if (duplicate_) return;
    // The quit time goes into the record first, so that the save includes it.
    OnQuitTimeSave();
    UpdateProgress();
}

}  // namespace game
