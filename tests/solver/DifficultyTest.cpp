#include <gtest/gtest.h>

#include "solver/Difficulty.h"

namespace {

game::LevelFile level(const std::string& map, int bricks) {
    return game::LevelFile::Parse("title t\nbricks " + std::to_string(bricks) + "\nmap\n" + map,
                                  "test.txt");
}

}  // namespace

// The terms from the solver's figures. Columns: what it shows, par, positions reached, dead
// ends, the nearest one, bricks of the tower, bricks the solution uses, then the terms expected
// (par, positions, dead ends, tight bricks) and the score.
TEST(Difficulty, TermsFromWhatTheSolverMeasures) {
    struct Case {
        const char* what;
        int par;
        size_t states;
        size_t deadEnds;
        int nearest;
        int bricks, used;
        double parTerm, positions, deadEndTerm, tight, score;
    };
    const Case cases[] = {
        {"one swipe, nothing else to try, bricks to spare", 1, 1, 0, -1, 10, 5, 10, 0, 0, 1, 11},
        {"every doubling of the positions off the line weighs four", 4, 7, 0, -1, 7, 7, 40, 8, 0, 6,
         54},
        {"fifteen off the line: sixteen is two doublings more", 4, 19, 0, -1, 7, 7, 40, 16, 0, 6,
         62},
        {"a dead end within three swipes tempts: two more", 6, 10, 3, 3, 23, 21, 60, 9.3, 8, 2,
         79.3},
        {"a dead end farther away only counts", 6, 10, 3, 4, 23, 21, 60, 9.3, 6, 2, 77.3},
        {"a dead end at the start is no wrong way to take", 6, 10, 1, 0, 23, 21, 60, 9.3, 3, 2,
         74.3},
        {"one brick to spare halves the tight tower", 5, 5, 0, -1, 22, 21, 50, 0, 0, 3, 53},
    };
    const game::LevelFile plain = level("#S..#\n", 99);
    for (const Case& c : cases) {
        solver::SolveResult r;
        r.solvable = true;
        r.swipes.assign(static_cast<size_t>(c.par), solver::Swipe::North);
        r.states = c.states;
        r.deadEnds = c.deadEnds;
        r.nearestDeadEnd = c.nearest;
        r.bricksUsed = c.used;
        game::LevelFile file = plain;
        file.bricks = c.bricks;
        const auto d = solver::Grade(file, r);
        ASSERT_TRUE(d) << c.what;
        EXPECT_DOUBLE_EQ(d->par, c.parTerm) << c.what;
        EXPECT_DOUBLE_EQ(d->positions, c.positions) << c.what;
        EXPECT_DOUBLE_EQ(d->deadEnds, c.deadEndTerm) << c.what;
        EXPECT_DOUBLE_EQ(d->tightBricks, c.tight) << c.what;
        EXPECT_DOUBLE_EQ(d->prelaid, 0) << c.what;
        EXPECT_DOUBLE_EQ(d->score, c.score) << c.what;
    }
    EXPECT_FALSE(solver::Grade(plain, solver::SolveResult{})) << "no solution, no score";
}

// Pre-laid pieces count when the level cannot be won with its bricks on floor instead.
TEST(Difficulty, PrelaidPiecesCountWhenTheLevelNeedsThem) {
    // The only thing to slide into is the piece.
    const game::LevelFile needed = level("#S..W\n", 5);
    const auto withPiece = solver::Grade(needed, solver::Solve(needed));
    ASSERT_TRUE(withPiece);
    EXPECT_EQ(withPiece->prelaid, 4.0);
    // The loop round the pillar closes on its own wall; the piece in the corner is no help.
    const game::LevelFile spare = level("#####\n#...#\n#.#.#\n#S.W#\n#####\n", 9);
    const auto without = solver::Grade(spare, solver::Solve(spare));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->prelaid, 0.0);
}
