/*
 * Checks where Board::Pour puts the balls when the wall is already complete in the map text. The
 * text is parsed into a level and made into a Board, and Pour receives that board's pre-laid
 * pieces and start cell, so no swipe is played.
 */
#include <gtest/gtest.h>

#include <string>

#include "solver/Board.h"

namespace {

game::LevelFile level(const std::string& map) {
    return game::LevelFile::Parse("title t\nbricks 10\nmap\n" + map, "test.txt");
}

}  // namespace

// Where the balls pour once the wall stands. Each map draws the finished wall with `W` and the
// tower with `S`; the balls pour at the centre of the pieces' extent. Columns: what it shows,
// map, inside, cells of the enclosure.
TEST(Board, PoursInsideOnlyWhenTheCentreIsFreeAndTheRegionIsClosed) {
    struct Case {
        const char* what;
        const char* map;
        bool inside;
        // Free cells in the enclosed region, 0 wherever inside is false. The obstacle case gives
        // 22: a 5 x 5 floor less two wall pieces and the tower.
        int cells;
    };
    // An extent of an even number of cells centres between cells: columns 1 to 6 and rows 1 to 4
    // give 3.5, 2.5, a corner of four cells. One solid cell among those four is enough to refuse
    // the pour.
    const Case cases[] = {
        {"centre on a free cell of a closed ring",
         "~~~~~~~\n~WWWWW~\n~W...W~\n~W...W~\n~W...W~\n~WWSWW~\n~~~~~~~\n", true, 9},
        {"centre on the edge between two free cells",
         "~~~~~~~\n~WWWWW~\n~W...W~\n~W...W~\n~WWSWW~\n~~~~~~~\n", true, 6},
        {"centre on the corner of four free cells",
         "~~~~~~~~\n~WWWWWW~\n~W....W~\n~W....W~\n~WWSWWW~\n~~~~~~~~\n", true, 8},
        {"obstacles close the region as well as the wall",
         "#######\n#W....#\n#.....#\n#.....#\n#....S#\n#....W#\n#######\n", true, 22},
        {"centre on a wall piece",
         "~~~~~~~\n~WWWWW~\n~W...W~\n~W.W.W~\n~W...W~\n~WWSWW~\n~~~~~~~\n", false, 0},
        {"centre on the edge between a free cell and a wall piece",
         "~~~~~~~\n~WWWWW~\n~W...W~\n~W.W.W~\n~WWSWW~\n~~~~~~~\n", false, 0},
        {"centre on a corner, one of its four cells a wall piece",
         "~~~~~~~~\n~WWWWWW~\n~W....W~\n~W..W.W~\n~WWSWWW~\n~~~~~~~~\n", false, 0},
        {"centre under the tower, which stands solid",
         "~~~~~~~\n~WWWWW~\n~W...W~\n~W.S.W~\n~W...W~\n~WWWWW~\n~~~~~~~\n", false, 0},
        {"centre on an obstacle", "~~~~~~~\n~WWWWW~\n~W...W~\n~W.#.W~\n~W...W~\n~WWSWW~\n~~~~~~~\n",
         false, 0},
        {"a gap in the ring lets the balls out over the island into the water",
         "~~~~~~~~\n~WWWWW.~\n~W...W.~\n~W.....~\n~W...W.~\n~WWSWW.~\n~~~~~~~~\n", false, 0},
        {"a hole inside the ring",
         "~~~~~~~\n~WWWWW~\n~W~..W~\n~W...W~\n~W...W~\n~WWSWW~\n~~~~~~~\n", false, 0},
        {"the region reaches the edge of the map", "WWWWW\nW...W\nW....\nWWSWW\n", false, 0},
        {"a closed ring, but a far piece moves the centre out of it",
         "~~~~~~~~\n~WWWW..~\n~W..W..~\n~WWSW..~\n~......~\n~......~\n~......~\n~.....W~\n"
         "~~~~~~~~\n",
         false, 0},
    };
    for (const Case& c : cases) {
        const solver::Board board(level(c.map));
        // The tower's cell counts as solid, so passing the start as the position is what closes a
        // ring drawn with S in its side.
        const solver::PourSpot pour = board.Pour(board.prelaid(), board.start());
        EXPECT_EQ(pour.inside, c.inside) << c.what;
        EXPECT_EQ(pour.interiorCells, c.cells) << c.what;
    }
}

// Without a W there is no extent to take a centre from, and Pour still returns a result.
TEST(Board, PoursNowhereWithoutAWall) {
    const solver::Board board(level("~~~\n~S~\n~~~\n"));
    const solver::PourSpot pour = board.Pour(board.prelaid(), board.start());
    EXPECT_FALSE(pour.inside);
    EXPECT_EQ(pour.interiorCells, 0);
}
