#include <gtest/gtest.h>

#include <cmath>

#include "app/HeadlessRunner.h"
#include "engine/io/Resources.h"
#include "game/content/LevelFile.h"
#include "game/core/Tags.h"
#include "scenarios/AutoplayGame.h"
#include "solver/Board.h"
#include "solver/GridGame.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

// Every shipped level, played with the solver's shortest solution through the whole game
// (physics, tweens, routines, the game manager and the menu's button): the solver and the game
// must agree on every rule, down to the balls trapped.
TEST(Autoplay, EveryShippedLevelIsWonWithTheBallsTheSolverPredicts) {
    const nlohmann::json list =
        engine::ParseJson(engine::Resources::ReadText("_Configuration/Levels.json"), "Levels.json");
    const size_t count = list.at("AllLevels").size();
    ASSERT_GE(count, 60u);
    for (size_t n = 1; n <= count; ++n) {
        testing_support::TempDir data;
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.level = std::to_string(n);
        options.dataDir = data.path();
        options.maxSeconds = 120.0;
        std::string error;
        int exitCode = 0;
        const auto summary = app::PlayHeadless(options, error, exitCode);
        ASSERT_TRUE(summary) << "level " << n << ": " << error;
        EXPECT_EQ(summary->at("outcome"), "won") << "level " << n << " " << summary->dump();
        EXPECT_EQ(summary->at("ballsTrapped"), summary->at("predictedBalls")) << "level " << n;
        EXPECT_EQ(summary->at("slides"), summary->at("solution").get<std::string>().size())
            << "level " << n;
    }
}

// The balls pour into the loop the wall closes and stay there: over the whole set, played through
// one game, hardly a ball ends up outside the enclosure (the wall pieces and the tower count as
// inside: a ball may come to rest on top of them) and none falls through the floor.
TEST(Autoplay, TheBallsStayInsideTheLoopTheyFill) {
    testing_support::TempDir data;
    testing_support::AutoplayGame game(data.path());
    int balls = 0, outside = 0, fallen = 0;
    for (size_t n = 0; n < game.levelCount(); ++n) {
        ASSERT_TRUE(n == 0 ? game.TapMenu() : game.TapNext()) << "level " << n + 1;
        const std::string& file = game::LevelsConfiguration::instance()->levelFiles[n];
        const game::LevelFile level = game::LevelFile::Load(file);
        const solver::Board board(level);
        solver::GridGame grid(board);
        solver::SolveLimits limits;
        limits.exploreAll = false;
        for (solver::Swipe s : solver::Solve(level, limits).swipes) grid.Play(s);
        ASSERT_TRUE(grid.pour().inside) << file;
        ASSERT_TRUE(game.PlaySolution()) << file << " was not won";

        int here = 0, out = 0;
        for (engine::GameObject* root : game.scene().roots())
            root->visit(false, [&](const engine::GameObject& go) {
                if (go.tag != game::Tags::CLONE_BALL) return true;
                ++here;
                const engine::Vector3 p = go.transform().position();
                if (p.y < -0.5f) ++fallen;
                const int column = static_cast<int>(std::lround(p.x)) - level.worldX(0);
                const int row = level.worldZ(0) - static_cast<int>(std::lround(p.z));
                const int cell = row * board.width() + column;
                if (!level.inside(column, row) ||
                    !(grid.pour().region.test(cell) || grid.walls().test(cell) ||
                      cell == grid.position()))
                    ++out;
                return true;
            });
        EXPECT_GT(here, 0) << file;
        EXPECT_LE(out * 20, here) << file << ": " << out << " of " << here << " balls outside";
        balls += here;
        outside += out;
    }
    EXPECT_LE(outside * 100, balls) << outside << " of " << balls << " balls ended outside";
    EXPECT_EQ(fallen, 0) << "balls fell through the floor";
}
