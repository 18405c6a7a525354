/*
 * Builds a snapshot of the level in play: the manager gives state, progress and results, the GUI
 * tells whether back leaves, and the tagged player and clone spot give the rest. Nothing is kept
 * between calls, so a full snapshot walks the scene each time, while the two narrower queries do
 * just their own lookup. Where an object or component is absent, the snapshot's default values
 * stand.
 */
#include "game/core/GameStatus.h"

#include "engine/core/Scene.h"
#include "game/content/LevelFile.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/gui/GUISystem.h"
#include "game/movement/InputManager.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/CloneBalls.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

namespace {

// Positions are compared exactly, without tolerance, so a brick counts once it has the target's
// very x and z. Height is left out of the comparison.
bool settled(engine::Scene& scene, const StopBallOnObstacle& move,
             const TowerOfBricksManager& tower) {
    for (int i = 0; i < tower.size(); ++i) {
        engine::GameObject* brick = tower.Brick(i);
        if (!brick) return false;
        const engine::Vector3 p = brick->transform().position();
        if (p.x != move.positionToMove.x || p.z != move.positionToMove.z) return false;
    }
    // The top brick can already match in x and z while a tween on it still runs, so that is
    // checked as well.
    return !tower.Top() || !scene.tweens().IsTweening(*tower.Top());
}

}  // namespace

GameState GameStatus::StateOf(engine::Scene& scene) {
    return GameManager::instance(scene)->GameState();
}

bool GameStatus::ReadsSwipe(engine::Scene& scene) {
    if (engine::GameObject* reader = scene.Find(ObjectNames::INPUT_READER))
        if (auto* input = reader->GetComponent<InputManager>()) return input->ReadsPointer();
    return false;
}

GameStatus GameStatus::Of(engine::Scene& scene) {
    GameStatus s;
    const GameManager* manager = GameManager::instance(scene);
    s.state = manager->GameState();
    s.level = manager->Progress.Level;
    s.playedLevel = manager->PlayedLevel();
    if (const LevelFile* file = manager->PlayedLevelFile()) s.title = file->title;
    s.loss = manager->lastLoss();
    s.stars = manager->lastWin().stars;
    s.par = manager->lastWin().par;
    const GUISystem* panels = GUISystem::instance.get();
    // In the Menu state another panel may be current, and back then still has work to do. Without
    // a GUI the state alone decides.
    s.backLeaves =
        s.state == GameState::Menu && (!panels || panels->currentPanel == PanelNameID::Menu);
    // Each looked up anew: the character can fall into the water and be gone.
    s.readsSwipe = ReadsSwipe(scene);
    if (engine::GameObject* player = scene.FindWithTag(Tags::PLAYER))
        if (auto* move = player->GetComponent<StopBallOnObstacle>()) {
            s.winUnderway = move->winUnderway();
            s.bricksLeft = move->brickCounter;
            s.slides = move->slidesPlanned();
            if (auto* tower = player->GetComponent<TowerOfBricksManager>())
                s.towerSettled = settled(scene, *move, *tower);
        }
    if (engine::GameObject* spot = scene.FindWithTag(Tags::CLONE_SPOT))
        if (auto* balls = spot->GetComponent<CloneBalls>()) {
            s.ballsTrapped = balls->howManyBallsCanBeSpawn;
            s.ballsSpawned = balls->howManyBallsSpawned;
        }
    return s;
}

}  // namespace game
