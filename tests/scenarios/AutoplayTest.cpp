#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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
// inside: a ball may come to rest on top of them) and none falls through the floor. The pile
// spreads every way from the pour point, along z about as far as along x, rather than in a band.
TEST(Autoplay, TheBallsStayInsideTheLoopTheyFill) {
    testing_support::TempDir data;
    testing_support::AutoplayGame game(data.path());
    int balls = 0, outside = 0, fallen = 0;
    // The spread of each level's pile (the balls' standard deviation about their mean, in cells),
    // summed over the levels.
    double spreadX = 0.0, spreadZ = 0.0;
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
        double sx = 0.0, sz = 0.0, sxx = 0.0, szz = 0.0;
        for (engine::GameObject* root : game.scene().roots())
            root->visit(false, [&](const engine::GameObject& go) {
                if (go.tag != game::Tags::CLONE_BALL) return true;
                ++here;
                const engine::Vector3 p = go.transform().position();
                sx += p.x;
                sz += p.z;
                sxx += double(p.x) * p.x;
                szz += double(p.z) * p.z;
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
        if (here > 0) {
            spreadX += std::sqrt(std::max(0.0, sxx / here - (sx / here) * (sx / here)));
            spreadZ += std::sqrt(std::max(0.0, szz / here - (sz / here) * (sz / here)));
        }
    }
    const double levels = static_cast<double>(game.levelCount());
    std::printf(
        "%d of %d balls outside (%.2f%%); the pile's spread, mean over %zu levels: "
        "%.2f cells along x, %.2f along z\n",
        outside, balls, 100.0 * outside / balls, game.levelCount(), spreadX / levels,
        spreadZ / levels);
    EXPECT_LE(outside * 100, balls) << outside << " of " << balls << " balls ended outside";
    EXPECT_EQ(fallen, 0) << "balls fell through the floor";
    EXPECT_GT(spreadZ, 0.75 * spreadX) << "the pile is a band along x";
}
