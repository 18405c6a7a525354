/*
 * Carries out one slide of the brick tower and lays wall behind it. MoveDirection turns the swipe
 * into a compass direction, casts rays for obstacles, walls and the map border, and has Classify
 * pick the kind of slide from the hits. The prepare methods and UndoSlide set positionToMove, the
 * stack of slide starts and slideCells, then move the bricks. Slides other than an undo also start
 * InstantiateWall, which takes a brick off the tower for each cell laid. The input manager
 * compares the bottom brick with positionToMove to know when the next slide may begin.
 */
#include "game/movement/StopBallOnObstacle.h"
#include "game/core/ObjectNames.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/io/Trace.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/tower/FollowTopBrickIfCollected.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

using engine::Vector3;

namespace {
constexpr float kRayLength = 150.0f;

nlohmann::json point(const Vector3& v) {
    return {v.x, v.y, v.z};
}
}  // namespace

void StopBallOnObstacle::Awake() {
    brickManager = GetComponent<TowerOfBricksManager>();
    wallParent = scene()->Find(ObjectNames::WALL_CONTAINER);
}

Vector3 StopBallOnObstacle::bottom() const {
    engine::GameObject* b = brickManager ? brickManager->Bottom() : nullptr;
    // Without a bottom brick this gives the target itself, so a distance measured from it to the
    // target is zero.
    return b ? b->transform().position() : positionToMove;
}

// ------------------------------------------------------------------ planning rules

Direction StopBallOnObstacle::ChooseDirection(const Vector3& swipe) {
    // A tie goes to the z axis: (30, -30) gives South, and so does a swipe of zero length.
    if (std::fabs(swipe.x) > std::fabs(swipe.y))
        return swipe.x > 0.0f ? Direction::East : Direction::West;
    return swipe.y > 0.0f ? Direction::North : Direction::South;
}

SlideKind StopBallOnObstacle::Classify(bool wallHit, float w, bool obstacleHit, float o) {
    if (wallHit && obstacleHit) {
        // The order of the tests matters: a wall nearer than 1 wins even over a closer obstacle.
        // With an obstacle at 5, a wall at 0.8 gives Undo, at 1.05 Ordinary, at 3 Closing and at 7
        // Ordinary.
        if (w < 1.0f) return SlideKind::Undo;
        if (w >= o) return SlideKind::Ordinary;
        if (w > 1.1f) return SlideKind::Closing;
        return SlideKind::Ordinary;
    }
    if (obstacleHit) return SlideKind::Ordinary;
    if (wallHit) return w < 1.0f ? SlideKind::Undo : SlideKind::Closing;
    return SlideKind::Losing;
}

Vector3 StopBallOnObstacle::RoundTarget(const Vector3& p, const Vector3& b, float height) {
    // Rounds back towards the tower, so that the target lies on the near side of the hit: from x
    // 2, a hit at 5.5 gives 5 and a hit at -1.5 gives -1.
    return {p.x > b.x ? std::floor(p.x) : std::ceil(p.x), height,
            p.z > b.z ? std::floor(p.z) : std::ceil(p.z)};
}

int StopBallOnObstacle::NormalCells(const Vector3& b, const Vector3& t,
                                    std::vector<Vector3>& cells) {
    cells.clear();
    int L = 0;
    if (b.x != t.x) {
        // Lists whole cells from the start on, with the target left out: from x 2 to 5, L is -3
        // and the cells are 2, 3 and 4. A positive L means travel towards smaller coordinates.
        L = static_cast<int>(std::trunc(b.x - t.x));
        for (int i = 0; i < std::abs(L); ++i)
            cells.push_back({L > 0 ? b.x - i : b.x + i, b.y, b.z});
    } else if (b.z != t.z) {
        L = static_cast<int>(std::trunc(b.z - t.z));
        for (int i = 0; i < std::abs(L); ++i)
            cells.push_back({b.x, b.y, L > 0 ? b.z - i : b.z + i});
    }
    return L;
}

float StopBallOnObstacle::LosingCells(const Vector3& b, const Vector3& t,
                                      std::vector<Vector3>& cells) {
    cells.clear();
    float D = 0.0f;
    // The border target is not rounded, and a gap of up to 1 counts as no move. From x 2 to 9.5, D
    // is -7.5 and seven cells, 2 to 8, are listed.
    if (std::fabs(b.x - t.x) > 1.0f) {
        D = b.x - t.x;
        const int n = static_cast<int>(std::trunc(std::fabs(D)));
        for (int i = 0; i < n; ++i) cells.push_back({D > 0 ? b.x - i : b.x + i, b.y, b.z});
    } else if (std::fabs(b.z - t.z) > 1.0f) {
        D = b.z - t.z;
        const int n = static_cast<int>(std::trunc(std::fabs(D)));
        for (int i = 0; i < n; ++i) cells.push_back({b.x, b.y, D > 0 ? b.z - i : b.z + i});
    }
    return D;
}

// ------------------------------------------------------------------ a slide

void StopBallOnObstacle::MoveDirection(Vector3 direction) {
    // The tower is the reference point of every slide; an empty one has nothing to build with.
    if (!brickManager || !brickManager->Bottom()) return;

    ++slidesPlanned_;
    directionMoving = ChooseDirection(direction);
    const Vector3 origin = bottom();
    const Vector3 ray = ToVector(directionMoving);

    engine::RaycastHit o, w, border;
    const bool oHit = engine::Physics::Raycast(origin, ray, o, kRayLength,
                                               engine::LayerMask::GetMask({Layers::OBSTACLE}));
    const bool wHit = engine::Physics::Raycast(origin, ray, w, kRayLength,
                                               engine::LayerMask::GetMask({Layers::WALL}));
    engine::Physics::Raycast(origin, ray, border, kRayLength,
                             engine::LayerMask::GetMask({Layers::BORDERS_OF_MAP}));

    const SlideKind kind = Classify(wHit, w.distance, oHit, o.distance);
    slideCells = 0;
    bool didNothing = false;
    switch (kind) {
        case SlideKind::Undo:
            didNothing = !UndoSlide();
            break;
        case SlideKind::Ordinary:
            PrepareNormalMove(0, o, std::vector<Vector3>(1));
            didNothing = slideCells == 0;
            break;
        case SlideKind::Closing:
            PrepareNormalMove(0, w, std::vector<Vector3>(1));
            // cantMove keeps the input manager from starting another slide; closingWall keeps it
            // from reporting a loss once the tower is used up.
            cantMove = true;
            closingWall = true;
            break;
        case SlideKind::Losing:
            // Set before the wall is started, because EmptyTowerLoss reads it to report a fall
            // instead of missing bricks.
            losingSlide_ = true;
            PrepareMoveToLose(0, border, std::vector<Vector3>(1));
            if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
            cantMove = true;
            break;
    }
    if (engine::Trace::enabled())
        engine::Trace::Event("slide", {{"kind", ToString(kind)},
                                       {"dir", ToString(directionMoving)},
                                       {"from", point(origin)},
                                       {"to", point(positionToMove)},
                                       {"cells", slideCells},
                                       {"bricks", brickCounter},
                                       {"stack", currentPreviousPositionIndex}});
    // A bump is an ordinary swipe without a whole cell to go, or an undo with nothing recorded;
    // its event follows the slide event.
    if (didNothing) {
        ++bumps_;
        if (engine::Trace::enabled())
            engine::Trace::Event("bump", {{"kind", ToString(kind)},
                                          {"dir", ToString(directionMoving)},
                                          {"at", point(origin)}});
    }
}

void StopBallOnObstacle::PushStart(const Vector3& p) {
    previousPosition.push_back(p);
    ++currentPreviousPositionIndex;
}

void StopBallOnObstacle::PopStart() {
    --currentPreviousPositionIndex;
    previousPosition.erase(previousPosition.begin() + currentPreviousPositionIndex);
}

bool StopBallOnObstacle::UndoSlide() {
    // A wall piece next to the character before any slide was recorded (one laid by the level
    // designer): there is nowhere to go back to, so the swipe does nothing.
    if (previousPosition.empty()) return false;
    ++undosMade_;
    collectBricks = true;
    // The last recorded start becomes the target. After a slide from x 2 to 5 the wall stands at
    // 2, 3 and 4, so a swipe back West meets the piece at 4 less than 1 away and leads back to 2.
    --currentPreviousPositionIndex;
    positionToMove = previousPosition[static_cast<size_t>(currentPreviousPositionIndex)];
    const Vector3 b = bottom();
    const Vector3& t = positionToMove;
    float n = 0.0f;
    if (b.x != t.x) n = std::trunc(b.x - t.x);
    if (b.z != t.z) n = std::trunc(b.z - t.z);
    // positionToMove holds a copy and t refers to that copy, so erasing the entry leaves the
    // target intact.
    previousPosition.erase(previousPosition.begin() + currentPreviousPositionIndex);
    slideCells = static_cast<int>(std::fabs(n));
    MoveWholeConstruction(t, std::fabs(n));
    return true;
}

void StopBallOnObstacle::PrepareNormalMove(int /*length*/, const engine::RaycastHit& hit,
                                           std::vector<Vector3> cells) {
    collectBricks = false;
    const Vector3 b = bottom();
    // Recorded before it is known whether the tower moves; PopStart below takes it back when no
    // whole cell lies ahead, so that a later undo does not lead to the same spot.
    PushStart(b);
    positionToMove = RoundTarget(hit.point, b, transform()->position().y);
    const int L = NormalCells(b, positionToMove, cells);
    slideCells = static_cast<int>(cells.size());
    if (std::abs(L) >= 1) {
        MoveWholeConstruction(positionToMove, static_cast<float>(std::abs(L)));
        StartCoroutine(InstantiateWall(std::move(cells)));
    } else {
        PopStart();
    }
}

void StopBallOnObstacle::PrepareMoveToLose(int /*length*/, const engine::RaycastHit& hit,
                                           std::vector<Vector3> cells) {
    collectBricks = false;
    const Vector3 b = bottom();
    // Must come before positionToMove is overwritten: the target of the last slide is the start
    // recorded here.
    PushStart(positionToMove);
    positionToMove = {hit.point.x, transform()->position().y, hit.point.z};
    const float D = LosingCells(b, positionToMove, cells);
    slideCells = static_cast<int>(cells.size());
    if (D == 0.0f) {
        PopStart();
        return;
    }
    MoveWholeConstruction(positionToMove, std::fabs(D));
    StartCoroutine(InstantiateWall(std::move(cells)));
}

void StopBallOnObstacle::MoveWholeConstruction(Vector3 target, float x) {
    if (!brickManager) return;
    for (int k = 0; k < brickManager->size(); ++k) {
        engine::GameObject* brick = brickManager->Brick(k);
        if (!brick) continue;
        if (auto* follow = brick->GetComponent<FollowTopBrickIfCollected>())
            follow->MoveBrickTower(target, directionMoving, x, k);
    }
}

LossReason StopBallOnObstacle::EmptyTowerLoss() const {
    // A losing slide counts as a fall whatever is left to lay; otherwise, cells still open mean
    // that the bricks ran out too soon.
    if (losingSlide_) return LossReason::Fell;
    return wallLeft_ > 0 ? LossReason::OutOfBricks : LossReason::EmptyTower;
}

// Takes the cells by value, so the coroutine owns them after its caller has returned. It lays at
// most one brick per delay and ends once no cell is left.
engine::Routine StopBallOnObstacle::InstantiateWall(std::vector<Vector3> cells) {
    size_t i = 0;
    for (;;) {
        wallLeft_ = cells.size() - i;
        if (i == cells.size()) co_return;
        const float distance = Vector3::Distance(transform()->position(), cells[i]);
        // A cell waits until the character is more than 0.1 away from it, as the first cell is the
        // one the tower starts on. With cells open and no bricks left, the level is lost.
        if (distance > 0.1f && brickCounter > 0) {
            LayBrick(cells[i]);
            ++i;
            // Updated before the wait, since the input manager may ask EmptyTowerLoss during it.
            wallLeft_ = cells.size() - i;
        } else if (brickCounter == 0) {
            GameManager::instance(*scene())->OnLevelLose(EmptyTowerLoss());
        }
        co_await engine::WaitForSeconds{
            GameplayConfiguration::instance(*scene())->delayBetweenNextWallBricks};
    }
}

void StopBallOnObstacle::LayBrick(const Vector3& cell) {
    engine::Scene& scene = *this->scene();
    engine::GameObject* parent = wallParent.get();
    engine::GameObject* brick =
        scene.Instantiate(*brickToSpawn, cell, engine::Quaternion::identity(),
                          parent ? &parent->transform() : nullptr);
    // The wall layer lets the wall ray of later slides hit this piece, which closing and undo
    // depend on.
    brick->layer = Layers::WALL_INT;
    brick->tag = Tags::WALL;
    brick->transform().SetLocalScale(Vector3::one());
    if (auto* animator = brick->GetComponent<engine::Animator>()) animator->Play("WallMove");
    if (spawnPrefab) {
        engine::GameObject* puff = scene.Instantiate(*spawnPrefab, brick->transform().position(),
                                                     engine::Quaternion::Euler(90, 0, 0));
        scene.Destroy(puff, 1.0f);
    }
    brick->visit(false, [](const engine::GameObject& go) {
        auto& g = const_cast<engine::GameObject&>(go);
        g.tag = Tags::WALL;
        g.layer = Layers::WALL_INT;
        return true;
    });

    // The wall is built out of the tower: the top brick goes.
    if (brickManager && brickCounter > 0) {
        TowerList& tower = *brickManager->listOfTowerBricks;
        // With a counter of 4 the top brick is entry 3. An entry whose object is already gone is
        // still erased from the list.
        const size_t top = static_cast<size_t>(brickCounter - 1);
        if (top < tower.size()) {
            if (engine::GameObject* go = tower[top].get()) scene.Destroy(go);
            tower.erase(tower.begin() + static_cast<long>(top));
        }
    }
    --brickCounter;
    if (engine::Trace::enabled())
        engine::Trace::Event("brickLaid", {{"cell", point(cell)}, {"bricks", brickCounter}});
}

// ------------------------------------------------------------------ contacts

void StopBallOnObstacle::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    if (collision.gameObject->layer == Layers::GROUND_INT) isGrounded = true;
    // Touching the border loses the level only without ground contact; a character still on the
    // ground may touch it.
    if (collision.gameObject->layer == Layers::BORDERS_OF_MAP_INT && !isGrounded)
        GameManager::instance(*scene())->OnLevelLose(LossReason::Fell);
}

void StopBallOnObstacle::OnCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject && collision.gameObject->layer == Layers::GROUND_INT)
        isGrounded = false;
}

}  // namespace game
