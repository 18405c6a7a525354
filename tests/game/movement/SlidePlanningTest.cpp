/*
 * Checks the arithmetic behind a slide with plain values and no scene: a swipe gives a direction,
 * ray distances give the kind of slide, and a hit point gives a target and the cells to be walled.
 * Ordinary targets are rounded to a cell, while a losing slide keeps its exact border distance.
 * The last test covers the float comparison used by the swipe reader.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/movement/InputManager.h"
#include "game/movement/StopBallOnObstacle.h"

using engine::Vector3;
using game::Direction;
using game::SlideKind;
using game::StopBallOnObstacle;

TEST(SlidePlanning, SwipeVectorPicksTheDirection) {
    struct Case {
        Vector3 swipe;
        Direction dir;
    };
    // The longer axis wins and a tie goes to the vertical one, so (50, 50) is North while (-60,
    // 59) is still West. A zero swipe is a tie whose y is not positive, which makes it South.
    const Case cases[] = {
        {{100, 0, 0}, Direction::East},  {{-100, 0, 0}, Direction::West},
        {{0, 100, 0}, Direction::North}, {{0, -100, 0}, Direction::South},
        {{50, 50, 0}, Direction::North}, {{50, -50, 0}, Direction::South},  // |x| = |y|
        {{0, 0, 0}, Direction::South},   {{-60, 59, 0}, Direction::West},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StopBallOnObstacle::ChooseDirection(c.swipe), c.dir)
            << c.swipe.x << "," << c.swipe.y;
}

// Columns: does the wall ray hit, its distance, does the obstacle ray hit, its distance, and the
// slide it makes.
TEST(SlidePlanning, ClassifiesTheThreeRays) {
    struct Case {
        bool wHit;
        float w;
        bool oHit;
        float o;
        SlideKind kind;
    };
    // A wall nearer than 1.0 is an undo whatever the obstacle ray says. With an obstacle, a wall
    // closes the path only beyond 1.1 and nearer than the obstacle: 1.2 against 3.5 closes, 1.1
    // and 3.5 do not.
    const Case cases[] = {
        {true, 0.999f, true, 3.5f, SlideKind::Undo},
        {true, 1.0f, true, 3.5f, SlideKind::Ordinary},  // exactly 1.0 is not an undo
        {true, 1.05f, true, 3.5f, SlideKind::Ordinary},
        {true, 1.1f, true, 3.5f, SlideKind::Ordinary},
        {true, 1.2f, true, 3.5f, SlideKind::Closing},
        {true, 3.5f, true, 3.5f, SlideKind::Ordinary},  // w >= o
        {true, 4.5f, true, 3.5f, SlideKind::Ordinary},
        {false, 0.0f, true, 0.5f, SlideKind::Ordinary},
        {true, 0.5f, false, 0.0f, SlideKind::Undo},
        {true, 1.05f, false, 0.0f, SlideKind::Closing},  // no 1.1 limit without an obstacle
        {true, 1.0f, false, 0.0f, SlideKind::Closing},
        {false, 0.0f, false, 0.0f, SlideKind::Losing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StopBallOnObstacle::Classify(c.wHit, c.w, c.oHit, c.o), c.kind)
            << c.wHit << " " << c.w << " " << c.oHit << " " << c.o;
}

TEST(SlidePlanning, RoundsTheHitBackOntoTheLastFreeCellAndListsTheWallFromTheStart) {
    struct Case {
        Vector3 b, p;
        Vector3 t;
        std::vector<Vector3> cells;
    };
    // A half always rounds back towards the start: going west 1.5 becomes 2, going east 4.5
    // becomes 4. The list holds the start but not the target, so 5 to 2 gives three cells.
    const Case cases[] = {
        // West from (5,0,2) to a face at x = 1.5.
        {{5, 0, 2}, {1.5f, 0, 2}, {2, 7, 2}, {{5, 0, 2}, {4, 0, 2}, {3, 0, 2}}},
        // East from (1,0,2) to a face at x = 4.5.
        {{1, 0, 2}, {4.5f, 0, 2}, {4, 7, 2}, {{1, 0, 2}, {2, 0, 2}, {3, 0, 2}}},
        // North from (3,0,0) to a face at z = 6.5: six cells.
        {{3, 0, 0},
         {3, 0, 6.5f},
         {3, 7, 6},
         {{3, 0, 0}, {3, 0, 1}, {3, 0, 2}, {3, 0, 3}, {3, 0, 4}, {3, 0, 5}}},
        // A hit exactly on a whole number.
        {{5, 0, 2}, {2.0f, 0, 2}, {2, 7, 2}, {{5, 0, 2}, {4, 0, 2}, {3, 0, 2}}},
        // An obstacle on the neighbouring cell: nothing moves.
        {{5, 0, 2}, {4.5f, 0, 2}, {5, 7, 2}, {}},
    };
    for (const Case& c : cases) {
        // The height 7 goes into the target only; the listed cells keep the height of the start.
        const Vector3 t = StopBallOnObstacle::RoundTarget(c.p, c.b, 7.0f);
        EXPECT_EQ(t, c.t);
        std::vector<Vector3> cells;
        const int L = StopBallOnObstacle::NormalCells(c.b, t, cells);
        EXPECT_EQ(cells, c.cells);
        // Only the size of the returned length is compared with the number of cells, not its sign.
        EXPECT_EQ(std::abs(L), static_cast<int>(c.cells.size()));
    }
}

TEST(SlidePlanning, LosingSlideGoesToTheUnroundedBorderAndNeedsMoreThanOneUnit) {
    std::vector<Vector3> cells;
    // From x = 2 to -7.3 is 9.3 units; nine whole cells fit, running from 2 down to -6, at the
    // start's height rather than the target's 3.
    const float D = StopBallOnObstacle::LosingCells({2, 0, 5}, {-7.3f, 3, 5}, cells);
    EXPECT_FLOAT_EQ(D, 9.3f);
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells.front(), (Vector3{2, 0, 5}));
    EXPECT_EQ(cells.back(), (Vector3{-6, 0, 5}));
    // Only 0.8 of a unit away, so there is no slide. The vector still holds the nine cells from
    // the call above, which shows that the function empties it.
    EXPECT_EQ(StopBallOnObstacle::LosingCells({2, 0, 5}, {1.2f, 3, 5}, cells), 0.0f);
    EXPECT_TRUE(cells.empty());
}

TEST(SwipeReader, ApproximateEqualityIsRelativeWithATinyFloor) {
    EXPECT_TRUE(game::InputManager::Approximately(2.0f, 2.0000010f));
    EXPECT_FALSE(game::InputManager::Approximately(2.0f, 2.00001f));
    EXPECT_TRUE(game::InputManager::Approximately(0.0f, 0.0f));
    // A fixed tolerance such as 1e-6 would accept this pair; next to zero the allowed gap must be
    // smaller than 1e-30.
    EXPECT_FALSE(game::InputManager::Approximately(0.0f, 1e-30f));
}
