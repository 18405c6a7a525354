// The heaviest level the rules allow: a 40 x 40 map closed into one ring. Its wall would hold
// 2 x 39 x 39 = 3,042 balls, or a hundred times that at the highest balls per square unit; it
// holds the game's cap, so that the fill stays as heavy as the heaviest moment measured.
#include <gtest/gtest.h>

#include <string>

#include "game/core/GameplayConfiguration.h"
#include "game/outcome/CloneBalls.h"
#include "scenarios/LevelPlay.h"
#include "solver/Solver.h"

using game::CloneBalls;
using testing_support::LevelPlay;

namespace {

// Pre-laid wall all round, open for three cells along the top: one swipe East closes it.
std::string ring() {
    const int side = game::LevelFile::kMaxSide;
    std::string map = "title Ring\nbricks 10\nmap\nWWWWS..." + std::string(side - 8, 'W') + "\n";
    for (int row = 1; row < side - 1; ++row) map += "W" + std::string(side - 2, '.') + "W\n";
    return map + std::string(side, 'W') + "\n";
}

}  // namespace

TEST(HeaviestLevel, AWallHoldsAtMostTheCapWhateverItsSizeAndTheSolverAgrees) {
    const game::LevelFile level = game::LevelFile::Parse(ring(), "ring.txt");
    const solver::SolveResult solved = solver::Solve(level);
    ASSERT_TRUE(solved.solvable);
    EXPECT_EQ(solved.ballsTrapped, CloneBalls::kMaxBalls);

    for (const int perSquare : {2, 100}) {
        SCOPED_TRACE("balls per square unit " + std::to_string(perSquare));
        LevelPlay play(ring());
        game::GameplayConfiguration::instance()->ballsPerSquare = perSquare;
        play.Start();
        ASSERT_TRUE(play.Swipe('E'));
        ASSERT_TRUE(play.RunUntil([&] { return play.status().ballsTrapped > 0; }, 5.0));
        EXPECT_FLOAT_EQ(play.spawner().xSize, 39.0f);
        EXPECT_FLOAT_EQ(play.spawner().zSize, 39.0f);
        EXPECT_EQ(play.status().ballsTrapped, CloneBalls::kMaxBalls);
        ASSERT_TRUE(
            play.RunUntil([&] { return play.state() == game::GameState::GameOverWin; }, 60.0));
        // Clones already on their way when the count is reached still come: a few more.
        EXPECT_GE(play.status().ballsSpawned, CloneBalls::kMaxBalls);
        EXPECT_LE(play.status().ballsSpawned, CloneBalls::kMaxBalls + 40);
    }
}
