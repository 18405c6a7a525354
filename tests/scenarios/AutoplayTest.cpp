#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "engine/io/Resources.h"
#include "game/content/LevelFile.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

// Every shipped level, played with the solver's shortest solution through the whole game
// (physics, tweens, routines, the game manager and the menu's button): the solver and the game
// must agree on every rule, down to the balls trapped.
TEST(Autoplay, EveryShippedLevelIsWonWithTheBallsTheSolverPredicts) {
    const nlohmann::json list =
        engine::ParseJson(engine::Resources::ReadText("_Configuration/Levels.json"), "Levels.json");
    const size_t count = list.at("AllLevels").size();
    ASSERT_GE(count, 30u);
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
