#include <gtest/gtest.h>

#include <string>

#include "solver/GridGame.h"

using solver::Board;
using solver::GridGame;
using solver::LossReason;
using solver::Outcome;
using solver::SlideKind;

namespace {

game::LevelFile level(const std::string& map, int bricks) {
    return game::LevelFile::Parse("title t\nbricks " + std::to_string(bricks) + "\nmap\n" + map,
                                  "test.txt");
}

// One token per swipe: kind letter (O ordinary, C closing, U undo, L losing) and the bricks laid
// or picked up; '-' after the letter for a swipe that changes nothing.
std::string describe(const solver::SwipeResult& r) {
    const char kind = r.kind == SlideKind::Ordinary  ? 'O'
                      : r.kind == SlideKind::Closing ? 'C'
                      : r.kind == SlideKind::Undo    ? 'U'
                                                     : 'L';
    if (!r.changed) return std::string(1, kind) + "-";
    if (r.kind == SlideKind::Losing) return "L";
    return kind + std::to_string(r.length);
}

// A ring of obstacles round a 3 x 3 floor with a pillar in the middle; start bottom left.
constexpr const char* kSquare = "#####\n#...#\n#.#.#\n#S..#\n#####\n";
// A 5 x 4 room; the loop East, North, West, South spans 4 x 3 cells.
constexpr const char* kRoom = "#######\n#.....#\n#.....#\n#.....#\n#S....#\n#######\n";
constexpr const char* kRoomWithPiece = "W######\n#.....#\n#.....#\n#.....#\n#S....#\n#######\n";

const char* outcomeName(Outcome o) {
    return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "playing";
}

}  // namespace

// Each map is played swipe by swipe. Columns: what it shows, map, bricks, swipes, what each swipe
// did, the end (outcome, loss reason, bricks left, balls trapped).
TEST(GridGame, PlaysEachSlideRuleOnWholeCells) {
    struct Case {
        const char* what;
        const char* map;
        int bricks;
        const char* swipes;
        const char* did;
        Outcome outcome;
        LossReason loss;
        int bricksLeft;
        int balls;
    };
    const Case cases[] = {
        {"an obstacle on the neighbouring cell: nothing happens", "#S#\n.#.\n", 5, "EW", "O- O-",
         Outcome::Playing, LossReason::None, 5, 0},
        {"an ordinary slide ends before the obstacle, laying its length", "S..#\n", 5, "E", "O2",
         Outcome::Playing, LossReason::None, 3, 0},
        {"nothing ahead but the border: the losing slide", "#S..\n", 5, "E", "L", Outcome::Lost,
         LossReason::Fell, 5, 0},
        {"a wall nearer than the obstacle closes the loop", "#S.W.#\n", 5, "E", "C1", Outcome::Won,
         LossReason::None, 4, 0},
        {"a wall on the neighbouring cell with nothing to undo does nothing", "#SW..#\n", 5, "E",
         "U-", Outcome::Playing, LossReason::None, 5, 0},
        {"an obstacle nearer than the wall: ordinary, though a wall lies beyond", "S.#W\n", 5, "E",
         "O1", Outcome::Playing, LossReason::None, 4, 0},
        {"swiping back at the wall just laid undoes the slide", "#S...#\n", 9, "EWE", "O3 U3 O3",
         Outcome::Playing, LossReason::None, 6, 0},
        {"an undo towards a pre-laid piece still takes back the last slide",
         "#.S.#\n#.W.#\n####.\n", 9, "ESWW", "O1 O1 U1 U1", Outcome::Playing, LossReason::None, 9,
         0},
        {"a closing slide may use the very last brick", kSquare, 7, "ENWS", "O2 O2 O2 C1",
         Outcome::Won, LossReason::None, 0, 8},
        {"an ordinary slide that uses the last brick loses: the tower is empty", kSquare, 2, "E",
         "O2", Outcome::Lost, LossReason::EmptyTower, 0, 0},
        {"a slide longer than the tower runs out of bricks part way", kSquare, 1, "E", "O1",
         Outcome::Lost, LossReason::OutOfBricks, 0, 0},
        {"a closing slide longer than the tower loses too", "#S..W\n", 1, "E", "C1", Outcome::Lost,
         LossReason::OutOfBricks, 0, 0},
        {"balls: two per square unit between the outermost piece centres", kRoom, 30, "ENWS",
         "O4 O3 O4 C2", Outcome::Won, LossReason::None, 17, 24},
        {"balls: pre-laid pieces count in the extent", kRoomWithPiece, 30, "ENWS", "O4 O3 O4 C2",
         Outcome::Won, LossReason::None, 17, 40},
        {"swipes after the end change nothing", "#S.W.#\n", 5, "EWE", "C1 U- U-", Outcome::Won,
         LossReason::None, 4, 0},
        {"a brick laid where there is no floor falls into the water", "S.~.#\n", 9, "E", "O3",
         Outcome::Lost, LossReason::IntoWater, 6, 0},
        {"so does a closing slide's", "#S~.W\n", 9, "E", "C2", Outcome::Lost, LossReason::IntoWater,
         7, 0},
        {"stopping over a hole lays nothing there", "#S.~#\n", 9, "E", "O2", Outcome::Playing,
         LossReason::None, 7, 0},
    };
    for (const Case& c : cases) {
        const game::LevelFile file = level(c.map, c.bricks);
        const Board board(file);
        GridGame game(board);
        std::string did;
        LossReason loss = LossReason::None;
        for (const char letter : std::string(c.swipes)) {
            const solver::SwipeResult r = game.Play(*solver::SwipeFromLetter(letter));
            if (!did.empty()) did += ' ';
            did += describe(r);
            if (r.loss != LossReason::None) loss = r.loss;
        }
        EXPECT_EQ(did, c.did) << c.what;
        EXPECT_STREQ(outcomeName(game.outcome()), outcomeName(c.outcome)) << c.what;
        EXPECT_EQ(static_cast<int>(loss), static_cast<int>(c.loss)) << c.what;
        EXPECT_EQ(game.bricksLeft(), c.bricksLeft) << c.what;
        EXPECT_EQ(game.ballsTrapped(), c.balls) << c.what;
    }
}

// The undo restores the position before the slide exactly: cell, bricks and every wall piece.
TEST(GridGame, UndoRestoresThePositionBeforeTheSlide) {
    const game::LevelFile file = level("#######\n#.....#\n#.#...#\n#..S..#\n#W#####\n", 12);
    const Board board(file);
    GridGame game(board);
    game.Play(solver::Swipe::East);
    const GridGame before = game;
    ASSERT_TRUE(game.Play(solver::Swipe::North).changed);
    ASSERT_TRUE(game.Play(solver::Swipe::West).changed);
    EXPECT_EQ(game.undoableSlides(), 3);
    // Each undo takes back one slide and its bricks, the last one first.
    EXPECT_EQ(game.Play(solver::Swipe::East).kind, SlideKind::Undo);
    EXPECT_EQ(game.Play(solver::Swipe::South).kind, SlideKind::Undo);
    EXPECT_EQ(game.position(), before.position());
    EXPECT_EQ(game.bricksLeft(), before.bricksLeft());
    EXPECT_TRUE(game.walls() == before.walls());
    EXPECT_EQ(game.undoableSlides(), 1);
}

// Capacity follows the game's single-precision measurement of the wall's extent.
TEST(GridGame, CapacityOfTheWallExtent) {
    struct Case {
        const char* map;
        int balls;
    };
    const Case cases[] = {
        {"S.....\n..W...\n......\n.....W\n......\n", 2 * 3 * 2},  // x 2..5, z spans 2 rows
        {"S.WWWW\n", 0},                                          // all on one row
        {"S.....\n", 0},                                          // no wall
        {"W.......\n........\n........\n.......W\nS.......\n", 7 * 3 * 2},
    };
    for (const Case& c : cases) {
        const game::LevelFile file = level(c.map, 5);
        const Board board(file);
        EXPECT_EQ(board.Capacity(board.prelaid()), c.balls) << c.map;
    }
}
