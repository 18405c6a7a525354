/*
 * Checks the wording and order of the problems that DesignProblems reports for a level. Each map
 * is parsed, solved by the real solver, and judged together with that solution and the level's
 * place in the list. The expected texts therefore depend on the solver's result as well as on the
 * map.
 */
#include <gtest/gtest.h>

#include <string>

#include "solver/DesignRules.h"

namespace {

game::LevelFile level(const std::string& map, int bricks) {
    return game::LevelFile::Parse("title t\nbricks " + std::to_string(bricks) + "\nmap\n" + map,
                                  "test.txt");
}

// Joins the problems with "; " in the order reported, so a changed order fails the comparison too.
// An empty string means that no rule is broken.
std::string problems(const game::LevelFile& file, int number) {
    std::string text;
    for (const std::string& p : solver::DesignProblems(file, solver::Solve(file), number))
        text += (text.empty() ? "" : "; ") + p;
    return text;
}

// A room closed by a loop of four swipes round six free cells: 24 balls, room for them.
constexpr const char* kRoom =
    "~~~~~~~~~\n"
    "~#######~\n"
    "~#.....#~\n"
    "~#.....#~\n"
    "~#.....#~\n"
    "~#S.....~\n"
    "~#######~\n"
    "~~~~~~~~~\n";

// Builds a map of holes whose first row holds a level won by one swipe East, from S into the W. It
// needs at least 6 columns: with fewer, the replaced row would come out longer than the others.
std::string wide(int columns, int rows) {
    std::string map;
    for (int r = 0; r < rows; ++r) {
        std::string row(static_cast<size_t>(columns), '~');
        if (r == 0) row.replace(0, 6, "#S..W.");
        map += row + "\n";
    }
    return map;
}

}  // namespace

// Each rule, broken once. Columns: what it shows, map, bricks, place in the list, the problems.
TEST(DesignRules, EachRuleSaysWhatIsWrong) {
    struct Case {
        const char* what;
        std::string map;
        int bricks, number;
        const char* problems;
    };
    // The room's loop goes North 3, East 4, South 3 and West 3, which is 13 bricks, so 12 leave no
    // solution. The size cases use places 19 and 20, either side of the change of limits, and each
    // exceeds one dimension only.
    const Case cases[] = {
        {"a level that keeps every rule", kRoom, 30, 2, ""},
        {"the room is no first level", kRoom, 30, 1,
         "the first level is solved by one swipe, not 4"},
        {"one swipe is the first level's alone", "#S..W\n", 5, 2,
         "solved by one swipe; the wall traps no ball; the balls pour outside the wall"},
        {"too wide for an early level", wide(12, 3), 5, 19,
         "12 x 3 cells: levels 1 to 19 may have at most 11 x 17; solved by one swipe; the wall "
         "traps no ball; the balls pour outside the wall"},
        {"too tall for a later one", wide(6, 22), 5, 20,
         "6 x 22 cells: level 20 and on may have at most 14 x 21; solved by one swipe; the wall "
         "traps no ball; the balls pour outside the wall"},
        {"one brick short", kRoom, 12, 2, "no solution"},
        {"the balls land on the pillar", "#####\n#...#\n#.#.#\n#S..#\n#####\n", 7, 2,
         "the balls pour outside the wall"},
        {"a slide stops on a hole", "~~~~~~~\n~#...#~\n~#.#.#~\n~#S.~#~\n~#####~\n~~~~~~~\n", 9, 2,
         "1 slides stop on a cell without floor; no solution"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(problems(level(c.map, c.bricks), c.number), c.problems) << c.what;
}

TEST(DesignRules, TooManyBallsOrTooLittleRoom) {
    // A loop round a 20 x 12 room: 400 balls (the cap), more than the rules allow.
    std::string map = "~" + std::string(22, '#') + "~\n";
    // Eleven full rows and the start row below make the 12. The loop's extent is 19 x 11, and two
    // balls per square unit would be 418 before the cap.
    for (int r = 0; r < 11; ++r) map += "~#" + std::string(20, '.') + "#~\n";
    map += "~#S" + std::string(19, '.') + "#~\n~" + std::string(22, '#') + "~\n";
    EXPECT_EQ(problems(level(map, 99), 20),
              "24 x 14 cells: level 20 and on may have at most 14 x 21; 400 balls: at most 300");

    // The loop round the room's rim closes on one free cell among obstacles.
    const char* crowded =
        "~~~~~~~~~\n"
        "~#######~\n"
        "~#.....#~\n"
        "~#.###.#~\n"
        "~#.#.#.#~\n"
        "~#.###.#~\n"
        "~#S....#~\n"
        "~#######~\n"
        "~~~~~~~~~\n";
    // The extent is 4 x 4, hence 32 balls. Its centre is the free cell in the middle, so the pour
    // is inside and only the lack of room is reported.
    EXPECT_EQ(problems(level(crowded, 30), 2), "1 cells cannot hold 32 balls");
}
