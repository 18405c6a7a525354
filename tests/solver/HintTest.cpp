#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "solver/GridGame.h"
#include "solver/Hint.h"
#include "solver/LevelFiles.h"
#include "solver/Solver.h"

using solver::Swipe;

namespace {

solver::Position now(const solver::GridGame& game) {
    return {game.position(), game.walls(), game.bricksLeft()};
}

game::LevelFile level(const std::string& map, int bricks) {
    return game::LevelFile::Parse("title t\nbricks " + std::to_string(bricks) + "\nmap\n" + map,
                                  "test.txt");
}

// Plays the hints from where `game` stands until the level ends; returns the swipes played, or
// -1 when a hint was missing, did not do what it said, or the level was lost.
int followHints(solver::GridGame& game) {
    const solver::Board& board = game.board();
    int swipes = 0;
    while (game.outcome() == solver::Outcome::Playing && swipes < 100) {
        const auto hint = solver::NextSwipe(board, now(game), game.slideStarts());
        if (!hint) return -1;
        const solver::SwipeResult r = game.Play(hint->swipe);
        if ((r.kind == solver::SlideKind::Undo) != hint->undo || !r.changed) return -1;
        ++swipes;
    }
    return game.outcome() == solver::Outcome::Won ? swipes : -1;
}

}  // namespace

// From the start the hint is the solver's first swipe, and nothing can be undone.
TEST(Hint, FromTheStartItIsTheSolutionsFirstSwipe) {
    const auto file = level("#######\n#.....#\n#.###.#\n#S....#\n#######\n", 20);
    const solver::Board board(file);
    const auto solution = solver::Solve(board);
    ASSERT_TRUE(solution.solvable);
    const auto hint = solver::NextSwipe(board, solver::Position::Start(board), {});
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->swipe, solution.swipes.front());
    EXPECT_FALSE(hint->undo);
    EXPECT_EQ(hint->swipesToWin, static_cast<int>(solution.swipes.size()));
}

// A slide into a corner the tower cannot leave: the hint points back at the wall just laid.
TEST(Hint, FromADeadEndItIsTheUndo) {
    // North from the start ends in the top-left corner with 2 bricks: every way on is too long.
    const auto file = level("#####\n#...#\n#...#\n#S..W\n#####\n", 4);
    const solver::Board board(file);
    solver::GridGame game(board);
    ASSERT_TRUE(game.Play(Swipe::North).changed);
    ASSERT_EQ(game.outcome(), solver::Outcome::Playing);
    ASSERT_FALSE(solver::Solve(board, now(game)).solvable) << "the fixture is no dead end";
    const auto hint = solver::NextSwipe(board, now(game), game.slideStarts());
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->undo);
    EXPECT_EQ(hint->swipe, Swipe::South);
    EXPECT_EQ(hint->swipesToWin, 2) << "the undo, then East into the pre-laid piece";
    // Nothing to undo and no win: no hint.
    EXPECT_FALSE(solver::NextSwipe(board, now(game), {}));
}

// On every shipped level, from the start and after every first and second swipe that stays in
// play, following the hints wins in exactly the swipes the first hint promised, and never more
// than going back to the start and playing the shortest solution.
TEST(Hint, FollowingTheHintsWinsEveryShippedLevel) {
    const auto paths = solver::ReadLevelList(
        (std::filesystem::path(BRICKLOOP_SOURCE_DIR) / "assets/_Configuration/Levels.json")
            .string());
    ASSERT_FALSE(paths.empty());
    int positions = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const game::LevelFile file = solver::ReadLevelFile(path);
        const solver::Board board(file);
        const int par = static_cast<int>(solver::Solve(board).swipes.size());
        for (int first = -1; first < 4; ++first)
            for (int second = -1; second < (first < 0 ? 0 : 4); ++second) {
                solver::GridGame game(board);
                int played = 0;
                bool inPlay = true;
                for (int s : {first, second}) {
                    if (s < 0) continue;
                    const auto r = game.Play(solver::kAllSwipes[s]);
                    played += r.changed ? 1 : 0;
                    inPlay = inPlay && r.changed && game.outcome() == solver::Outcome::Playing;
                }
                if (!inPlay && played > 0) continue;
                const auto hint = solver::NextSwipe(board, now(game), game.slideStarts());
                ASSERT_TRUE(hint) << "after " << first << " " << second;
                EXPECT_LE(hint->swipesToWin, par + game.undoableSlides());
                EXPECT_EQ(followHints(game), hint->swipesToWin)
                    << "after " << first << " " << second;
                ++positions;
            }
    }
    EXPECT_GT(positions, static_cast<int>(paths.size()) * 3);
}
