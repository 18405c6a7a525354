#include <gtest/gtest.h>

#include <string>

#include "engine/io/Log.h"
#include "scenarios/LevelPlay.h"

using game::GameState;
using testing_support::LevelPlay;

namespace {

std::string Map(int bricks, const std::string& rows) {
    return "title fixture\nbricks " + std::to_string(bricks) + "\nmap\n" + rows;
}

}  // namespace

// Closing slides that lose: the wall they end against is never taken for a closed one, and the
// loss is final. Each row is a single swipe East against a pre-laid piece; every wall lies on one
// row, so a win (wrongly) would come only 1.6 s after the close, with no ball to wait for.
TEST(LevelEnd, AClosingSlideThatLosesStaysLost) {
    struct Case {
        const char* what;
        int bricks;
        const char* row;
    };
    const Case cases[] = {
        {"two bricks for three cells", 2, "~S...W~\n"},
        {"a brick on a hole, the last brick used", 3, "~S.~.W~\n"},
        // The fall starts at the second brick and waits 0.15 s for each of the 25 still carried:
        // longer than the wall takes to close and the 1.6 s of a win after it.
        {"a brick on a hole early on, the last brick used", 27,
         "~S~..........................W~\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string row = c.row;
        const std::string edge(row.size() - 1, '~');
        LevelPlay play(Map(c.bricks, edge + "\n" + row + edge + "\n"));
        play.Start();
        engine::LogCapture log;
        ASSERT_TRUE(play.Swipe('E'));
        EXPECT_TRUE(play.move().closingWall);
        ASSERT_TRUE(play.RunUntil([&] { return play.state() == GameState::GameOverLose; }, 10.0));
        play.Seconds(8.0);
        EXPECT_EQ(play.state(), GameState::GameOverLose);
        EXPECT_EQ(play.status().ballsSpawned, 0);
        EXPECT_FALSE(log.contains("OnGameFinished: true, 1  1"));
        EXPECT_EQ(play.manager().Progress.Level, 0) << "a lost level is not passed";
    }
}

// The same closing slide with exactly the bricks it needs still wins, its tower used up.
TEST(LevelEnd, AClosingSlideMayUseTheLastBrick) {
    LevelPlay play(Map(3, "~~~~~~~\n~S...W~\n~~~~~~~\n"));
    play.Start();
    ASSERT_TRUE(play.Swipe('E'));
    ASSERT_TRUE(play.RunUntil([&] { return play.state() == GameState::GameOverWin; }, 10.0));
    EXPECT_EQ(play.status().bricksLeft, 0);
}

// A losing slide over floor that reaches the edge of the map ends at the border, or in the ring
// of water between the map and its border, within the fall's delay; never later, whatever the
// start and the height of the tower.
TEST(LevelEnd, ALosingSlideAcrossFloorToTheEdgeEndsTheLevel) {
    struct Case {
        int bricks;
        const char* rows;
        char swipe;
    };
    const Case cases[] = {
        {10, "..S....\n", 'E'},
        {10, "..S....\n", 'W'},
        {20, ".....S.\n", 'W'},
        {4, ".....S.\n", 'E'},
        {3, ".S.....\n", 'N'},
        {40, ".......\n...S...\n.......\n", 'S'},
        // A slide so long that the character, dragged along its tower as it falls, goes through
        // the floor into the sea.
        {70, "...................................S\n", 'W'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " swipe " + c.swipe);
        LevelPlay play(Map(c.bricks, c.rows));
        play.Start();
        ASSERT_TRUE(play.Swipe(c.swipe));
        EXPECT_TRUE(play.move().cantMove);
        const double limit = 0.15 * c.bricks + 2.5;
        EXPECT_TRUE(play.RunUntil([&] { return play.state() == GameState::GameOverLose; }, limit));
    }
}
