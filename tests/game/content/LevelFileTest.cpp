#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/content/LevelFile.h"

using game::LevelFile;

TEST(LevelFile, ParsesHeaderAndMapAndPlacesTheMapAroundTheCameraAxis) {
    const LevelFile l = LevelFile::Parse(
        "# a comment\ntitle First steps\nbricks 12\nmap\n~~~~~\n~S.#~\n~..W~\n~~~~~\n", "t.txt");
    EXPECT_EQ(l.title, "First steps");
    EXPECT_EQ(l.bricks, 12);
    EXPECT_EQ(l.width, 5);
    EXPECT_EQ(l.height, 4);
    EXPECT_EQ(l.startColumn(), 1);
    EXPECT_EQ(l.startRow(), 1);
    EXPECT_EQ(l.at(3, 1), LevelFile::Cell::Obstacle);
    EXPECT_EQ(l.at(3, 2), LevelFile::Cell::Wall);
    // Columns grow to the East, rows to the South; the map is centred on (10, 10).
    EXPECT_EQ(l.worldX(0), 8);
    EXPECT_EQ(l.worldX(4), 12);
    EXPECT_EQ(l.worldZ(0), 11);
    EXPECT_EQ(l.worldZ(3), 8);
}

// Each malformed file and the exact message it is refused with (file:line:column: what).
TEST(LevelFile, RefusesMalformedFilesNamingFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"title a\nbricks 5\nmap\n.S.\n.x.\n",
         "bad.txt:5:2: unknown map character 'x' (. floor, # obstacle, ~ void, S start, W wall)"},
        {"title a\nbricks 5\nmap\n...\n...\n", "bad.txt:4:1: the map has no start cell 'S'"},
        {"title a\nbricks 5\nmap\nS..\n..S\n",
         "bad.txt:5:3: second start cell (the first is at line 4, column 1)"},
        {"title a\nbricks 5\nmap\nS..\n....\n", "bad.txt:5:4: row is 4 cells wide, the map is 3"},
        {"title a\nbricks 5\nmap\n", "bad.txt:4:1: the map is empty"},
        {"title a\nbricks 0\nmap\nS\n", "bad.txt:2:8: brick count 0 is out of range (1 to 99)"},
        {"title a\nbricks 100\nmap\nS\n", "bad.txt:2:8: brick count 100 is out of range (1 to 99)"},
        {"title a\nbricks many\nmap\nS\n", "bad.txt:2:8: \"bricks\" takes one whole number"},
        {"title a\nmap\nS\n", "bad.txt:2:1: missing \"bricks N\" before the map"},
        {"bricks 3\ncolour red\n", "bad.txt:2:1: unknown header \"colour\" (bricks, title, map)"},
        {"title a\nbricks 3\nmap\nS.\n\n..\n", "bad.txt:5:1: blank line inside the map"},
        {"", "bad.txt:1:1: missing \"bricks N\" before the map"},
    };
    for (const Case& c : cases) {
        try {
            LevelFile::Parse(c.text, "bad.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}
