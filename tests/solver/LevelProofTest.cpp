/*
 * Proves levels from their text and checks the JSON that comes back, against the solver's own
 * report for the shipped levels and against worked values for small maps. The JSON holds either a
 * refusal with its error or a proof with the solution's steps, the way to the nearest dead end,
 * and warnings. Cells appear in it as single numbers, row times map width plus column. Where a
 * dead end is claimed, the grid model replays it, so that claim does not rest on the search alone.
 */
#include "solver/LevelProof.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/io/FileSystem.h"
#include "solver/GridGame.h"
#include "solver/LevelFiles.h"
#include "solver/SolveReport.h"

namespace {

using nlohmann::json;

const std::filesystem::path kAssets = std::filesystem::path(BRICKLOOP_SOURCE_DIR) / "assets";

// Parsing throws on malformed output, so each caller also checks that the proof is valid JSON. The
// name "level.txt" is what error messages start with.
json prove(const std::string& text, std::size_t maxStates = 2'000'000) {
    solver::SolveLimits limits;
    limits.maxStates = maxStates;
    return json::parse(solver::ProveLevel(text, "level.txt", limits));
}

// Takes a path relative to the assets folder.
std::string levelText(const std::string& assetPath) {
    return *engine::FileSystem::Get().ReadAll((kAssets / assetPath).string(), nullptr);
}

const char* const kFirstSteps =
    "title First Steps\nbricks 10\nmap\n"
    "~~~~~~~~~~\n"
    "~~WWWWWWW~\n"
    "~~W.....W~\n"
    "~~W.....W~\n"
    "~#S.....W~\n"
    "~~#~~~~~~~\n"
    "~~~~~~~~~~\n";

}  // namespace

// The editor shows what the solver's tool reports, for every shipped level.
TEST(LevelProof, ReportsWhatTheSolverReportsForEveryShippedLevel) {
    const auto paths = solver::ReadLevelList((kAssets / "_Configuration/Levels.json").string());
    for (const std::string& path : paths) {
        const std::string text = *engine::FileSystem::Get().ReadAll(path, nullptr);
        const game::LevelFile level = game::LevelFile::Parse(text, path);
        // The report line is built from the parsed level while the proof starts from the raw text,
        // so the comparison covers the proof's own parsing too.
        const json tool = json::parse(solver::SolveReportLine(path, level, solver::Solve(level)));
        const json proof = prove(text);
        // Must stop the test on failure: a refusal carries just "ok" and "error", and reading a
        // missing key from a const json object is undefined.
        ASSERT_TRUE(proof["ok"]) << proof;
        for (const char* key :
             {"title", "solvable", "solution", "bricksUsed", "ballsTrapped", "pourInside",
              "interiorCells", "states", "deadEnds", "nearestDeadEnd", "shortestSolutions",
              "limitHit", "score", "scoreTerms"})
            EXPECT_EQ(proof[key], tool[key]) << path << ": " << key;
        // The same count under two names: the proof's "par" is the report's "swipes".
        EXPECT_EQ(proof["par"], tool["swipes"]) << path;
        const json& steps = proof["steps"];
        // Also guards the `back()` calls below, which need at least one step. For an unsolvable
        // level "swipes" is null, and the conversion to a number throws.
        ASSERT_EQ(steps.size(), tool["swipes"].get<size_t>()) << path;
        EXPECT_EQ(steps.back()["kind"], "closing") << path;
        EXPECT_EQ(steps.back()["balls"], tool["ballsTrapped"]) << path;
        EXPECT_EQ(steps.back()["pour"]["region"].size(), tool["interiorCells"].get<size_t>())
            << path;
        // With no dead end the report says null where the proof has an empty list, so null counts
        // as zero steps here.
        EXPECT_EQ(proof["deadEndSteps"].size(),
                  tool["nearestDeadEnd"].is_null() ? 0u : tool["nearestDeadEnd"].get<size_t>())
            << path;
    }
}

TEST(LevelProof, ShowsTheSolutionStepByStepWithWhereTheBallsPour) {
    const json p = prove(kFirstSteps);
    ASSERT_TRUE(p["ok"]) << p;
    EXPECT_EQ(p["solution"], "E");
    ASSERT_EQ(p["steps"].size(), 1u);
    const json& step = p["steps"][0];
    // From the start (row 4, column 2) East to the cell before the wall piece, a brick on the
    // start cell and each cell after it but the last.
    EXPECT_EQ(step["from"], 42);
    // The map is ten cells wide: the start is 4 * 10 + 2 = 42, and the last free cell before the
    // wall piece in column 8 is 4 * 10 + 7 = 47.
    EXPECT_EQ(step["to"], 47);
    EXPECT_EQ(step["laid"], json({42, 43, 44, 45, 46}));
    // Ten bricks less the five laid; the cell where the slide stops, 47, gets none.
    EXPECT_EQ(step["bricksLeft"], 5);
    EXPECT_EQ(step["balls"], 36);
    // The centre of the pieces' extent, columns 2 to 8 and rows 1 to 4; the ten free cells
    // inside.
    EXPECT_EQ(step["pour"]["column"], 5.0);
    EXPECT_EQ(step["pour"]["row"], 2.5);
    EXPECT_EQ(step["pour"]["inside"], true);
    EXPECT_EQ(step["pour"]["region"], json({23, 24, 25, 26, 27, 33, 34, 35, 36, 37}));
    // An empty list rather than null, so a reader can loop over it without a check.
    EXPECT_EQ(p["deadEndSteps"], json::array());
    EXPECT_EQ(p["fitsEarlyLevels"], true);
    // One swipe and no trap: fine for the first level, warned of for any other.
    EXPECT_EQ(p["warnings"],
              json({"solved by one swipe",
                    "no dead end within 3 swipes of the start (the set needs one level in ten "
                    "with one)"}));
}

TEST(LevelProof, LeadsToTheNearestDeadEndWhereOnlyAnUndoGoesOn) {
    const json p = prove(levelText("levels/06-short-supply.txt"));
    ASSERT_TRUE(p["ok"]) << p;
    ASSERT_EQ(p["nearestDeadEnd"], 1);
    ASSERT_EQ(p["deadEndSteps"].size(), 1u);
    EXPECT_EQ(p["warnings"], json::array());

    const game::LevelFile level =
        game::LevelFile::Parse(levelText("levels/06-short-supply.txt"), "06");
    const solver::Board board(level);
    solver::GridGame there(board);
    const auto swipe = solver::SwipeFromLetter(p["deadEndSteps"][0]["swipe"].get<std::string>()[0]);
    there.Play(*swipe);
    // Ties the JSON's cell numbers to the grid model's: both must place the tower on the same cell
    // after the swipe.
    ASSERT_EQ(there.position(), p["deadEndSteps"][0]["to"]);
    for (solver::Swipe s : solver::kAllSwipes) {
        // Played on a copy, since `Play` changes the game and each direction has to be tried from
        // the dead end itself.
        solver::GridGame next = there;
        const solver::SwipeResult r = next.Play(s);
        // Three results keep the position a dead end: the swipe loses, it changes nothing, or it
        // only takes a slide back. Anything else would be a way on.
        EXPECT_TRUE(r.outcome == solver::Outcome::Lost || !r.changed ||
                    r.kind == solver::SlideKind::Undo)
            << solver::SwipeLetter(s);
    }
}

TEST(LevelProof, SaysWhatTheGameRefusesAndWhereTheSearchGaveUp) {
    // The bad character is the second one in the file's fifth line, after title, bricks, "map" and
    // one good row.
    const json bad = prove("title a\nbricks 5\nmap\n.S.\n.x.\n");
    EXPECT_EQ(bad, json({{"ok", false},
                         {"error",
                          "level.txt:5:2: unknown map character 'x' (. floor, # obstacle, ~ void, "
                          "S start, W wall)"}}));

    // Ten positions to find; the search may hold three.
    const json cut = prove(levelText("levels/06-short-supply.txt"), 3);
    // Giving up is not a refusal: "ok" stays true because the level's text was read, and the limit
    // is told separately.
    ASSERT_TRUE(cut["ok"]) << cut;
    EXPECT_EQ(cut["limitHit"], true);
    EXPECT_EQ(cut["maxStates"], 3);
    EXPECT_EQ(cut["states"], 3);
    // Null and not false: a search cut short has not shown that there is no solution.
    EXPECT_TRUE(cut["solvable"].is_null()) << cut;
    EXPECT_EQ(cut["warnings"], json({"the search hit its state limit"}));

    // No way to close a loop: said plainly, with no score.
    const json none = prove("title Nowhere\nbricks 5\nmap\n~~~~~\n~S..~\n~~~~~\n");
    EXPECT_EQ(none["solvable"], false);
    EXPECT_TRUE(none["score"].is_null());
    EXPECT_EQ(none["steps"], json::array());
    EXPECT_EQ(none["warnings"], json({"no solution"}));
    // Each swipe from the start ends in the void, East too after crossing two free cells, so the
    // start itself is the one dead end.
    EXPECT_EQ(none["deadEnds"], 1);
}
