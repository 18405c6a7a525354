#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "solver/GridGame.h"
#include "solver/Solver.h"

using solver::Solve;
using solver::SolveLimits;
using solver::SolveResult;

namespace {

game::LevelFile level(const std::string& map, int bricks) {
    return game::LevelFile::Parse("title t\nbricks " + std::to_string(bricks) + "\nmap\n" + map,
                                  "test.txt");
}

// Plays the solution on the grid model: it must win with the reported bricks and balls.
void expectSolutionWins(const game::LevelFile& file, const SolveResult& r, const char* what) {
    const solver::Board board(file);
    solver::GridGame game(board);
    for (solver::Swipe s : r.swipes) {
        ASSERT_EQ(game.outcome(), solver::Outcome::Playing) << what;
        const auto step = game.Play(s);
        EXPECT_TRUE(step.changed) << what << ": a wasted swipe in a shortest solution";
        EXPECT_NE(step.kind, solver::SlideKind::Undo) << what;
    }
    EXPECT_EQ(game.outcome(), solver::Outcome::Won) << what;
    EXPECT_EQ(board.bricks() - game.bricksLeft(), r.bricksUsed) << what;
    EXPECT_EQ(game.ballsTrapped(), r.ballsTrapped) << what;
    EXPECT_EQ(game.pour().inside, r.pourInside) << what;
    EXPECT_EQ(game.pour().interiorCells, r.interiorCells) << what;
}

constexpr const char* kSquare = "#####\n#...#\n#.#.#\n#S..#\n#####\n";
constexpr const char* kRoomOpenEast = "#######\n#.....#\n#.....#\n#.....#\n#S.....\n#######\n";

}  // namespace

// Columns: what it shows, map, bricks, verdict, shortest solution ("" when none), balls, where
// they pour (inside, cells of the enclosure), reachable positions, dead ends, nearest dead end.
TEST(Solver, VerdictsOnCraftedMaps) {
    struct Case {
        const char* what;
        const char* map;
        int bricks;
        std::optional<bool> verdict;
        const char* solution;
        int balls;
        bool pourInside;
        int interiorCells;
        size_t states;
        size_t deadEnds;
        int nearestDeadEnd;
    };
    const Case cases[] = {
        {"one swipe into a pre-laid piece: the centre falls on a brick", "#S..W\n", 5, true, "E", 0,
         false, 0, 1, 0, -1},
        {"the loop round the pillar, either way; North first on a tie; the balls hit the pillar",
         kSquare, 7, true, "N E S W", 8, false, 0, 7, 0, -1},
        {"one brick short: the last ordinary slide would empty the tower", kSquare, 6, false, "", 0,
         false, 0, 5, 2, 2},
        {"East falls off the map, so the loop starts North; it holds six cells", kRoomOpenEast, 30,
         true, "N E S W", 24, true, 6, 4, 0, -1},
        {"a corridor with no way to turn: a dead end after one swipe", "#S.#\n", 5, false, "", 0,
         false, 0, 2, 1, 1},
        {"every swipe falls", "~S~\n", 5, false, "", 0, false, 0, 1, 1, 0},
        {"boxed in by obstacles: nothing ever happens", "###\n#S#\n###\n", 5, false, "", 0, false,
         0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const game::LevelFile file = level(c.map, c.bricks);
        const SolveResult r = Solve(file);
        EXPECT_EQ(r.verdict(), c.verdict) << c.what;
        EXPECT_EQ(solver::SwipesToText(r.swipes), c.solution) << c.what;
        EXPECT_FALSE(r.limitHit) << c.what;
        EXPECT_EQ(r.states, c.states) << c.what;
        EXPECT_EQ(r.deadEnds, c.deadEnds) << c.what;
        EXPECT_EQ(r.nearestDeadEnd, c.nearestDeadEnd) << c.what;
        if (r.solvable) {
            EXPECT_EQ(r.ballsTrapped, c.balls) << c.what;
            EXPECT_EQ(r.pourInside, c.pourInside) << c.what;
            EXPECT_EQ(r.interiorCells, c.interiorCells) << c.what;
            expectSolutionWins(file, r, c.what);
        }
    }
}

// Two loops of four swipes: N E S W traps more balls, but its centre lies between the tower and
// a brick, so they would spill; E N W S closes round a free cell and keeps them.
TEST(Solver, PrefersAShortestSolutionThatPoursInsideTheWall) {
    const game::LevelFile file = level("......\n##.#..\n#....#\n.....#\n.S..#.\n", 20);
    const solver::Board board(file);
    solver::GridGame wider(board);
    const auto swipes = solver::SwipesFromText("NESW");
    ASSERT_TRUE(swipes);
    for (solver::Swipe s : *swipes) wider.Play(s);
    ASSERT_EQ(wider.outcome(), solver::Outcome::Won);
    EXPECT_EQ(wider.ballsTrapped(), 12);
    EXPECT_FALSE(wider.pour().inside);

    for (bool exploreAll : {true, false}) {
        SolveLimits limits;
        limits.exploreAll = exploreAll;
        const SolveResult r = Solve(file, limits);
        EXPECT_EQ(solver::SwipesToText(r.swipes), "E N W S");
        EXPECT_EQ(r.shortestSolutions, 2u);
        EXPECT_EQ(r.ballsTrapped, 8);
        EXPECT_TRUE(r.pourInside);
        EXPECT_EQ(r.interiorCells, 1);
        expectSolutionWins(file, r, "the loop that keeps its balls");
    }
}

TEST(Solver, CountsTheShortestSolutions) {
    const SolveResult r = Solve(level(kSquare, 7));
    EXPECT_EQ(r.shortestSolutions, 2u);  // N E S W and E N W S
}

TEST(Solver, FewestBricksThatStillWinIsTheSolvableThreshold) {
    // Below the threshold the only loop needs one brick more than the tower holds.
    EXPECT_TRUE(Solve(level(kSquare, 7)).solvable);
    EXPECT_EQ(Solve(level(kSquare, 6)).verdict(), std::optional<bool>(false));
    EXPECT_TRUE(Solve(level(kRoomOpenEast, 13)).solvable);
    EXPECT_EQ(Solve(level(kRoomOpenEast, 12)).verdict(), std::optional<bool>(false));
}

TEST(Solver, SaysSoWhenTheStateLimitComesFirst) {
    SolveLimits limits;
    limits.maxStates = 1;
    const SolveResult r = Solve(level(kRoomOpenEast, 30), limits);
    EXPECT_TRUE(r.limitHit);
    EXPECT_FALSE(r.solvable);
    EXPECT_EQ(r.verdict(), std::nullopt);
    EXPECT_EQ(r.states, 1u);

    // A win found before the limit is still a proven solution, though the count of positions
    // and dead ends is then incomplete.
    const SolveResult early = Solve(level("#.S.W\n", 5), limits);
    EXPECT_TRUE(early.limitHit);
    EXPECT_EQ(early.verdict(), std::optional<bool>(true));
    EXPECT_EQ(solver::SwipesToText(early.swipes), "E");

    // A limit the search never reaches changes nothing.
    limits.maxStates = 4;
    const SolveResult enough = Solve(level(kRoomOpenEast, 30), limits);
    EXPECT_FALSE(enough.limitHit);
    EXPECT_EQ(solver::SwipesToText(enough.swipes), "N E S W");
}

TEST(Solver, StoppingAtTheFirstWinKeepsTheSolution) {
    const game::LevelFile file = level(kRoomOpenEast, 30);
    SolveLimits quick;
    quick.exploreAll = false;
    const SolveResult full = Solve(file), fast = Solve(file, quick);
    EXPECT_EQ(fast.swipes, full.swipes);
    EXPECT_EQ(fast.ballsTrapped, full.ballsTrapped);
    EXPECT_LE(fast.states, full.states);
}

// What a position may take grows with the map: one bit of wall a cell, in words of 64.
TEST(Solver, APositionTakesMoreMemoryOnALargerMap) {
    auto bytes = [](int side) {
        std::string map = "title M\nbricks 4\nmap\n";
        for (int row = 0; row < side; ++row)
            map += (row == 0 ? "S" : ".") + std::string(size_t(side - 1), '.') + "\n";
        return solver::BytesPerState(solver::Board(game::LevelFile::Parse(map, "m.txt")));
    };
    EXPECT_LT(bytes(8), bytes(20));
    EXPECT_LT(bytes(20), bytes(40));
    EXPECT_EQ(bytes(40) - bytes(8), 3 * 8 * (25 - 1)) << "40 x 40: 25 words of wall, 8 x 8: one";
}
