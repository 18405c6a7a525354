#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "game/core/LossReason.h"
#include "game/movement/Direction.h"
#include "game/movement/SlideKind.h"

namespace game {

class TowerOfBricksManager;
class CloneBalls;

/// The character's movement on the grid: plans every slide from a swipe (three ray casts from the
/// bottom of the tower), lays the wall behind it, and notices a border touched off the ground.
class StopBallOnObstacle final : public engine::Behaviour<StopBallOnObstacle> {
public:
    bool attachedForce = false;
    /// Bricks carried; always the length of the tower.
    int brickCounter = 20;
    /// The wall brick laid on each wall cell (designer-set).
    engine::Ref<engine::GameObject> brickToSpawn;
    /// The slide start stack; the last entry is the top.
    std::vector<engine::Vector3> previousPosition;
    int currentPreviousPositionIndex = 0;
    bool collectBricks = false;
    /// Where the bottom of the tower goes on the current slide, or stands after the last one.
    engine::Vector3 positionToMove;
    bool closingWall = false;
    Direction directionMoving = Direction::North;
    bool cantMove = false;
    /// The effect shown on every brick laid (designer-set).
    engine::Ref<engine::GameObject> spawnPrefab;

    void Awake() override;
    /// Plans and starts one slide from a swipe vector in screen pixels (x right, y up).
    void MoveDirection(engine::Vector3 direction);
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    /// Swipes planned so far in this level (for the headless runner's summary and the stars).
    int slidesPlanned() const { return slidesPlanned_; }
    /// A closing slide was made: the balls pour and the level will be won.
    bool winUnderway() const { return closingWall && !collectBricks; }
    /// Undo slides made so far in this level.
    int undosMade() const { return undosMade_; }
    /// Why the level is lost when the tower runs out now: over the edge on a losing slide, short
    /// of bricks while the slide's wall is still being laid, or with an empty tower.
    LossReason EmptyTowerLoss() const;
    /// The slide under way is a losing one: whatever ends the level, it went over the edge.
    bool losingSlide() const { return losingSlide_; }
    /// Swipes that did nothing so far in this level: into an obstacle on the neighbouring cell,
    /// or an undo with nothing to undo. The look and the sound that answer them count these;
    /// the trace has a "bump" event for each.
    int bumps() const { return bumps_; }

    // --- the planning rules, on their own ---
    /// |x| > |y| picks East or West, anything else North or South (a tap goes South).
    static Direction ChooseDirection(const engine::Vector3& swipe);
    /// Which slide the three rays make, from the wall ray's and the obstacle ray's hits.
    static SlideKind Classify(bool wallHit, float wallDistance, bool obstacleHit,
                              float obstacleDistance);
    /// The last free cell before hit point `p`, seen from `b`: rounded back towards the start
    /// along the travel, kept across it.
    static engine::Vector3 RoundTarget(const engine::Vector3& p, const engine::Vector3& b,
                                       float height);
    /// Cells of the wall of an ordinary or closing slide from `b` to `t`, start cell first;
    /// returns the signed slide length (0 when nothing moves).
    static int NormalCells(const engine::Vector3& b, const engine::Vector3& t,
                           std::vector<engine::Vector3>& cells);
    /// The same for a losing slide towards the unrounded `t`; returns the signed distance D
    /// (0 when the border is within one unit).
    static float LosingCells(const engine::Vector3& b, const engine::Vector3& t,
                             std::vector<engine::Vector3>& cells);

private:
    void PrepareNormalMove(int length, const engine::RaycastHit& hitObstacle,
                           std::vector<engine::Vector3> arrayOfPositionToSpawnWall);
    void PrepareMoveToLose(int length, const engine::RaycastHit& hitObstacle,
                           std::vector<engine::Vector3> arrayOfPositionToSpawnWall);
    void MoveWholeConstruction(engine::Vector3 positionToMove, float x);
    engine::Routine InstantiateWall(std::vector<engine::Vector3> arrayOfPositionToSpawnWall);
    /// False when there is nothing to undo.
    bool UndoSlide();
    void LayBrick(const engine::Vector3& cell);
    void PushStart(const engine::Vector3& p);
    void PopStart();
    engine::Vector3 bottom() const;

    engine::Ref<TowerOfBricksManager> brickManager;
    engine::Ref<engine::GameObject> collectionTower;
    bool isGrounded = false;
    engine::Ref<engine::GameObject> wallParent;
    engine::Ref<CloneBalls> cloneBalls;
    int slideCells = 0;  // wall cells of the slide being planned, for the trace
    int slidesPlanned_ = 0;
    int undosMade_ = 0;
    size_t wallLeft_ = 0;  // wall cells the slide under way has still to lay
    bool losingSlide_ = false;
    int bumps_ = 0;
};

}  // namespace game
