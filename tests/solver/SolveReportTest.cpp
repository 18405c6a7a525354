/*
 * Checks how a solve result is written out: as one line of JSON, as a table row, and as an error
 * line. Small maps are parsed and solved for real, so the expected numbers follow from the maps
 * and change if the solver's counting or the score does. Values without an answer must be null in
 * JSON and a dash in the table, so that "unknown" is not read as zero or false.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "solver/SolveReport.h"

namespace {

// The title holds quotation marks on purpose: they must be escaped in JSON and stand as they are
// in a table row.
game::LevelFile level(const std::string& map, int bricks) {
    return game::LevelFile::Parse(
        "title Two \"quotes\"\nbricks " + std::to_string(bricks) + "\nmap\n" + map, "test.txt");
}

// Checks for each report that it has no line break, since one record a line is what lets reports
// be split by line.
nlohmann::json line(const game::LevelFile& file, const solver::SolveLimits& limits = {}) {
    const std::string text =
        solver::SolveReportLine("levels/x.txt", file, solver::Solve(file, limits));
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    return nlohmann::json::parse(text);
}

// A ring of eight free cells round a pillar. The loop N E S W lays 2 + 2 + 2 + 1 = 7 bricks, the
// last slide stopping beside the first brick.
constexpr const char* kSquare = "#####\n#...#\n#.#.#\n#S..#\n#####\n";
// An open room five cells wide and four high. The loop along its walls lays 3 + 4 + 3 + 3 = 13
// bricks and encloses three by two cells.
constexpr const char* kRoom = "#######\n#.....#\n#.....#\n#.....#\n#S....#\n#######\n";

}  // namespace

TEST(SolveReport, OneJsonLinePerLevel) {
    const nlohmann::json solved = line(level(kSquare, 7));
    EXPECT_EQ(solved["file"], "levels/x.txt");
    EXPECT_EQ(solved["title"], "Two \"quotes\"");
    EXPECT_EQ(solved["solvable"], true);
    EXPECT_EQ(solved["solution"], "N E S W");
    EXPECT_EQ(solved["swipes"], 4);
    EXPECT_EQ(solved["bricksUsed"], 7);
    EXPECT_EQ(solved["ballsTrapped"], 8);
    EXPECT_EQ(solved["pourInside"], false);  // onto the pillar
    EXPECT_EQ(solved["interiorCells"], 0);
    // The start, three positions on the way N E S and three on the mirrored way E N W; the winning
    // swipe adds none.
    EXPECT_EQ(solved["states"], 7);
    EXPECT_EQ(solved["deadEnds"], 0);
    EXPECT_TRUE(solved["nearestDeadEnd"].is_null());
    EXPECT_EQ(solved["limitHit"], false);
    // Four swipes, three positions off the line, no brick to spare.
    EXPECT_EQ(solved["score"], 54.0);
    // The terms add up to the score: 40 + 8 + 0 + 6 + 0 = 54.
    EXPECT_EQ(solved["scoreTerms"],
              nlohmann::json::parse(R"({"par":40.0,"positions":8.0,"deadEnds":0.0,)"
                                    R"("tightBricks":6.0,"prelaid":0.0})"));
    // No time taken is reported, so the line does not differ from run to run on that account.
    EXPECT_FALSE(solved.contains("ms"));

    const nlohmann::json unsolvable = line(level(kSquare, 6));
    EXPECT_EQ(unsolvable["solvable"], false);
    EXPECT_TRUE(unsolvable["solution"].is_null());
    EXPECT_TRUE(unsolvable["swipes"].is_null());
    EXPECT_TRUE(unsolvable["pourInside"].is_null());
    EXPECT_TRUE(unsolvable["interiorCells"].is_null());
    EXPECT_TRUE(unsolvable["score"].is_null());
    EXPECT_TRUE(unsolvable["scoreTerms"].is_null());
    // With six bricks, N E and E N each leave two in the tower, and the next slide would need
    // both. That makes two dead ends, each two swipes from the start.
    EXPECT_EQ(unsolvable["deadEnds"], 2);
    EXPECT_EQ(unsolvable["nearestDeadEnd"], 2);
    EXPECT_EQ(unsolvable["limitHit"], false);

    const nlohmann::json room = line(level(kRoom, 30));
    EXPECT_EQ(room["pourInside"], true);
    EXPECT_EQ(room["interiorCells"], 6);
}

TEST(SolveReport, AStoppedSearchGivesNoVerdict) {
    solver::SolveLimits limits;
    limits.maxStates = 2;
    const nlohmann::json stopped = line(level(kSquare, 7), limits);
    // Two positions are too few to reach the four-swipe win, so the answer is neither true nor
    // false.
    EXPECT_TRUE(stopped["solvable"].is_null());
    EXPECT_EQ(stopped["limitHit"], true);
    EXPECT_TRUE(stopped["solution"].is_null());
}

TEST(SolveReport, TableRowsAndErrors) {
    const game::LevelFile file = level(kSquare, 7);
    EXPECT_EQ(solver::SolveTableRow(3, "levels/x.txt", file, solver::Solve(file)),
              "| 3 | levels/x.txt | Two \"quotes\" | 7 | `N E S W` | 4 | 7 | 8 | no | 0 | 54.0 |");
    const game::LevelFile room = level(kRoom, 30);
    EXPECT_EQ(solver::SolveTableRow(4, "levels/y.txt", room, solver::Solve(room)),
              "| 4 | levels/y.txt | Two \"quotes\" | 30 | `N E S W` | 4 | 13 | 24 | yes (6) | 0 | "
              "48.3 |");
    const game::LevelFile tooFew = level(kSquare, 6);
    // In the dead-end column the count comes first and the distance to the nearest follows in
    // brackets.
    EXPECT_EQ(solver::SolveTableRow(5, "levels/z.txt", tooFew, solver::Solve(tooFew)),
              "| 5 | levels/z.txt | Two \"quotes\" | 6 | unsolvable | - | - | - | - | 2 (2) | - |");
    const nlohmann::json error =
        nlohmann::json::parse(solver::SolveErrorLine("a.txt", "a.txt:1:1: missing \"map\""));
    EXPECT_EQ(error["error"], "a.txt:1:1: missing \"map\"");
    // A file that could not be read has no verdict, so "solvable" is null and not false.
    EXPECT_TRUE(error["solvable"].is_null());
}
