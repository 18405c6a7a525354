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
        std::string text;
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
        {"title a\nbricks many\nmap\nS\n",
         "bad.txt:2:8: \"bricks\" takes one whole number, in digits"},
        {"title a\nmap\nS\n", "bad.txt:2:1: missing \"bricks N\" before the map"},
        {"bricks 3\ncolour red\n", "bad.txt:2:1: unknown header \"colour\" (bricks, title, map)"},
        {"title a\nbricks 3\nmap\nS.\n\n..\n", "bad.txt:5:1: blank line inside the map"},
        {"", "bad.txt:1:1: missing \"bricks N\" before the map"},
        // Bytes that cannot be shown are written as \xNN: a NUL would cut the message short.
        {std::string("title a\nbricks 5\nmap\n.S.\n.\0.\n", 28),
         "bad.txt:5:2: unknown map character '\\x00' (. floor, # obstacle, ~ void, S start, W "
         "wall)"},
        {"title a\nbricks 5\nmap\nS\t.\n",
         "bad.txt:4:2: unknown map character '\\x09' (. floor, # obstacle, ~ void, S start, W "
         "wall)"},
        {"\x7ftitle a\n", "bad.txt:1:1: unknown header \"\\x7ftitle\" (bricks, title, map)"},
        {"title a\nbricks 5 6\nmap\nS\n",
         "bad.txt:2:8: \"bricks\" takes one whole number, in digits"},
        {"title a\nbricks\nmap\nS\n", "bad.txt:2:8: \"bricks\" takes one whole number, in digits"},
        {"title a\nbricks 99999999999999999999\nmap\nS\n",
         "bad.txt:2:8: brick count 99999999999999999999 is out of range (1 to 99)"},
        {"title a\nbricks +10\nmap\nS\n",
         "bad.txt:2:8: \"bricks\" takes one whole number, in digits"},
        {"title a\nbricks 1e1\nmap\nS\n",
         "bad.txt:2:8: \"bricks\" takes one whole number, in digits"},
        // A header given twice: which one was meant?
        {"title a\nbricks 5\n  title b\nmap\nS\n",
         "bad.txt:3:3: second \"title\" (the first is on line 1)"},
        {"bricks 5\ntitle a\n\nbricks 5\nmap\nS\n",
         "bad.txt:4:1: second \"bricks\" (the first is on line 1)"},
        // The title is shown and written into UTF-8 reports: a Latin-1 byte is refused where it
        // stands, and so is a UTF-8 sequence cut short or overlong.
        {"title Caf\xe9 noir\nbricks 5\nmap\nS\n", "bad.txt:1:10: not UTF-8"},
        {"title Ol\xc3\nbricks 5\nmap\nS\n", "bad.txt:1:9: not UTF-8"},
        {"title \xc0\xaf"
         "etc\nbricks 5\nmap\nS\n",
         "bad.txt:1:7: not UTF-8"},
        {"title \xed\xa0\x80\nbricks 5\nmap\nS\n", "bad.txt:1:7: not UTF-8"},
        // Lines end the old Macintosh way too: a lone CR is a line end, not a space.
        {"title\rt\nbricks 2\nmap\nS.\n.W\n", "bad.txt:1:6: \"title\" needs a text"},
        {"title a\rbricks 5\rmap\rS.\r.x\r",
         "bad.txt:5:2: unknown map character 'x' (. floor, # obstacle, ~ void, S start, W wall)"},
        {"title a\nbricks 5\nmap\nS\n" + std::string(LevelFile::kMaxBytes, '#'),
         "bad.txt:1:1: the file is larger than 65536 bytes; a level file is a few kilobytes"},
        {"title a\nbricks -3\nmap\nS\n", "bad.txt:2:8: brick count -3 is out of range (1 to 99)"},
        // An indented value is found where it stands.
        {"title a\n   bricks   0\nmap\nS\n",
         "bad.txt:2:13: brick count 0 is out of range (1 to 99)"},
        {"title\nbricks 5\nmap\nS\n", "bad.txt:1:6: \"title\" needs a text"},
        {"title \t \nbricks 5\nmap\nS\n", "bad.txt:1:6: \"title\" needs a text"},
        {"bricks 5\nmap\nS\n", "bad.txt:2:1: missing \"title TEXT\" before the map"},
        {"title a\nbricks 5\n", "bad.txt:2:1: missing \"map\""},
        {"title a\nbricks 5\nmap 3x3\nS..\n",
         "bad.txt:3:5: \"map\" stands alone; the map starts on the next line"},
        {"title a\nbricks 5\nmap\nS" + std::string(40, '.') + "\n",
         "bad.txt:4:41: map is wider than 40 columns"},
        {"title a\nbricks 5\nmap\nS\n" +
             [] {
                 std::string rows;
                 for (int i = 0; i < 40; ++i) rows += ".\n";
                 return rows;
             }(),
         "bad.txt:44:1: map is taller than 40 rows"},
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

// Header lines may be indented and separated by tabs, and files may end their lines the Windows
// or the old Macintosh way, start with a byte-order mark, or not end the last line at all: the
// title is the text after the word, whatever stands before it.
TEST(LevelFile, AcceptsIndentedHeadersWindowsLineEndsAndNoFinalNewline) {
    struct Case {
        const char* text;
        const char* title;
        int bricks;
    };
    const Case cases[] = {
        {"title First steps\r\nbricks 3\r\nmap\r\nS.\r\n.W\r\n", "First steps", 3},
        {"  title   Old Walls  \n\tbricks\t7\n map\nS.\n.W", "Old Walls", 7},
        {"\r\r title Ruins\nbricks 26\nmap\nS.\n.W\n\n\n", "Ruins", 26},
        {"title Old Mac\rbricks 3\rmap\rS.\r.W\r", "Old Mac", 3},
        {"\xEF\xBB\xBFtitle Notepad\r\nbricks 4\r\nmap\r\nS.\r\n.W\r\n", "Notepad", 4},
        {"\xEF\xBB\xBF# saved with a byte-order mark\ntitle Caf\xc3\xa9 \xe2\x98\x95\nbricks "
         "4\nmap\nS.\n.W",
         "Caf\xc3\xa9 \xe2\x98\x95", 4},
        {"# notes\n\nbricks 99\n\ntitle #1 is not a comment\nmap\nS.\n.W\n", "#1 is not a comment",
         99},
    };
    for (const Case& c : cases) {
        const LevelFile l = LevelFile::Parse(c.text, "ok.txt");
        EXPECT_EQ(l.title, c.title) << c.text;
        EXPECT_EQ(l.bricks, c.bricks) << c.text;
        EXPECT_EQ(l.rows, (std::vector<std::string>{"S.", ".W"})) << c.text;
    }
}
